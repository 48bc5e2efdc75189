#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "scene/GameScene.h"
#include "world/RunConfig.h"
#include "world/RunResult.h"

namespace qv {

// The scene of a new run of the configuration, its world built as a run session builds it,
// with the autopilot (normal style) as its input.
std::shared_ptr<GameScene> makeAutopilotScene(const RunConfig& config, SceneOptions options, SceneServices services = {});

// Drives a scene without a view, as the smoke run does: frames of 1/60 s (particles
// included) until the world has run `steps` steps or `maxFrames` frames have passed. The
// scene is set up first; returns the frames run.
std::int64_t runFramesUntilStep(GameScene& scene, std::int64_t steps, std::int64_t maxFrames);
// Runs that many such frames; returns them.
std::int64_t runFrames(GameScene& scene, std::int64_t frames);
// One frame of 1/60 s as a view runs it: the tasks of the scene's queue (room pictures drawn
// in the background), the scene's tick, then its particles.
void runOneFrame(GameScene& scene);

// What a whole run played through a scene showed.
struct WholeRunTally {
    std::int64_t frames = 0;
    // How often the run-end callback was called, and the result it was called with first.
    std::int64_t endCallbacks = 0;
    std::optional<RunResult> result;
    // Frames that ended with a hit-stop or slow motion still running.
    std::int64_t hitStopFrames = 0;
    std::int64_t slowMotionFrames = 0;
    // The most effects alive at the end of a frame.
    std::size_t mostEffects = 0;
    // Wall-clock seconds of each frame's scene work (main queue, tick, particles).
    std::vector<double> frameSeconds;
};

// Plays frames of 1/60 s until the run-end callback has been called (and one frame more, to
// see that it is not called again) or `maxFrames` have passed. The scene's run-end callback is
// replaced by the tally's. `afterFrame` runs after each frame, outside the measured work.
WholeRunTally playWholeRun(GameScene& scene, std::int64_t maxFrames,
                           const std::function<void(GameScene&)>& afterFrame = {});

}  // namespace qv
