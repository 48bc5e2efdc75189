// links: qv_world
#include <benchmark/benchmark.h>

#include <chrono>

#include "world/Autopilot.h"
#include "world/GameWorld.h"
#include "world/HeadlessRun.h"

namespace {

qv::RunConfig config(qv::PlayerClass cls) {
    qv::RunConfig c;
    c.seed = 1;
    c.playerClass = cls;
    return c;
}

// A whole run played by the autopilot, start room to the end.
void BM_WholeAutopilotRun(benchmark::State& state) {
    const auto cls = static_cast<qv::PlayerClass>(state.range(0));
    std::int64_t steps = 0;
    for (auto _ : state) {
        auto run = qv::HeadlessRun::autopilot(config(cls), false);
        steps += run.trace.steps();
        benchmark::DoNotOptimize(run.trace.hash());
    }
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeAutopilotRun)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One decision, taken in the middle of a fight.
void BM_AutopilotDecision(benchmark::State& state) {
    qv::GameWorld world(qv::Dungeon::generate(1), config(qv::PlayerClass::archer));
    auto bot = qv::Autopilot::init(qv::Autopilot::Style::normal);
    // Walk on until there is something to fight (or a while has passed).
    for (int i = 0; i < 3000 && (world.enemies.empty() || world.transition); ++i) {
        world.step(bot.update(world));
        world.events.clear();
    }
    for (auto _ : state) {
        auto copy = bot;
        benchmark::DoNotOptimize(copy.update(world));
    }
}
BENCHMARK(BM_AutopilotDecision);

// The slowest single step (decision and world step) of a whole run.
void BM_WorstStepOfARun(benchmark::State& state) {
    double worst = 0;
    for (auto _ : state) {
        qv::GameWorld world(qv::Dungeon::generate(1), config(qv::PlayerClass::alchemist));
        auto bot = qv::Autopilot::init(qv::Autopilot::Style::normal);
        for (int i = 0; i < qv::HeadlessRun::kDefaultMaxSteps && !(world.outcome && world.outcomeTime > 2.2); ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            world.step(bot.update(world));
            const auto t1 = std::chrono::steady_clock::now();
            world.events.clear();
            worst = std::max(worst, std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
    }
    state.counters["worstStepUs"] = worst;
}
BENCHMARK(BM_WorstStepOfARun)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
