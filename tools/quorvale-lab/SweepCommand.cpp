/*
 * Plays autopilot runs for a range of seeds on a pool of threads and prints one JSON object keyed
 * by class. For each class, the workers draw seed offsets from a shared atomic counter and store
 * results in a preallocated vector. Once the threads are joined, the main thread tallies wins,
 * deaths and cut-offs and takes the median length.
 */
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include <nlohmann/json.hpp>

#include "Args.h"
#include "Commands.h"
#include "world/HeadlessRun.h"

namespace lab {

// Plays many autopilot runs (seeds from --from, --count of them, every class unless --class)
// on all cores and prints, per class, how often the bot won and how long its runs took.
int sweepCommand(const std::vector<std::string>& args) {
    Args a(args);
    const std::uint64_t from = a.natural("--from").value_or(1);
    const auto count = static_cast<std::uint64_t>(a.integer("--count", 1, 1'000'000).value_or(300));
    const bool passive = styleOption(a) == qv::Autopilot::Style::passive;
    const std::int64_t steps = maxStepsOption(a);
    const auto onlyClass = playerClassOption(a);
    a.finish();
    // Tested by subtraction because from + count could wrap. With count 2 the largest seed allowed
    // is 2^64 - 2; with count 1 it is 2^64 - 1.
    if (from > UINT64_MAX - (count - 1)) throw UsageError("--from plus --count passes the last seed, 2^64 - 1");
    std::vector<qv::PlayerClass> classes(qv::kAllPlayerClasses.begin(), qv::kAllPlayerClasses.end());
    if (onlyClass) classes = {*onlyClass};

    nlohmann::json out = nlohmann::json::object();
    for (qv::PlayerClass cls : classes) {
        struct Outcome {
            int result = 0;  // 1 victory, 2 death, 3 cut off
            std::int64_t steps = 0;
            std::int64_t room = 0;
        };
        std::vector<Outcome> outcomes(count);
        std::atomic<std::uint64_t> next{0};
        auto work = [&] {
            // The atomic increment gives each index to one thread only. With count 3 the workers
            // draw 0, 1 and 2, and any draw of 3 or more ends that worker's loop.
            for (std::uint64_t i; (i = next++) < count;) {
                qv::RunConfig config;
                config.seed = from + i;
                config.playerClass = cls;
                auto run = qv::HeadlessRun::autopilot(config, passive, steps);
                // No lock is needed: the vector keeps its size while workers run, and each writes
                // only the slot it drew.
                Outcome& o = outcomes[i];
                o.steps = run.trace.steps();
                o.room = run.world->roomIndex;
                // A cut-off run is sorted out first, so outcome is dereferenced only for runs that
                // finished.
                if (run.cutOff) o.result = 3;
                else o.result = *run.world->outcome == qv::RunOutcome::victory ? 1 : 2;
            }
        };
        std::vector<std::thread> threads;
        for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t) threads.emplace_back(work);
        for (auto& t : threads) t.join();

        int wins = 0, deaths = 0, cut = 0;
        std::vector<std::int64_t> lengths;
        for (const auto& o : outcomes) {
            wins += o.result == 1;
            deaths += o.result == 2;
            cut += o.result == 3;
            lengths.push_back(o.steps);
        }
        std::sort(lengths.begin(), lengths.end());
        nlohmann::json c;
        c["runs"] = count;
        c["victories"] = wins;
        c["deaths"] = deaths;
        c["cutOff"] = cut;
        c["winRate"] = static_cast<double>(wins) / static_cast<double>(count);
        // For an even count this is the upper of the two middle values: 300 runs give index 150,
        // the 151st shortest.
        c["medianSteps"] = lengths[lengths.size() / 2];
        out[std::string(qv::rawValue(cls))] = c;
    }
    std::puts(out.dump().c_str());
    return 0;
}

}  // namespace lab
