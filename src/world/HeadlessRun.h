#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "world/Entities.h"
#include "world/GameWorld.h"
#include "world/RunConfig.h"
#include "world/RunTrace.h"

namespace qv {

// A whole run played without a screen: each step takes its input from `source`, steps the
// world, records the input and the trace, and empties the event list. Like the game scene, it
// keeps stepping after the outcome is set until the ending has played out (2.2 s after a
// victory, 1.7 s after a death), then stops; a run still going after `maxSteps` is cut off.
struct HeadlessRun {
    using InputSource = std::function<InputIntent(const GameWorld&)>;

    // Ten simulated minutes.
    static constexpr std::int64_t kDefaultMaxSteps = 36000;
    // The most steps a run may be given: one simulated hour. Its inputs are kept in memory and
    // may be written out as a record, so the bound keeps both to a few tens of megabytes.
    static constexpr std::int64_t kLongestRun = 216000;

    std::unique_ptr<GameWorld> world;
    RunTrace trace;
    std::vector<InputIntent> inputs;
    bool cutOff = false;

    static HeadlessRun play(const RunConfig& config, InputSource source, std::int64_t maxSteps = kDefaultMaxSteps);
    // Feeds recorded inputs back in order; past their end the input is empty.
    static HeadlessRun replay(const RunConfig& config, const std::vector<InputIntent>& inputs,
                              std::int64_t maxSteps = kDefaultMaxSteps);
    // The autopilot of that style plays.
    static HeadlessRun autopilot(const RunConfig& config, bool passive, std::int64_t maxSteps = kDefaultMaxSteps);
};

}  // namespace qv
