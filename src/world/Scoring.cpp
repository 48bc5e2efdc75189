#include "world/Scoring.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "world/JsonRead.h"

namespace qv {

namespace {

// Counters read back from a hand-edited history can be anything; no real run comes near
// the 64-bit range, so saturate there instead of overflowing.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

std::int64_t add(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? kMax : kMin;
    return r;
}

std::int64_t mul(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    if (__builtin_mul_overflow(a, b, &r)) return (a < 0) == (b < 0) ? kMax : kMin;
    return r;
}

std::int64_t entry(const std::vector<std::int64_t>& list, std::size_t i) {
    return i < list.size() ? list[i] : 0;
}

std::vector<std::int64_t> readIntList(const nlohmann::json& j, std::string_view key) {
    const auto& a = json::asArray(json::member(j, key), key);
    std::vector<std::int64_t> out;
    out.reserve(a.size());
    for (const auto& v : a) out.push_back(json::asInt64(v, key, kMin, kMax));
    return out;
}

std::int64_t getInt64(const nlohmann::json& j, std::string_view key) {
    return json::asInt64(json::member(j, key), key, kMin, kMax);
}

}  // namespace

std::int64_t RunStats::totalKills() const {
    std::int64_t total = 0;
    for (auto k : kills) total = add(total, k);
    for (auto k : eliteKills) total = add(total, k);
    return add(total, minionKills);
}

std::int64_t RunStats::totalLoot() const {
    std::int64_t total = 0;
    for (auto n : loot) total = add(total, n);
    return total;
}

std::int64_t ScoreBreakdown::total() const {
    std::int64_t t = add(kills, loot);
    t = add(t, coins);
    t = add(t, rooms);
    t = add(t, boss);
    t = add(t, time);
    return add(t, hearts);
}

std::int64_t ScoreBreakdown::killPoints(const RunStats& s) {
    static constexpr std::int64_t kValue[3] = {100, 120, 150};
    std::int64_t sum = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        sum = add(sum, mul(entry(s.kills, k), kValue[k]));
        sum = add(sum, mul(mul(entry(s.eliteKills, k), kValue[k]), 3));
    }
    return add(sum, mul(s.minionKills, 25));
}

std::int64_t ScoreBreakdown::lootPoints(const RunStats& s) {
    std::int64_t sum = mul(entry(s.loot, 0), 50);
    sum = add(sum, mul(entry(s.loot, 1), 150));
    sum = add(sum, mul(entry(s.loot, 2), 400));
    return add(sum, mul(entry(s.loot, 3), 1000));
}

std::int64_t ScoreBreakdown::timeBonus(bool victory, double seconds) {
    if (!victory || !std::isfinite(seconds)) return 0;
    if (seconds < 0) return 6000;
    const double left = std::floor(std::max(600 - seconds, 0.0));  // 0 … 600: fits
    return static_cast<std::int64_t>(left) * 10;
}

ScoreBreakdown ScoreBreakdown::forRun(const RunStats& s, bool victory, double seconds,
                                      std::int64_t halfHeartsLeft) {
    ScoreBreakdown b;
    b.kills = killPoints(s);
    b.loot = lootPoints(s);
    b.coins = mul(std::max<std::int64_t>(s.coins, 0), 10);
    b.rooms = mul(std::max<std::int64_t>(s.roomsCleared, 0), 250);
    b.boss = victory && s.bossDefeated ? 5000 : 0;
    b.time = timeBonus(victory, seconds);
    b.hearts = victory ? mul(std::max<std::int64_t>(halfHeartsLeft, 0), 150) : 0;
    return b;
}

nlohmann::json toJson(const RunStats& s) {
    nlohmann::json j = nlohmann::json::object();
    j["kills"] = s.kills;
    j["eliteKills"] = s.eliteKills;
    j["minionKills"] = s.minionKills;
    j["coins"] = s.coins;
    j["loot"] = s.loot;
    j["roomsCleared"] = s.roomsCleared;
    j["visitedRooms"] = s.visitedRooms;
    j["clearedRooms"] = s.clearedRooms;
    j["damageTaken"] = s.damageTaken;
    // JSON has no NaN or infinity; write the nearest finite value rather than a null
    // that could never be read back.
    double dealt = s.damageDealt;
    if (std::isnan(dealt)) dealt = 0;
    dealt = std::clamp(dealt, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
    j["damageDealt"] = dealt;
    j["potionsUsed"] = s.potionsUsed;
    j["bossPhaseReached"] = s.bossPhaseReached;
    j["bossDefeated"] = s.bossDefeated;
    if (s.deathRoom) j["deathRoom"] = *s.deathRoom;
    return j;
}

nlohmann::json toJson(const ScoreBreakdown& b) {
    return {{"kills", b.kills}, {"loot", b.loot}, {"coins", b.coins}, {"rooms", b.rooms},
            {"boss", b.boss},   {"time", b.time}, {"hearts", b.hearts}};
}

namespace json {

RunStats readRunStats(const nlohmann::json& v, std::string_view key) {
    asObject(v, key);
    RunStats s;
    s.kills = readIntList(v, "kills");
    s.eliteKills = readIntList(v, "eliteKills");
    s.minionKills = getInt64(v, "minionKills");
    s.coins = getInt64(v, "coins");
    s.loot = readIntList(v, "loot");
    s.roomsCleared = getInt64(v, "roomsCleared");
    s.visitedRooms = readIntList(v, "visitedRooms");
    s.clearedRooms = readIntList(v, "clearedRooms");
    s.damageTaken = getInt64(v, "damageTaken");
    s.damageDealt = getDouble(v, "damageDealt");
    s.potionsUsed = getInt64(v, "potionsUsed");
    s.bossPhaseReached = getInt64(v, "bossPhaseReached");
    s.bossDefeated = getBool(v, "bossDefeated");
    if (has(v, "deathRoom")) s.deathRoom = getInt64(v, "deathRoom");
    return s;
}

ScoreBreakdown readScoreBreakdown(const nlohmann::json& v, std::string_view key) {
    asObject(v, key);
    ScoreBreakdown b;
    b.kills = getInt64(v, "kills");
    b.loot = getInt64(v, "loot");
    b.coins = getInt64(v, "coins");
    b.rooms = getInt64(v, "rooms");
    b.boss = getInt64(v, "boss");
    b.time = getInt64(v, "time");
    b.hearts = getInt64(v, "hearts");
    return b;
}

}  // namespace json

std::optional<RunStats> runStatsFromJson(const nlohmann::json& j, std::string* error) {
    return json::readJson([&] { return json::readRunStats(j, "stats"); }, error);
}
std::optional<ScoreBreakdown> scoreBreakdownFromJson(const nlohmann::json& j, std::string* error) {
    return json::readJson([&] { return json::readScoreBreakdown(j, "score"); }, error);
}

}  // namespace qv
