/*
 * Fixes the scoring rules by worked numbers, then their behaviour at the limits of 64-bit
 * integers, then the JSON form of the counters and of the score parts. RunStats holds the raw
 * counters; ScoreBreakdown turns them into seven separate parts through forRun, and total adds
 * these up. Kill, loot and time points are tested alone first, so a failure in the combined test
 * can be narrowed down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "world/Scoring.h"

namespace qv {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

TEST(Scoring, KillAndLootPoints) {
    struct Case { std::vector<std::int64_t> kills, elites; std::int64_t minions; std::int64_t points; };
    // First row: 2 × 100 + 1 × 120 for plain kills, 450 for an elite of the third kind and 4 × 25
    // for minions make 870. An elite is worth 300, 360 or 450 by kind.
    const std::vector<Case> cases = {
        {{2, 1, 0}, {0, 0, 1}, 4, 870},
        {{0, 0, 0}, {0, 0, 0}, 0, 0},
        {{1}, {}, 0, 100},                  // short lists count missing kinds as 0
        {{0, 0, 0, 9}, {1, 1, 1, 9}, 1, 300 + 360 + 450 + 25},  // entries past the third ignored
    };
    for (const auto& c : cases) {
        RunStats s;
        s.kills = c.kills;
        s.eliteKills = c.elites;
        s.minionKills = c.minions;
        EXPECT_EQ(ScoreBreakdown::killPoints(s), c.points);
    }
    RunStats s;
    s.loot = {1, 1, 0, 1};
    EXPECT_EQ(ScoreBreakdown::lootPoints(s), 1200);
    // Two of the third kind give 800, so each is worth 400. Below, one of the fourth gives 1000,
    // and the five in a fifth entry add nothing.
    s.loot = {0, 0, 2};
    EXPECT_EQ(ScoreBreakdown::lootPoints(s), 800);
    s.loot = {0, 0, 0, 1, 5};
    EXPECT_EQ(ScoreBreakdown::lootPoints(s), 1000);
}

TEST(Scoring, TimeBonus) {
    struct Case { bool victory; double seconds; std::int64_t bonus; };
    // Each whole second left of 600 earns 10 points: 95.5 leaves 504.5, cut to 504, hence 5040.
    // Negative times count as 0 and stop at 6000, but minus infinity, like the other non-finite
    // values, earns nothing.
    const std::vector<Case> cases = {
        {true, 95.5, 5040}, {true, 599.99, 0}, {true, 600, 0},  {true, 1000, 0}, {true, 0, 6000},
        {true, 599.0, 10},  {true, -3, 6000},  {true, kNaN, 0}, {true, kInf, 0}, {true, -kInf, 0},
        {false, 0, 0},      {false, 95.5, 0},  {false, -1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ScoreBreakdown::timeBonus(c.victory, c.seconds), c.bonus) << c.seconds;
}

TEST(Scoring, FinishedRuns) {
    RunStats s;
    s.kills = {2, 1, 0};
    s.eliteKills = {0, 0, 1};
    s.minionKills = 4;
    s.loot = {1, 1, 0, 1};
    s.coins = 7;
    s.roomsCleared = 5;
    s.bossDefeated = true;

    const auto win = ScoreBreakdown::forRun(s, true, 95.5, 6);
    // The parts are kills, loot, coins, rooms, boss, time and hearts. Here 7 coins give 70, 5
    // rooms give 1250 and 6 half hearts give 900.
    EXPECT_EQ(win, (ScoreBreakdown{870, 1200, 70, 1250, 5000, 5040, 900}));
    EXPECT_EQ(win.total(), 870 + 1200 + 70 + 1250 + 5000 + 5040 + 900);

    // A death keeps what was earned but nothing for the boss, the time or the hearts.
    const auto death = ScoreBreakdown::forRun(s, false, 95.5, 6);
    // bossDefeated is still true in these stats, so the outcome alone is enough to withhold the
    // boss part.
    EXPECT_EQ(death, (ScoreBreakdown{870, 1200, 70, 1250, 0, 0, 0}));

    // Negative counters never score below zero; a victory without the boss down earns no boss part.
    RunStats odd;
    odd.coins = -5;
    odd.roomsCleared = -2;
    EXPECT_EQ(ScoreBreakdown::forRun(odd, true, 700, -4), (ScoreBreakdown{0, 0, 0, 0, 0, 0, 0}));
}

TEST(Scoring, HugeCountersSaturateInsteadOfOverflowing) {
    RunStats s;
    s.kills = {kMax, kMax, kMax};
    s.eliteKills = {kMax, 0, 0};
    s.minionKills = kMax;
    s.loot = {kMax, kMax, kMax, kMax};
    s.coins = kMax;
    s.roomsCleared = kMax;
    // Multiplying by the points and adding the kinds would both overflow, which is undefined for
    // signed integers, so each step has to stop at the limit.
    const auto b = ScoreBreakdown::forRun(s, true, 1, kMax);
    EXPECT_EQ(b.kills, kMax);
    EXPECT_EQ(b.loot, kMax);
    EXPECT_EQ(b.coins, kMax);
    EXPECT_EQ(b.hearts, kMax);
    EXPECT_EQ(b.total(), kMax);
    EXPECT_EQ(s.totalKills(), kMax);
    EXPECT_EQ(s.totalLoot(), kMax);
    // Saturation works downwards too: the minimum plus -1 stays at the minimum.
    s.loot = {std::numeric_limits<std::int64_t>::min(), -1, 0, 0};
    EXPECT_EQ(s.totalLoot(), std::numeric_limits<std::int64_t>::min());
    s.kills = {std::numeric_limits<std::int64_t>::min(), 0, 0};
    s.eliteKills = {0, 0, 0};
    s.minionKills = 0;
    // Kill points are not raised to zero, unlike the negative coins and rooms above.
    EXPECT_EQ(ScoreBreakdown::killPoints(s), std::numeric_limits<std::int64_t>::min());
}

TEST(Scoring, TotalKills) {
    RunStats s;
    s.kills = {1, 2, 3};
    s.eliteKills = {1, 0, 0};
    s.minionKills = 2;
    EXPECT_EQ(s.totalKills(), 9);
}

TEST(Scoring, StatsJson) {
    RunStats s;
    s.kills = {1, 2, 3};
    s.visitedRooms = {0, 3, 1};
    s.damageDealt = 12.5;
    const auto j = toJson(s);
    // An unset death room is left out when writing. Reading accepts both a missing key and null
    // for it, as the case below shows.
    EXPECT_FALSE(j.contains("deathRoom"));
    EXPECT_EQ(runStatsFromJson(nlohmann::json::parse(j.dump())), s);

    s.deathRoom = 4;
    EXPECT_EQ(toJson(s)["deathRoom"], 4);
    EXPECT_EQ(runStatsFromJson(toJson(s)), s);

    auto nulled = toJson(s);
    nulled["deathRoom"] = nullptr;
    EXPECT_EQ(runStatsFromJson(nulled)->deathRoom, std::nullopt);

    // deathRoom is absent from this list because it is the optional one; the keys here are
    // required.
    for (const char* key : {"kills", "eliteKills", "minionKills", "coins", "loot", "roomsCleared", "visitedRooms",
                            "clearedRooms", "damageTaken", "damageDealt", "potionsUsed", "bossPhaseReached",
                            "bossDefeated"}) {
        auto missing = j;
        missing.erase(key);
        std::string error;
        EXPECT_EQ(runStatsFromJson(missing, &error), std::nullopt) << key;
        EXPECT_NE(error.find(key), std::string::npos) << error;
    }
    struct Bad { const char* key; nlohmann::json value; };
    const std::vector<Bad> bad = {
        {"kills", {1, 2.5, 3}}, {"kills", 3},          {"coins", 1.5},          {"coins", "1"},
        {"coins", 9223372036854775808ULL},             {"bossDefeated", 1},     {"damageDealt", "0"},
        {"deathRoom", 2.0}, {"visitedRooms", {nullptr}}, {"potionsUsed", nullptr},
    };
    for (const auto& b : bad) {
        // j was written before deathRoom was set and is valid as it stands, so the replaced value
        // is the sole reason for a refusal.
        auto k = j;
        k[b.key] = b.value;
        EXPECT_EQ(runStatsFromJson(k), std::nullopt) << b.key << " = " << b.value.dump();
    }

    // JSON cannot hold infinity or NaN: the counter is written as the nearest finite value.
    s.damageDealt = kInf;
    EXPECT_EQ(runStatsFromJson(toJson(s))->damageDealt, std::numeric_limits<double>::max());
    s.damageDealt = kNaN;
    EXPECT_EQ(runStatsFromJson(toJson(s))->damageDealt, 0);
}

TEST(Scoring, BreakdownJson) {
    const ScoreBreakdown b{1, 2, 3, 4, 5, 6, 7};
    // The JSON library sorts keys by name, so the order differs from the field order. Seven
    // different values expose swapped fields, and the total is not stored.
    EXPECT_EQ(toJson(b).dump(), R"({"boss":5,"coins":3,"hearts":7,"kills":1,"loot":2,"rooms":4,"time":6})");
    EXPECT_EQ(scoreBreakdownFromJson(toJson(b)), b);
    auto j = toJson(b);
    j.erase("hearts");
    EXPECT_EQ(scoreBreakdownFromJson(j), std::nullopt);
    j = toJson(b);
    j["time"] = 6.5;
    EXPECT_EQ(scoreBreakdownFromJson(j), std::nullopt);
}

}  // namespace
}  // namespace qv
