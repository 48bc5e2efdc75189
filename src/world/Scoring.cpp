/*
 * Computes a run's score from its counters and converts both to and from JSON. forRun is the entry
 * point: it fills the seven parts separately, and total adds them up when asked, so the sum itself
 * is not stored. Sums and products of counters saturate, because the counters may come from an
 * edited file. One field table per type serves both writing and reading.
 */
#include "world/Scoring.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "world/JsonFields.h"
#include "world/Saturating.h"

namespace qv {

namespace {

// Lists read from JSON can have any length; a missing entry counts as 0 instead of being read out
// of bounds.
std::int64_t entry(const std::vector<std::int64_t>& list, std::size_t i) {
    return i < list.size() ? list[i] : 0;
}

// Both toJson and readRunStats use this table, so a new counter needs a row here to survive
// saving. deathRoom is the one optional value, empty when no death was recorded.
constexpr auto kRunStatsFields = std::tuple{
    Field{"kills", &RunStats::kills, field::Int64List{}},
    Field{"eliteKills", &RunStats::eliteKills, field::Int64List{}},
    Field{"minionKills", &RunStats::minionKills, field::Int64{}},
    Field{"coins", &RunStats::coins, field::Int64{}},
    Field{"loot", &RunStats::loot, field::Int64List{}},
    Field{"roomsCleared", &RunStats::roomsCleared, field::Int64{}},
    Field{"visitedRooms", &RunStats::visitedRooms, field::Int64List{}},
    Field{"clearedRooms", &RunStats::clearedRooms, field::Int64List{}},
    Field{"damageTaken", &RunStats::damageTaken, field::Int64{}},
    Field{"damageDealt", &RunStats::damageDealt, field::FiniteDouble{}},
    Field{"potionsUsed", &RunStats::potionsUsed, field::Int64{}},
    Field{"bossPhaseReached", &RunStats::bossPhaseReached, field::Int64{}},
    Field{"bossDefeated", &RunStats::bossDefeated, field::Bool{}},
    Field{"deathRoom", &RunStats::deathRoom, field::Optional<field::Int64>{}},
};

constexpr auto kScoreBreakdownFields = std::tuple{
    Field{"kills", &ScoreBreakdown::kills, field::Int64{}}, Field{"loot", &ScoreBreakdown::loot, field::Int64{}},
    Field{"coins", &ScoreBreakdown::coins, field::Int64{}}, Field{"rooms", &ScoreBreakdown::rooms, field::Int64{}},
    Field{"boss", &ScoreBreakdown::boss, field::Int64{}},   Field{"time", &ScoreBreakdown::time, field::Int64{}},
    Field{"hearts", &ScoreBreakdown::hearts, field::Int64{}},
};

}  // namespace

// Adds whatever the lists hold, including entries past the three kinds that killPoints scores.
std::int64_t RunStats::totalKills() const {
    std::int64_t total = 0;
    for (auto k : kills) total = saturatingAdd(total, k);
    for (auto k : eliteKills) total = saturatingAdd(total, k);
    return saturatingAdd(total, minionKills);
}

std::int64_t RunStats::totalLoot() const {
    std::int64_t total = 0;
    for (auto n : loot) total = saturatingAdd(total, n);
    return total;
}

std::int64_t ScoreBreakdown::total() const {
    // Added one at a time because each step has to stop at the 64-bit limit on its own.
    std::int64_t t = saturatingAdd(kills, loot);
    t = saturatingAdd(t, coins);
    t = saturatingAdd(t, rooms);
    t = saturatingAdd(t, boss);
    t = saturatingAdd(t, time);
    return saturatingAdd(t, hearts);
}

std::int64_t ScoreBreakdown::killPoints(const RunStats& s) {
    static constexpr std::int64_t kValue[3] = {100, 120, 150};
    std::int64_t sum = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        sum = saturatingAdd(sum, saturatingMul(entry(s.kills, k), kValue[k]));
        // Elites score three times their kind's value. With kills {2, 0, 1}, eliteKills {1, 0, 0}
        // and 4 minions: 200 + 300 + 150 + 100 = 750.
        sum = saturatingAdd(sum, saturatingMul(saturatingMul(entry(s.eliteKills, k), kValue[k]), 3));
    }
    return saturatingAdd(sum, saturatingMul(s.minionKills, 25));
}

// The weights follow the rarity order of the list: loot {3, 1, 0, 1} gives 150 + 150 + 0 + 1000 =
// 1300.
std::int64_t ScoreBreakdown::lootPoints(const RunStats& s) {
    std::int64_t sum = saturatingMul(entry(s.loot, 0), 50);
    sum = saturatingAdd(sum, saturatingMul(entry(s.loot, 1), 150));
    sum = saturatingAdd(sum, saturatingMul(entry(s.loot, 2), 400));
    return saturatingAdd(sum, saturatingMul(entry(s.loot, 3), 1000));
}

std::int64_t ScoreBreakdown::timeBonus(bool victory, double seconds) {
    // An infinite or not-a-number time earns nothing, and past this point the conversion to an
    // integer is defined.
    if (!victory || !std::isfinite(seconds)) return 0;
    // A negative time gets the same bonus as a time of 0, the most there is.
    if (seconds < 0) return 6000;
    // Part seconds are dropped before multiplying: a win at 245.3 leaves 354.7, which counts as
    // 354 and gives 3540. Runs of 600 seconds or more end at 0.
    const double left = std::floor(std::max(600 - seconds, 0.0));  // 0 … 600: fits
    return static_cast<std::int64_t>(left) * 10;
}

ScoreBreakdown ScoreBreakdown::forRun(const RunStats& s, bool victory, double seconds,
                                      std::int64_t halfHeartsLeft) {
    ScoreBreakdown b;
    b.kills = killPoints(s);
    b.loot = lootPoints(s);
    // Negative coin, room and heart counts are raised to 0 first, so these parts can't lower the
    // score.
    b.coins = saturatingMul(std::max<std::int64_t>(s.coins, 0), 10);
    b.rooms = saturatingMul(std::max<std::int64_t>(s.roomsCleared, 0), 250);
    // Needs both the win and the boss flag; time and hearts depend on the win alone. The other
    // four parts are scored after a defeat too.
    b.boss = victory && s.bossDefeated ? 5000 : 0;
    b.time = timeBonus(victory, seconds);
    b.hearts = victory ? saturatingMul(std::max<std::int64_t>(halfHeartsLeft, 0), 150) : 0;
    return b;
}

nlohmann::json toJson(const RunStats& s) { return json::writeFields(s, kRunStatsFields); }

nlohmann::json toJson(const ScoreBreakdown& b) { return json::writeFields(b, kScoreBreakdownFields); }

namespace json {

RunStats readRunStats(const nlohmann::json& v, std::string_view key) {
    return readFields<RunStats>(v, key, kRunStatsFields);
}

ScoreBreakdown readScoreBreakdown(const nlohmann::json& v, std::string_view key) {
    return readFields<ScoreBreakdown>(v, key, kScoreBreakdownFields);
}

}  // namespace json

// The key given here is the name of the outermost value for error messages.
std::optional<RunStats> runStatsFromJson(const nlohmann::json& j, std::string* error) {
    return json::readJson([&] { return json::readRunStats(j, "stats"); }, error);
}
std::optional<ScoreBreakdown> scoreBreakdownFromJson(const nlohmann::json& j, std::string* error) {
    return json::readJson([&] { return json::readScoreBreakdown(j, "score"); }, error);
}

}  // namespace qv
