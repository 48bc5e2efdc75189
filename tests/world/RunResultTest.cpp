/*
 * Checks the record of a finished run, from the texts shown to the player to its JSON form. Two
 * fixtures feed the tests: a five-room dungeon with known doors, and a filled record whose score
 * and room lists are computed from its own stats and that dungeon. The text tests set the few
 * fields that matter to them. The JSON tests write the filled record, read it back, and then
 * damage one part at a time so that a refusal can be tied to that part.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "world/Dungeon.h"
#include "world/RunResult.h"

namespace qv {
namespace {

using namespace std::chrono;

// Positions matter to the map tests: treasure is at index 1, the key room at 4 and the boss at 8,
// with combat rooms between them.
std::vector<RoomKind> nineKinds() {
    return {RoomKind::start,  RoomKind::treasure, RoomKind::combat, RoomKind::combat, RoomKind::key,
            RoomKind::combat, RoomKind::combat,   RoomKind::combat, RoomKind::boss};
}

// Rooms 0-1-2 in a row, 3 north of 1, 4 east of 2: doors listed from both sides.
Dungeon smallDungeon() {
    // North means a larger gridY: room 3 at (2,3) lies north of room 1 at (2,2). The flag in a
    // Door is the same on both sides of a connection, true here for 2-4 alone.
    Dungeon d;
    const int grid[5][2] = {{1, 2}, {2, 2}, {3, 2}, {2, 3}, {4, 2}};
    const RoomKind kinds[5] = {RoomKind::start, RoomKind::combat, RoomKind::key, RoomKind::treasure, RoomKind::boss};
    const std::vector<std::vector<Door>> doors = {
        {{Direction::east, 1, false}},
        {{Direction::north, 3, false}, {Direction::east, 2, false}, {Direction::west, 0, false}},
        {{Direction::east, 4, true}, {Direction::west, 1, false}},
        {{Direction::south, 1, false}},
        {{Direction::west, 2, true}},
    };
    for (int i = 0; i < 5; ++i) {
        Room room;
        room.id = i;
        room.gridX = grid[i][0];
        room.gridY = grid[i][1];
        room.kind = kinds[i];
        room.doors = doors[static_cast<std::size_t>(i)];
        d.rooms.push_back(room);
    }
    return d;
}

RunResult sampleResult() {
    RunResult r;
    // Given in lower case on purpose; the JSON test expects the same id written in upper case.
    r.id = *Uuid::fromString("0f9e8d7c-6b5a-4932-8170-a1b2c3d4e5f6");
    r.date = Date{sys_days{2026y / December / 10}} + hours{18} + minutes{4} + seconds{5};
    r.mode = RunMode::daily(1, "2026-12-10");
    // The largest seed needs all 64 bits. If it passed through a double on the way to or from JSON
    // it would become 18446744073709551616 and the round trip would fail.
    r.seed = std::numeric_limits<std::uint64_t>::max();
    r.playerClass = PlayerClass::archer;
    r.trail = TrailStyle::aurora;
    r.outcome = RunOutcome::death;
    r.seconds = 123.456;
    r.stats.kills = {3, 2, 1};
    r.stats.visitedRooms = {0, 1, 5};
    r.stats.clearedRooms = {1};
    r.stats.roomsCleared = 1;
    r.stats.damageDealt = 41.25;
    r.stats.deathRoom = 6;
    r.halfHeartsLeft = 0;
    // The score is computed from stats and seconds as they stand at this moment, so it has to
    // follow their assignments; later changes to the record do not update it.
    r.score = ScoreBreakdown::forRun(r.stats, false, r.seconds, 0);
    r.recordRooms(smallDungeon());
    r.bossPhaseReached = 0;
    return r;
}

TEST(RunResult, Headlines) {
    // Room numbers in deathRoom count from 1, so 9 is the ninth room. No room list is set here, so
    // the headline has to come from outcome and deathRoom alone. A victory wins over a recorded
    // death room, and a death without one gets the neutral text.
    struct Case { RunOutcome outcome; std::optional<std::int64_t> deathRoom; const char* headline; };
    const std::vector<Case> cases = {
        {RunOutcome::victory, std::nullopt, "BOSS SLAIN"},
        {RunOutcome::victory, 3, "BOSS SLAIN"},
        {RunOutcome::death, 9, "FELL TO THE BOSS"},
        {RunOutcome::death, 1, "FELL IN ROOM 1"},
        {RunOutcome::death, 4, "FELL IN ROOM 4"},
        {RunOutcome::death, std::nullopt, "RUN ENDED"},
    };
    for (const auto& c : cases) {
        RunResult r;
        r.outcome = c.outcome;
        r.stats.deathRoom = c.deathRoom;
        EXPECT_EQ(r.headline(), c.headline);
    }
}

TEST(RunResult, RunTimeText) {
    // Hundredths are cut off, not rounded, so 59.999 stays below a minute. Minutes keep growing
    // past 59 instead of turning into hours. NaN and negative times give zero, and huge ones stop
    // at 1e15 seconds, which is 16666666666666 minutes and 40 seconds.
    struct Case { double seconds; const char* text; };
    const std::vector<Case> cases = {
        {0, "00:00.00"},
        {59.999, "00:59.99"},
        {61.5, "01:01.50"},
        {2.3, "00:02.29"},  // 2.3 - 2 is a little below 0.3
        {95.5, "01:35.50"},
        {3600, "60:00.00"},
        {6000.25, "100:00.25"},
        {-5, "00:00.00"},
        {-0.0, "00:00.00"},
        {std::numeric_limits<double>::quiet_NaN(), "00:00.00"},
        {std::numeric_limits<double>::infinity(), "16666666666666:40.00"},
        {1e300, "16666666666666:40.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatRunTime(c.seconds), c.text) << c.seconds;
}

TEST(RunResult, GroupedNumbersIgnoreTheLocale) {
    // The smallest 64-bit value is included because its magnitude has no positive 64-bit
    // counterpart: negating it before grouping the digits would overflow.
    struct Case { std::int64_t value; const char* text; };
    const std::vector<Case> cases = {
        {0, "0"},         {999, "999"},           {1000, "1,000"},           {12345, "12,345"},
        {-1234, "-1,234"}, {123456789, "123,456,789"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) EXPECT_EQ(groupedNumber(c.value), c.text);
}

TEST(RunResult, RoomMap) {
    RunResult r;
    r.roomKinds = nineKinds();
    r.outcome = RunOutcome::death;
    // Visited and cleared rooms are indices from 0, while deathRoom counts from 1, so death room 6
    // is drawn red at index 5. Rooms in neither list stay black.
    r.stats.visitedRooms = {0, 1, 5};
    r.stats.clearedRooms = {1};
    r.stats.deathRoom = 6;
    EXPECT_EQ(r.roomMapEmoji(), "🟪🟨⬛⬛⬛🟥⬛⬛⬛");

    // Died in the boss room after clearing the key vault.
    r.stats.visitedRooms = {0, 1, 4, 8};
    // deathRoom is still 6, yet index 5 is now unvisited and stays black. The skull at index 8
    // therefore comes from a death with the boss room reached, not from the death room number.
    r.stats.clearedRooms = {1, 4, 8};
    EXPECT_EQ(r.roomMapEmoji(), "🟪🟨⬛⬛🟩⬛⬛⬛💀");

    r.outcome = RunOutcome::victory;
    // Being cleared is enough for a room to be drawn without being visited. The start room is in
    // neither list now and turns black, while treasure, key and boss keep their signs.
    r.stats.visitedRooms = {};
    EXPECT_EQ(r.roomMapEmoji(), "⬛🟨⬛⬛🟩⬛⬛⬛👑");

    // The map has one sign per entry in roomKinds, so no kinds give an empty text whatever the
    // other lists hold.
    r.roomKinds.clear();
    EXPECT_EQ(r.roomMapEmoji(), "");
}

TEST(RunResult, ShareText) {
    RunResult r;
    r.mode = RunMode::daily(12, "2026-12-21");
    r.playerClass = PlayerClass::knight;
    r.outcome = RunOutcome::victory;
    r.seconds = 95.5;
    // The whole score sits in the first part, so the total is 12345 without going through the
    // scoring rules.
    r.score = ScoreBreakdown{12345, 0, 0, 0, 0, 0, 0};
    // These add up to the 20 kills in the text: 10 + 5 + 3 plain, 1 elite and 1 minion. The loot
    // list sums to 3.
    r.stats.kills = {10, 5, 3};
    r.stats.eliteKills = {1, 0, 0};
    r.stats.minionKills = 1;
    r.stats.loot = {1, 1, 0, 1};
    r.roomKinds = nineKinds();
    r.stats.visitedRooms = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    r.stats.clearedRooms = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(r.shareText(),
              "Quorvale · Daily Dungeon #12\n"
              "🛡️ Knight · Boss Slain · 01:35.50\n"
              "Score 12,345 · 20 kills · 3 loot\n"
              "🟪🟨🟪🟪🟩🟪🟪🟪👑\n"
              "Same dungeon for everyone today. #Quorvale");

    r.mode = RunMode::practice();
    r.playerClass = PlayerClass::alchemist;
    r.outcome = RunOutcome::death;
    r.stats.deathRoom = 4;
    const std::string text = r.shareText();
    // Searching backwards from position 0 can match nowhere but the very start, so this is a
    // prefix check that leaves time and score open.
    EXPECT_EQ(text.rfind("Quorvale · Practice\n⚗️ Alchemist · Fell In Room 4 · ", 0), 0u) << text;
    // 42 is the length of the closing line in bytes. Taking exactly that many from the end also
    // proves that no newline follows it, and that practice runs get the same closing line.
    EXPECT_EQ(text.substr(text.size() - 42), "Same dungeon for everyone today. #Quorvale");

    r.playerClass = PlayerClass::archer;
    r.stats.deathRoom = 9;
    EXPECT_NE(r.shareText().find("🏹 Archer · Fell To The Boss · "), std::string::npos);
}

TEST(RunResult, RoomsOfADungeon) {
    RunResult r;
    // A stale entry shows that recordRooms replaces the lists; appending would leave the 7 in
    // front.
    r.roomGrid = {7};
    r.recordRooms(smallDungeon());
    // Coordinates are flattened as x, y pairs in room order, so room 3 occupies entries 6 and 7
    // with the values 2 and 3.
    EXPECT_EQ(r.roomGrid, (std::vector<std::int64_t>{1, 2, 2, 2, 3, 2, 2, 3, 4, 2}));
    EXPECT_EQ(r.roomKinds, (std::vector<RoomKind>{RoomKind::start, RoomKind::combat, RoomKind::key,
                                                  RoomKind::treasure, RoomKind::boss}));
    // Each connection once, smaller room first, in the order rooms and their doors are listed.
    EXPECT_EQ(r.roomLinks, (std::vector<std::int64_t>{0, 1, 1, 3, 1, 2, 2, 4}));
    r.recordRooms(Dungeon{});
    EXPECT_TRUE(r.roomGrid.empty() && r.roomKinds.empty() && r.roomLinks.empty());
}

TEST(RunResult, JsonRoundTrip) {
    const RunResult r = sampleResult();
    const nlohmann::json j = toJson(r);
    const std::string text = j.dump();
    EXPECT_NE(text.find(R"("seed":18446744073709551615)"), std::string::npos);
    EXPECT_EQ(j["id"], "0F9E8D7C-6B5A-4932-8170-A1B2C3D4E5F6");
    EXPECT_EQ(j["date"], "2026-12-10T18:04:05Z");
    EXPECT_EQ(j["mode"], nlohmann::json::parse(R"({"daily":{"dayNumber":1,"dayKey":"2026-12-10"}})"));
    // A new field changes this count, a reminder that reading, equality and the missing-key test
    // have to cover it as well.
    EXPECT_EQ(j.size(), 15u);
    std::string error;
    const auto back = runResultFromJsonText(text, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, r);
    // Writing the record again must give identical text, which catches a value that compares equal
    // but is written differently.
    EXPECT_EQ(toJson(*back).dump(), text);

    RunResult practice = r;
    // The score still belongs to the death it was computed for. Reading must return it as stored
    // and not recompute or reject it because the outcome is now a victory.
    practice.mode = RunMode::practice();
    practice.outcome = RunOutcome::victory;
    practice.stats.deathRoom.reset();
    practice.seed = 0;
    EXPECT_EQ(runResultFromJson(toJson(practice)), practice);
}

TEST(RunResult, JsonWritesOnlyWhatReadsBack) {
    RunResult r = sampleResult();
    r.date += microseconds{750000};  // whole seconds only in the file
    EXPECT_EQ(toJson(r)["date"], "2026-12-10T18:04:05Z");
    // The JSON library would write NaN and infinity as null, which the reader refuses for seconds.
    // Replacing them while writing, with 0 and the largest double, keeps the record readable.
    r.seconds = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(runResultFromJson(toJson(r))->seconds, 0);
    r.seconds = std::numeric_limits<double>::infinity();
    EXPECT_EQ(runResultFromJson(toJson(r))->seconds, std::numeric_limits<double>::max());
    // The date text has room for a four-digit year, so dates outside the years 0000 to 9999 are
    // pinned to the nearest end of that range.
    r.date = Date::max();
    EXPECT_EQ(toJson(r)["date"], "9999-12-31T23:59:59Z");
    r.date = Date::min();
    EXPECT_EQ(toJson(r)["date"], "0000-01-01T00:00:00Z");
}

TEST(RunResult, JsonReadingFailsWhole) {
    const nlohmann::json good = toJson(sampleResult());
    for (const auto& [key, value] : good.items()) {
        // Erasing from a copy keeps the object being iterated intact and leaves one key missing
        // per round.
        auto j = good;
        j.erase(key);
        std::string error;
        EXPECT_EQ(runResultFromJson(j, &error), std::nullopt) << key;
        EXPECT_NE(error.find(key), std::string::npos) << key << ": " << error;
    }
    // The pointer selects the value to overwrite and may reach inside a list or nested object, as
    // "/roomKinds/3" does. An empty message marks a case that must still be read.
    struct Bad { std::string pointer; nlohmann::json value; std::string message; };
    // Types are checked strictly: seed 1.0 is refused although it is a whole number, and digits in
    // quotes are no number. An id needs its dashes and hex digits; a date needs the closing Z, no
    // fraction and a day that exists, which rules out February 30.
    const std::vector<Bad> cases = {
        {"/id", "0F9E8D7C6B5A49328170A1B2C3D4E5F6", "id"},
        {"/id", "0F9E8D7C-6B5A-4932-8170-A1B2C3D4E5FG", "id"},
        {"/id", 5, "id"},
        {"/date", "2026-12-10T18:04:05.5Z", "date"},
        {"/date", "2026-12-10T18:04:05", "date"},
        {"/date", "2026-02-30T18:04:05Z", "date"},
        {"/date", 1765389845, "date"},
        {"/mode", nlohmann::json::object(), "Invalid number of keys found, expected one."},
        {"/mode", "daily", "mode"},
        {"/seed", -1, "seed"},
        {"/seed", 1.0, "seed"},
        {"/seed", "18446744073709551615", "seed"},
        {"/seed", 18446744073709551616.0, "seed"},
        {"/playerClass", "wizard", "playerClass"},
        {"/playerClass", "Knight", "playerClass"},
        {"/trail", "glitter", "trail"},
        {"/outcome", "draw", "outcome"},
        {"/outcome", nullptr, "outcome"},
        {"/seconds", "95.5", "seconds"},
        {"/seconds", nullptr, "seconds"},
        {"/halfHeartsLeft", 2.5, "halfHeartsLeft"},
        {"/halfHeartsLeft", 9223372036854775808ULL, "halfHeartsLeft"},
        {"/bossPhaseReached", true, "bossPhaseReached"},
        {"/roomGrid", nlohmann::json{1, "2"}, "roomGrid"},
        {"/roomGrid", 18, "roomGrid"},
        {"/roomLinks/0", 0.5, "roomLinks"},
        {"/roomKinds/3", "vault", "roomKinds"},
        {"/roomKinds/3", "Combat", "roomKinds"},
        {"/roomKinds/3", 1, "roomKinds"},
        {"/stats/coins", -1.5, "coins"},
        {"/stats/kills", nullptr, "kills"},
        {"/score/total", 1, ""},  // an unknown key is fine: checked separately below
    };
    for (const auto& c : cases) {
        auto j = good;
        // Assigning through a pointer creates the member if it is absent, which is how the unknown
        // key "total" gets into the score.
        j[nlohmann::json::json_pointer(c.pointer)] = c.value;
        std::string error;
        const auto r = runResultFromJson(j, &error);
        if (c.message.empty()) {
            EXPECT_TRUE(r) << c.pointer << ": " << error;
            continue;
        }
        EXPECT_EQ(r, std::nullopt) << c.pointer << " = " << c.value.dump();
        EXPECT_NE(error.find(c.message), std::string::npos) << c.pointer << ": " << error;
    }
    // Lower-case hex digits are accepted on reading and unknown keys are skipped, so the result
    // equals the untouched record.
    auto lower = good;
    lower["id"] = "0f9e8d7c-6b5a-4932-8170-a1b2c3d4e5f6";
    lower["extra"] = {1, 2, 3};
    EXPECT_EQ(runResultFromJson(lower), sampleResult());
    // Broken text gives nullopt instead of an exception, and a null error pointer is allowed.
    EXPECT_EQ(runResultFromJsonText("{", nullptr), std::nullopt);

    // Numbers JSON text can hold but the record cannot: too large for 64 bits, or beyond
    // the range of a double (the parser itself refuses those).
    const std::string text = good.dump();
    struct TextCase { std::string from, to, message; };
    // These cases edit the text because the parser's own number handling is under test. One above
    // the unsigned maximum is parsed as a double and then refused as a seed, while -0 is an
    // integer equal to zero and is accepted.
    const std::vector<TextCase> texts = {
        {R"("seed":18446744073709551615)", R"("seed":18446744073709551616)", "seed"},
        {R"("seed":18446744073709551615)", R"("seed":-0)", ""},
        {R"("seconds":123.456)", R"("seconds":1e400)", "not valid JSON"},
        {R"("seconds":123.456)", R"("seconds":-1e400)", "not valid JSON"},
        {R"("halfHeartsLeft":0)", R"("halfHeartsLeft":-9223372036854775809)", "halfHeartsLeft"},
    };
    for (const auto& c : texts) {
        std::string changed = text;
        const auto at = changed.find(c.from);
        // Without this stop, a change in how the record is written would leave nothing to replace,
        // and replace would throw on the invalid position.
        ASSERT_NE(at, std::string::npos) << c.from;
        changed.replace(at, c.from.size(), c.to);
        std::string error;
        const auto r = runResultFromJsonText(changed, &error);
        if (c.message.empty()) {
            EXPECT_TRUE(r) << c.to << ": " << error;
        } else {
            EXPECT_EQ(r, std::nullopt) << c.to;
            EXPECT_NE(error.find(c.message), std::string::npos) << c.to << ": " << error;
        }
    }
    EXPECT_EQ(runResultFromJson(nlohmann::json::array()), std::nullopt);
}

}  // namespace
}  // namespace qv
