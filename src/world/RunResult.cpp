#include "world/RunResult.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "world/JsonRead.h"

namespace qv {

namespace {

constexpr std::int64_t kMaxInt = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinInt = std::numeric_limits<std::int64_t>::min();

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
        if (c == ' ') {
            wordStart = true;
            continue;
        }
        if (wordStart && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!wordStart && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        wordStart = false;
    }
    return out;
}

std::string_view classSymbol(PlayerClass c) {
    switch (c) {
        case PlayerClass::knight: return "\U0001F6E1\uFE0F";   // shield
        case PlayerClass::archer: return "\U0001F3F9";         // bow and arrow
        case PlayerClass::alchemist: return "\u2697\uFE0F";    // alembic
    }
    return "";
}

// JSON holds no NaN or infinity: write the nearest finite value instead.
double finite(double v) {
    if (std::isnan(v)) return 0;
    if (v == std::numeric_limits<double>::infinity()) return std::numeric_limits<double>::max();
    if (v == -std::numeric_limits<double>::infinity()) return std::numeric_limits<double>::lowest();
    return v;
}

// The history form holds the years 0000 … 9999; a date outside is written as the nearest
// one it can hold.
std::string timestamp(Date date) {
    using namespace std::chrono;
    const Date first = Date{sys_days{year{0} / January / 1}};
    const Date last = Date{sys_days{year{9999} / December / 31}} + hours{23} + minutes{59} + seconds{59};
    if (date < first) date = first;
    if (date > last) date = last;
    return *formatTimestamp(date);
}

std::vector<std::int64_t> intList(const nlohmann::json& v, std::string_view key) {
    const auto& a = json::asArray(json::member(v, key), key);
    std::vector<std::int64_t> out;
    out.reserve(a.size());
    for (const auto& e : a) out.push_back(json::asInt64(e, key, kMinInt, kMaxInt));
    return out;
}

std::int64_t int64Of(const nlohmann::json& v, std::string_view key) {
    return json::asInt64(json::member(v, key), key, kMinInt, kMaxInt);
}

}  // namespace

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
    if (*stats.deathRoom == 9) return "FELL TO THE BOSS";
    return "FELL IN ROOM " + std::to_string(*stats.deathRoom);
}

std::string RunResult::roomMapEmoji() const {
    std::string out;
    for (std::size_t n = 0; n < roomKinds.size(); ++n) {
        const auto i = static_cast<std::int64_t>(n);
        const bool visited = contains(stats.visitedRooms, i);
        if (i == 8) {
            if (outcome == RunOutcome::victory) out += "\U0001F451";   // crown
            else if (visited) out += "\U0001F480";                     // skull
            else out += "\u2B1B";                                      // black square
            continue;
        }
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
    if (s > kLongest) s = kLongest;
    const auto w = static_cast<std::int64_t>(s);
    const auto c = static_cast<std::int64_t>((s - static_cast<double>(w)) * 100);
    const std::int64_t minutes = w / 60;
    const std::int64_t secs = w - minutes * 60;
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
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return negative ? "-" + out : out;
}

nlohmann::json toJson(const RunResult& r) {
    nlohmann::json kinds = nlohmann::json::array();
    for (RoomKind k : r.roomKinds) kinds.push_back(std::string(rawValue(k)));
    nlohmann::json j = nlohmann::json::object();
    j["id"] = r.id.uuidString();
    j["date"] = timestamp(r.date);
    j["mode"] = toJson(r.mode);
    j["seed"] = r.seed;
    j["playerClass"] = toJson(r.playerClass);
    j["trail"] = toJson(r.trail);
    j["outcome"] = toJson(r.outcome);
    j["seconds"] = finite(r.seconds);
    j["stats"] = toJson(r.stats);
    j["halfHeartsLeft"] = r.halfHeartsLeft;
    j["score"] = toJson(r.score);
    j["roomGrid"] = r.roomGrid;
    j["roomKinds"] = std::move(kinds);
    j["roomLinks"] = r.roomLinks;
    j["bossPhaseReached"] = r.bossPhaseReached;
    return j;
}

namespace json {

RunResult readRunResult(const nlohmann::json& v, std::string_view key) {
    asObject(v, key);
    RunResult r;
    const std::string& idText = getString(v, "id");
    const auto id = Uuid::fromString(idText);
    if (!id) fail("\"id\" is no UUID: \"" + idText + "\"");
    r.id = *id;
    const std::string& dateText = getString(v, "date");
    const auto date = parseTimestamp(dateText);
    if (!date) fail("\"date\" is no UTC date and time like 2026-12-10T18:04:05Z: \"" + dateText + "\"");
    r.date = *date;
    r.mode = readRunMode(member(v, "mode"), "mode");
    r.seed = getUInt64(v, "seed");
    r.playerClass = readPlayerClass(member(v, "playerClass"), "playerClass");
    r.trail = readTrailStyle(member(v, "trail"), "trail");
    r.outcome = readRunOutcome(member(v, "outcome"), "outcome");
    r.seconds = getDouble(v, "seconds");
    r.stats = readRunStats(member(v, "stats"), "stats");
    r.halfHeartsLeft = int64Of(v, "halfHeartsLeft");
    r.score = readScoreBreakdown(member(v, "score"), "score");
    r.roomGrid = intList(v, "roomGrid");
    for (const auto& k : asArray(member(v, "roomKinds"), "roomKinds")) {
        const std::string& text = asString(k, "roomKinds");
        const auto kind = roomKindFromRawValue(text);
        if (!kind) fail("\"roomKinds\" names no room kind: \"" + text + "\"");
        r.roomKinds.push_back(*kind);
    }
    r.roomLinks = intList(v, "roomLinks");
    r.bossPhaseReached = int64Of(v, "bossPhaseReached");
    return r;
}

}  // namespace json

std::optional<RunResult> runResultFromJson(const nlohmann::json& j, std::string* error) {
    return json::readJson([&] { return json::readRunResult(j, "result"); }, error);
}

std::optional<RunResult> runResultFromJsonText(std::string_view text, std::string* error) {
    return json::parseAndRead(text, [](const nlohmann::json& j) { return json::readRunResult(j, "result"); }, error);
}

}  // namespace qv
