#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "world/HeadlessRun.h"
#include "world/RunResult.h"

// Whole autopilot runs, captured once from this build. Every CI run plays them again in both
// the optimised and the sanitizer tree: a run that drifts by a single bit shows up here. A
// change that alters one of these must say why in its commit.

namespace qv {
namespace {

struct Golden {
    std::uint64_t seed;
    PlayerClass cls;
    bool passive;
    bool assist;
    bool fragile;
    RunOutcome outcome;
    std::int64_t score;
    std::int64_t steps;
    const char* trace;
};

const Golden kGolden[] = {
    {1, PlayerClass::knight, false, false, false, RunOutcome::death, 4800, 4126, "6d00e3d31214cf4e"},
    {1, PlayerClass::archer, false, false, false, RunOutcome::victory, 16220, 4026, "1dbba713ba1e8c88"},
    {1, PlayerClass::alchemist, false, false, false, RunOutcome::victory, 16880, 4176, "189110c1aa2daf8d"},
    // The first Daily Dungeon's seed (2026-12-10).
    {12315806129005683291ULL, PlayerClass::archer, false, false, false, RunOutcome::victory, 18080, 4720, "45ef90af0491f993"},
    {424242, PlayerClass::knight, false, false, false, RunOutcome::death, 5560, 3681, "28e821ccde8b8c98"},
    {424242, PlayerClass::alchemist, false, false, false, RunOutcome::victory, 16600, 4705, "8981a1eb52ac1a91"},
    {1, PlayerClass::archer, true, false, false, RunOutcome::death, 0, 570, "3697ee05c80056e0"},
    {1, PlayerClass::alchemist, false, true, false, RunOutcome::victory, 17180, 4175, "d7c5524c3c6d3a66"},
    {3, PlayerClass::archer, false, false, true, RunOutcome::victory, 16670, 5341, "8772783adb03ed90"},
};

void PrintTo(const Golden& g, std::ostream* os) { *os << "trace " << g.trace; }

RunConfig configOf(const Golden& g) {
    RunConfig c;
    c.seed = g.seed;
    c.playerClass = g.cls;
    c.assist = g.assist;
    c.fragile = g.fragile;
    return c;
}

std::int64_t scoreOf(const HeadlessRun& run) {
    return run.world->makeResult(Date{}, Uuid{}).score.total();
}

class GoldenRun : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenRun, RepeatsBitForBitAndReplaysFromItsInputs) {
    const Golden& g = GetParam();
    const auto live = HeadlessRun::autopilot(configOf(g), g.passive);
    ASSERT_FALSE(live.cutOff);
    ASSERT_TRUE(live.world->outcome);
    EXPECT_EQ(*live.world->outcome, g.outcome);
    EXPECT_EQ(live.trace.hex(), g.trace);
    EXPECT_EQ(live.trace.steps(), g.steps);
    EXPECT_EQ(scoreOf(live), g.score);

    // The recorded input alone, through a fresh world and without the bot, runs the same.
    const auto replayed = HeadlessRun::replay(configOf(g), live.inputs);
    EXPECT_EQ(replayed.trace.hex(), live.trace.hex());
    EXPECT_EQ(replayed.trace.events(), live.trace.events());
    EXPECT_EQ(scoreOf(replayed), scoreOf(live));
}

INSTANTIATE_TEST_SUITE_P(Table, GoldenRun, ::testing::ValuesIn(kGolden),
                         [](const ::testing::TestParamInfo<Golden>& info) {
                             const Golden& g = info.param;
                             std::string name = "seed" + std::to_string(g.seed) + "_" + std::string(rawValue(g.cls));
                             if (g.passive) name += "_passive";
                             if (g.assist) name += "_assist";
                             if (g.fragile) name += "_fragile";
                             return name;
                         });

// A few dozen seeds for every class: each run ends, in victory or death, well before the
// ten-minute limit. Runs are spread over the machine's cores to keep CI quick.
TEST(AutopilotSweep, EveryRunEnds) {
    constexpr std::uint64_t kSeeds = 16;
    struct Slot {
        std::uint64_t seed;
        PlayerClass cls;
        bool ended = false;
    };
    std::vector<Slot> slots;
    for (std::uint64_t s = 0; s < kSeeds; ++s) {
        for (PlayerClass cls : kAllPlayerClasses) slots.push_back({1000 + s * 7919, cls});
    }
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < slots.size();) {
            RunConfig c;
            c.seed = slots[i].seed;
            c.playerClass = slots[i].cls;
            const auto run = HeadlessRun::autopilot(c, false);
            slots[i].ended = !run.cutOff && run.world->outcome.has_value();
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < std::max(2u, std::thread::hardware_concurrency()); ++t) threads.emplace_back(work);
    for (auto& t : threads) t.join();
    for (const auto& s : slots) EXPECT_TRUE(s.ended) << "seed " << s.seed << " class " << rawValue(s.cls);
}

}  // namespace
}  // namespace qv
