#pragma once

// The counters a run keeps while it is played, and the seven-part score made from them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace qv {

// Owned and changed by the world only. Lists indexed by enemy kind (chaser, ranged,
// charger) or by rarity (common … legendary) use the enumerations' raw numbers.
struct RunStats {
    std::vector<std::int64_t> kills{0, 0, 0};        // ordinary enemies, per kind
    std::vector<std::int64_t> eliteKills{0, 0, 0};   // elites, per kind
    std::int64_t minionKills = 0;                    // boss minions killed in combat
    std::int64_t coins = 0;                          // value of coins collected
    std::vector<std::int64_t> loot{0, 0, 0, 0};      // items collected, per rarity
    std::int64_t roomsCleared = 0;                   // rooms whose fights were won
    std::vector<std::int64_t> visitedRooms;          // room numbers, first entry order
    std::vector<std::int64_t> clearedRooms;          // room numbers, clearing order
    std::int64_t damageTaken = 0;                    // half-hearts lost
    double damageDealt = 0;                          // world damage units (not × 10)
    std::int64_t potionsUsed = 0;
    std::int64_t bossPhaseReached = 0;               // 0 until the boss room, then 1 … 3
    bool bossDefeated = false;
    std::optional<std::int64_t> deathRoom;           // room number + 1 of a death

    // Ordinary, elite and minion kills together (saturating, never overflowing).
    std::int64_t totalKills() const;
    // Items of every rarity together (saturating, never overflowing).
    std::int64_t totalLoot() const;

    friend bool operator==(const RunStats&, const RunStats&) = default;
};

struct ScoreBreakdown {
    std::int64_t kills = 0;
    std::int64_t loot = 0;
    std::int64_t coins = 0;
    std::int64_t rooms = 0;
    std::int64_t boss = 0;
    std::int64_t time = 0;
    std::int64_t hearts = 0;

    std::int64_t total() const;

    // The score of a finished run from its final counters, whether it was won, its
    // simulated time and the half-hearts the player had left.
    static ScoreBreakdown forRun(const RunStats& stats, bool victory, double seconds,
                                 std::int64_t halfHeartsLeft);

    static std::int64_t killPoints(const RunStats& stats);
    static std::int64_t lootPoints(const RunStats& stats);
    // 10 points for every whole second left of 600 on a victory; 0 otherwise.
    static std::int64_t timeBonus(bool victory, double seconds);

    friend bool operator==(const ScoreBreakdown&, const ScoreBreakdown&) = default;
};

nlohmann::json toJson(const RunStats& stats);
nlohmann::json toJson(const ScoreBreakdown& score);
std::optional<RunStats> runStatsFromJson(const nlohmann::json& j, std::string* error = nullptr);
std::optional<ScoreBreakdown> scoreBreakdownFromJson(const nlohmann::json& j, std::string* error = nullptr);

namespace json {
RunStats readRunStats(const nlohmann::json& v, std::string_view key);
ScoreBreakdown readScoreBreakdown(const nlohmann::json& v, std::string_view key);
}  // namespace json

}  // namespace qv
