#pragma once

// The saved record of a finished run: what the history file keeps, the results screen and
// the share card show, and the leaderboards receive.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "world/Date.h"
#include "world/Dungeon.h"
#include "world/RunConfig.h"
#include "world/Scoring.h"
#include "world/Uuid.h"

namespace qv {

struct RunResult {
    Uuid id;
    Date date;  // when the run ended
    RunMode mode;
    std::uint64_t seed = 0;
    PlayerClass playerClass = PlayerClass::knight;
    TrailStyle trail = TrailStyle::none;
    RunOutcome outcome = RunOutcome::death;
    double seconds = 0;  // simulated run time
    RunStats stats;
    std::int64_t halfHeartsLeft = 0;
    ScoreBreakdown score;
    // The dungeon's route, enough for a map without the dungeon: gridX, gridY per room;
    // each room's kind; and each connection once as (smaller room, larger room).
    std::vector<std::int64_t> roomGrid;
    std::vector<RoomKind> roomKinds;
    std::vector<std::int64_t> roomLinks;
    std::int64_t bossPhaseReached = 0;

    // Fills roomGrid, roomKinds and roomLinks from the dungeon the run was played in.
    void recordRooms(const Dungeon& dungeon);

    // One upper-case line on how the run ended: "BOSS SLAIN", "FELL IN ROOM 4", ...
    std::string headline() const;
    // One symbol per room, in room order: what became of each room on this run.
    std::string roomMapEmoji() const;
    // The five-line plain-text summary for sharing.
    std::string shareText() const;

    friend bool operator==(const RunResult&, const RunResult&) = default;
};

// Run time as MM:SS.cc; minutes are not capped. Negative and not-a-number times read as 0.
std::string formatRunTime(double seconds);

// A whole number with its digits grouped in threes by ",", whatever the machine's locale.
std::string groupedNumber(std::int64_t value);

// The record's JSON form: every key written and required on reading; the seed as an exact
// integer, the id in upper case, the date as "2026-12-10T18:04:05Z". A value JSON cannot
// hold (a non-finite time) is written as the nearest finite one, so the record reads back.
nlohmann::json toJson(const RunResult& result);
// Reads the whole record or nothing: the message names the first thing that was wrong.
std::optional<RunResult> runResultFromJson(const nlohmann::json& j, std::string* error = nullptr);
std::optional<RunResult> runResultFromJsonText(std::string_view text, std::string* error = nullptr);

namespace json {
RunResult readRunResult(const nlohmann::json& v, std::string_view key);
}  // namespace json

}  // namespace qv
