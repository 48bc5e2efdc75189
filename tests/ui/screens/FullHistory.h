#pragma once

#include <chrono>
#include <vector>

#include "fixtures/ScreenFixture.h"

namespace qv::screens::testing {

// A full history: `count` runs (200 is what the store keeps), each with texts of its own
// (score, time, date), made from the fixture's sample runs.
inline std::vector<RunResult> fullHistory(int count = 200) {
    std::vector<RunResult> runs;
    const std::vector<RunResult> samples = ScreenFixture::sampleRuns();
    for (int i = 0; i < count; ++i) {
        RunResult r = samples[i % samples.size()];
        r.id.bytes[14] = static_cast<std::uint8_t>(i);
        r.score.kills += 7 * i;
        r.seconds += 1.37 * i;
        r.date -= std::chrono::hours(11 * i);
        runs.push_back(r);
    }
    return runs;
}

}  // namespace qv::screens::testing
