/*
 * Turns a finished run's record into text for the player and into JSON and back. The room lists
 * come first: recordRooms copies them from the dungeon, and roomMapEmoji later reads them together
 * with the visited and cleared lists in the stats. shareText builds on the headline, the map and
 * the two number formatters. Both JSON directions go through one field table, so what is written
 * and what is required on reading stay in step.
 */
#include "world/RunResult.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "world/JsonFields.h"
#include "world/Saturating.h"

namespace qv {

namespace {

// The room lists are kept in order of entry or clearing, not sorted, so this has to be a linear
// scan.
bool contains(const std::vector<std::int64_t>& list, std::int64_t value) {
    for (auto v : list)
        if (v == value) return true;
    return false;
}

// "FELL IN ROOM 4" -> "Fell In Room 4".
std::string capitalised(std::string_view text) {
    std::string out(text);
    bool wordStart = true;
    for (char& c : out) {
        // A space is kept as it is and makes the next character the start of a word.
        if (c == ' ') {
            wordStart = true;
            continue;
        }
        // Only ASCII letters change, whatever the locale. A digit also ends the word start, so a
        // letter straight after one is lowered.
        if (wordStart && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!wordStart && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        wordStart = false;
    }
    return out;
}

std::string_view classSymbol(PlayerClass c) {
    switch (c) {
        // The trailing U+FE0F asks for the coloured emoji form; this symbol and the alembic may
        // otherwise be drawn as plain text glyphs. The bow is an emoji by default and needs none.
        case PlayerClass::knight: return "\U0001F6E1\uFE0F";   // shield
        case PlayerClass::archer: return "\U0001F3F9";         // bow and arrow
        case PlayerClass::alchemist: return "\u2697\uFE0F";    // alembic
    }
    return "";
}

// The history form holds the years 0000 … 9999; a date outside is written as the nearest
// one it can hold.
std::string timestamp(Date date) {
    using namespace std::chrono;
    const Date first = Date{sys_days{year{0} / January / 1}};
    const Date last = Date{sys_days{year{9999} / December / 31}} + hours{23} + minutes{59} + seconds{59};
    if (date < first) date = first;
    if (date > last) date = last;
    // The optional is dereferenced without a check, which relies on the two clamps above having
    // run first.
    return *formatTimestamp(date);
}

// Reader and writer for one member, in the shape the field table expects. The small structs below
// follow the same pattern.
struct IdField {
    static Uuid read(const nlohmann::json& v, std::string_view key) {
        const std::string& text = json::getString(v, key);
        const auto id = Uuid::fromString(text);
        // fail has to leave by throwing, because the next line dereferences the optional.
        if (!id) json::fail("\"id\" is no UUID: \"" + text + "\"");
        return *id;
    }
    static void write(nlohmann::json& j, std::string_view key, const Uuid& id) { j[key] = id.uuidString(); }
};

// Writing clamps the date, so one outside the years the text can hold reads back as the nearest
// limit, not as itself.
struct DateField {
    static Date read(const nlohmann::json& v, std::string_view key) {
        const std::string& text = json::getString(v, key);
        const auto date = parseTimestamp(text);
        if (!date) json::fail("\"date\" is no UTC date and time like 2026-12-10T18:04:05Z: \"" + text + "\"");
        return *date;
    }
    static void write(nlohmann::json& j, std::string_view key, Date date) { j[key] = timestamp(date); }
};

struct RoomKindsField {
    static std::vector<RoomKind> read(const nlohmann::json& v, std::string_view key) {
        std::vector<RoomKind> kinds;
        for (const auto& k : json::asArray(json::member(v, key), key)) {
            const std::string& text = json::asString(k, key);
            const auto kind = roomKindFromRawValue(text);
            // One unknown name rejects the whole list. Skipping it would shift the later kinds,
            // whose positions are their room numbers.
            if (!kind) json::fail("\"roomKinds\" names no room kind: \"" + text + "\"");
            kinds.push_back(*kind);
        }
        return kinds;
    }
    static void write(nlohmann::json& j, std::string_view key, const std::vector<RoomKind>& kinds) {
        nlohmann::json list = nlohmann::json::array();
        for (RoomKind k : kinds) list.push_back(std::string(rawValue(k)));
        j[key] = std::move(list);
    }
};

// One row per JSON key: the key, the member and how its value is converted. A member added to
// RunResult without a row here is neither saved nor restored, although operator== still compares
// it. Renaming a key makes records saved under the old name unreadable, since each key is
// required.
constexpr auto kRunResultFields = std::tuple{
    Field{"id", &RunResult::id, IdField{}},
    Field{"date", &RunResult::date, DateField{}},
    Field{"mode", &RunResult::mode, field::Via<RunMode>{json::readRunMode}},
    Field{"seed", &RunResult::seed, field::UInt64{}},
    Field{"playerClass", &RunResult::playerClass, field::Via<PlayerClass>{json::readPlayerClass}},
    Field{"trail", &RunResult::trail, field::Via<TrailStyle>{json::readTrailStyle}},
    Field{"outcome", &RunResult::outcome, field::Via<RunOutcome>{json::readRunOutcome}},
    Field{"seconds", &RunResult::seconds, field::FiniteDouble{}},
    Field{"stats", &RunResult::stats, field::Via<RunStats>{json::readRunStats}},
    Field{"halfHeartsLeft", &RunResult::halfHeartsLeft, field::Int64{}},
    Field{"score", &RunResult::score, field::Via<ScoreBreakdown>{json::readScoreBreakdown}},
    Field{"roomGrid", &RunResult::roomGrid, field::Int64List{}},
    Field{"roomKinds", &RunResult::roomKinds, RoomKindsField{}},
    Field{"roomLinks", &RunResult::roomLinks, field::Int64List{}},
    Field{"bossPhaseReached", &RunResult::bossPhaseReached, field::Int64{}},
};

}  // namespace

// Clearing first lets a second call replace the lists instead of appending to them. Rooms are
// stored in the dungeon's order, and roomMapEmoji takes that position as the room number.
void RunResult::recordRooms(const Dungeon& dungeon) {
    roomGrid.clear();
    roomKinds.clear();
    roomLinks.clear();
    for (const Room& room : dungeon.rooms) {
        roomGrid.push_back(room.gridX);
        roomGrid.push_back(room.gridY);
        roomKinds.push_back(room.kind);
    }
    for (const Room& room : dungeon.rooms) {
        for (const Door& door : room.doors) {
            // A connection with a door on both sides turns up twice, so only the door in the
            // lower-numbered room is recorded. Between rooms 2 and 5, the door in 2 adds the pair
            // 2, 5 and the door in 5 is skipped.
            if (room.id < door.toRoom) {
                roomLinks.push_back(room.id);
                roomLinks.push_back(door.toRoom);
            }
        }
    }
}

std::string RunResult::headline() const {
    if (outcome == RunOutcome::victory) return "BOSS SLAIN";
    if (!stats.deathRoom) return "RUN ENDED";
    // deathRoom is the room number plus one, so 9 means room 8, the one roomMapEmoji draws as the
    // boss room.
    if (*stats.deathRoom == 9) return "FELL TO THE BOSS";
    return "FELL IN ROOM " + std::to_string(*stats.deathRoom);
}

// Walks roomKinds, so the map is empty until recordRooms has filled it or a record has been read.
std::string RunResult::roomMapEmoji() const {
    std::string out;
    for (std::size_t n = 0; n < roomKinds.size(); ++n) {
        const auto i = static_cast<std::int64_t>(n);
        const bool visited = contains(stats.visitedRooms, i);
        // The boss room shows how the run ended and ignores its kind and the cleared list: crown
        // for a win, skull if entered without winning, black if never reached.
        if (i == 8) {
            if (outcome == RunOutcome::victory) out += "\U0001F451";   // crown
            else if (visited) out += "\U0001F480";                     // skull
            else out += "\u2B1B";                                      // black square
            continue;
        }
        // Room 0 counts as cleared once visited, even when clearedRooms doesn't list it.
        const bool cleared = contains(stats.clearedRooms, i) || (i == 0 && visited);
        if (cleared) {
            switch (roomKinds[n]) {
                case RoomKind::treasure: out += "\U0001F7E8"; break;  // yellow square
                case RoomKind::key: out += "\U0001F7E9"; break;       // green square
                default: out += "\U0001F7EA"; break;                  // purple square
            }
        } else if (visited) {
            out += "\U0001F7E5";  // red square
        } else {
            out += "\u2B1B";
        }
    }
    return out;
}

std::string RunResult::shareText() const {
    // A std::string rather than a literal, so that the literal + dot expressions below compile as
    // string concatenation.
    const std::string dot = " \u00B7 ";
    std::string text = mode.isDaily() ? "Quorvale" + dot + "Daily Dungeon #" + std::to_string(mode.dayNumber)
                                      : "Quorvale" + dot + "Practice";
    text += "\n";
    text += std::string(classSymbol(playerClass)) + " " + std::string(displayName(playerClass)) + dot +
            capitalised(headline()) + dot + formatRunTime(seconds);
    text += "\n";
    text += "Score " + groupedNumber(score.total()) + dot + std::to_string(stats.totalKills()) + " kills" + dot +
            std::to_string(stats.totalLoot()) + " loot";
    text += "\n";
    text += roomMapEmoji();
    text += "\nSame dungeon for everyone today. #Quorvale";
    return text;
}

std::string formatRunTime(double seconds) {
    // Only a hand-edited history holds a time this large; cap it where whole seconds
    // still fit comfortably in 64 bits.
    constexpr double kLongest = 1e15;
    double s = seconds >= 0 ? seconds : 0;  // also catches NaN
    // Infinity is cut to the cap here as well, which keeps the conversion to an integer below
    // defined.
    if (s > kLongest) s = kLongest;
    const auto w = static_cast<std::int64_t>(s);
    // Both conversions cut off rather than round, so a time is never shown longer than it was:
    // 125.679 gives w = 125 and c = 67, then 2 minutes and 5 seconds, "02:05.67".
    const auto c = static_cast<std::int64_t>((s - static_cast<double>(w)) * 100);
    const std::int64_t minutes = w / 60;
    const std::int64_t secs = w - minutes * 60;
    // At the cap the minutes take 14 digits, well within the buffer.
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld.%02lld", static_cast<long long>(minutes),
                  static_cast<long long>(secs), static_cast<long long>(c));
    return buffer;
}

std::string groupedNumber(std::int64_t value) {
    // Through unsigned so that the most negative value has a magnitude too.
    const bool negative = value < 0;
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where a multiple of three digits remains: 1234567 gets one with 6 left
        // and one with 3 left, "1,234,567". The i > 0 test stops 123456 from starting with a
        // comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return negative ? "-" + out : out;
}

nlohmann::json toJson(const RunResult& r) { return json::writeFields(r, kRunResultFields); }

namespace json {

RunResult readRunResult(const nlohmann::json& v, std::string_view key) {
    return readFields<RunResult>(v, key, kRunResultFields);
}

}  // namespace json

// The inner reader throws at the first bad field; readJson turns that into an empty result and a
// message, so no half-filled record gets out.
std::optional<RunResult> runResultFromJson(const nlohmann::json& j, std::string* error) {
    return json::readJson([&] { return json::readRunResult(j, "result"); }, error);
}

std::optional<RunResult> runResultFromJsonText(std::string_view text, std::string* error) {
    return json::parseAndRead(text, [](const nlohmann::json& j) { return json::readRunResult(j, "result"); }, error);
}

}  // namespace qv
