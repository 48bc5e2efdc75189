/*
 * Fixes the JSON form of a dungeon, the reader that takes it back, and the fingerprint computed
 * over the written text. The form is compact with its keys in sorted order, so equal dungeons give
 * equal bytes and therefore equal fingerprints. Most tests work on the seed 1 dungeon, and the
 * indices in their edits rely on its layout, such as the chest in room 3. The reading test edits
 * parsed JSON, turns it back into text and checks whether the reader accepts it or what message it
 * gives.
 */
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "world/Dungeon.h"
#include "world/SeededRandom.h"

namespace qv {
namespace {

using nlohmann::json;

// Gives the text of a dungeon that is expected to have one. A missing form is recorded as a
// failure and becomes an empty string, so the calling test carries on instead of throwing.
std::string written(const Dungeon& d) {
    auto text = toJson(d);
    EXPECT_TRUE(text.has_value());
    return text.value_or("");
}

std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    // The search resumes one character after the last hit, so overlapping matches are counted too.
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

TEST(DungeonJsonTest, CompactSortedForm) {
    // Directions and rarities are written as numbers, room and enemy kinds as text. The item index
    // is written as it stands, even when negative.
    EXPECT_EQ(toJson(Door{Direction::east, 4, false}), R"({"direction":1,"locked":false,"toRoom":4})");
    EXPECT_EQ(toJson(EnemySpawn{EnemyKind::charger, true, 9, 3, 1}),
              R"({"elite":true,"kind":"charger","tileX":9,"tileY":3,"wave":1})");
    EXPECT_EQ(toJson(ChestSpawn{7, 4, Rarity::legendary, -2}), R"({"itemIndex":-2,"rarity":3,"tileX":7,"tileY":4})");
    EXPECT_EQ(toJson(Decor{4, 1, 7, 3}), R"({"kind":4,"tileX":1,"tileY":7,"variant":3})");

    Room room;
    room.kind = RoomKind::start;
    const std::string r = toJson(room).value();
    // rfind with position 0 can match only at the very start, so a result of 0 means the text
    // begins with this prefix.
    EXPECT_EQ(r.rfind(R"({"decor":[],"depth":0,"doors":[],"dropsKey":false,"gridX":0,"gridY":0,"id":0,)"
                      R"("kind":"start","spawns":[],"template":0,"tiles":[0,0,)",
                      0),
              0u);
    // Eleven members need 10 commas and 135 tiles need 134. The empty lists add none, and a chest
    // member would raise the count.
    EXPECT_EQ(occurrences(r, ","), 10u + 134u);  // eleven members, 135 tiles

    Dungeon empty;
    EXPECT_EQ(toJson(empty),
              R"({"bossRoom":8,"keyRoom":0,"rooms":[],"seed":0,"startRoom":0,"treasureRoom":0,"version":1})");
}

TEST(DungeonJsonTest, GeneratedDungeonWritesChestOnlyInTreasureRoom) {
    const Dungeon d = Dungeon::generate(1);
    const std::string text = written(d);
    EXPECT_EQ(text.find_first_of(" \n\t\r"), std::string::npos);
    EXPECT_EQ(occurrences(text, "\"chest\""), 1u);
    // "chest" sorts before "decor", so it opens the room object. The rarity 1 is Rarity::rare.
    EXPECT_EQ(occurrences(text, R"({"chest":{"itemIndex":3,"rarity":1,"tileX":7,"tileY":4},"decor":)"), 1u);
    // A room without a chest leaves the member out; it is not written as null.
    EXPECT_EQ(occurrences(text, "null"), 0u);
    EXPECT_EQ(text.rfind(R"({"bossRoom":8,"keyRoom":6,"rooms":[{"decor":)", 0), 0u);
    EXPECT_NE(text.find(R"(],"seed":1,"startRoom":0,"treasureRoom":3,"version":1})"), std::string::npos);
}

TEST(DungeonJsonTest, LargestSeedIsWrittenUnsigned) {
    Dungeon d = Dungeon::generate(~std::uint64_t{0});
    const std::string text = written(d);
    // This is 2^64 - 1, which would come out as -1 if the seed passed through a signed type on its
    // way to the text.
    EXPECT_NE(text.find(R"("seed":18446744073709551615,)"), std::string::npos);
    EXPECT_EQ(dungeonFromJson(text).value().seed, ~std::uint64_t{0});
}

TEST(DungeonJsonTest, RoundTripGivesTheSameValueAndBytes) {
    for (std::uint64_t seed : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{20261210}, ~std::uint64_t{0}}) {
        const Dungeon d = Dungeon::generate(seed);
        const std::string first = written(d);
        std::string error;
        const auto back = dungeonFromJson(first, &error);
        // Stops here on failure, because the lines below read the value and the message says why
        // there is none.
        ASSERT_TRUE(back.has_value()) << error;
        EXPECT_EQ(*back, d);
        // Equal values alone would not show a change in the written form, so the bytes are
        // compared as well.
        EXPECT_EQ(written(*back), first);
    }
}

TEST(DungeonJsonTest, FingerprintIsLowerCaseHexOfTheCompactForm) {
    const Dungeon d = Dungeon::generate(1);
    const auto fp = d.fingerprint();
    ASSERT_TRUE(fp.has_value());
    ASSERT_EQ(fp->size(), 16u);
    EXPECT_EQ(fp->find_first_not_of("0123456789abcdef"), std::string::npos);
    // Sixteen digits and the terminating zero.
    char expected[17];
    // Recomputes the digest from the written text, which ties the fingerprint to those exact
    // bytes. The cast is needed because %llx expects unsigned long long, and std::uint64_t may be
    // a different type of the same size.
    std::snprintf(expected, sizeof expected, "%016llx", static_cast<unsigned long long>(fnv1a64(written(d))));
    EXPECT_EQ(*fp, expected);
    // Pinned so that any change to the generator or the written form shows up here.
    EXPECT_EQ(*fp, "d5e5ae9a47170d79");
    EXPECT_EQ(Dungeon::generate(0).fingerprint(), "cc40acaf7aaf59ff");
}

// Without zero padding this fingerprint would have only fourteen digits and break the fixed length
// of sixteen.
TEST(DungeonJsonTest, FingerprintKeepsLeadingZeros) {
    // Seed 701's digest is below 2^56 (found by search): its two top digits are "0".
    EXPECT_EQ(Dungeon::generate(701).fingerprint(), "00aa2f24a7aaaa15");
}

TEST(DungeonJsonTest, EveryFieldChangesTheFingerprint) {
    const Dungeon base = Dungeon::generate(1);
    const std::string fp = base.fingerprint().value();
    // Each entry alters one field of a fresh copy. The XOR edits change the value whatever it was;
    // the plain assignments rely on seed 1, where room 1 has template 4, the chest has item 3 and
    // the start room's doors are unlocked.
    const std::pair<const char*, std::function<void(Dungeon&)>> changes[] = {
        {"decor variant", [](Dungeon& d) { d.rooms[2].decor[0].variant ^= 1; }},
        {"one tile", [](Dungeon& d) { d.rooms[4].tiles[tileIndex(6, 6)] ^= 2; }},
        {"seed", [](Dungeon& d) { d.seed += 1; }},
        {"door lock", [](Dungeon& d) { d.rooms[0].doors[0].locked = true; }},
        {"spawn wave", [](Dungeon& d) { d.rooms[1].spawns[0].wave = 1; }},
        {"chest item", [](Dungeon& d) { d.rooms[3].chest->itemIndex = 0; }},
        {"no chest", [](Dungeon& d) { d.rooms[3].chest.reset(); }},
        {"template", [](Dungeon& d) { d.rooms[1].templateIndex = 3; }},
        {"version", [](Dungeon& d) { d.version = 2; }},
    };
    for (const auto& [what, change] : changes) {
        Dungeon d = base;
        change(d);
        // Shows that the edit took effect, so a failure on the next line points at the fingerprint
        // and not at the edit.
        EXPECT_NE(d, base) << what;
        EXPECT_NE(d.fingerprint().value(), fp) << what;
    }
}

TEST(DungeonJsonTest, NoFingerprintWithoutAWrittenForm) {
    // A value outside its enumeration has no written form; the digest of nothing must not
    // stand in for a fingerprint.
    Dungeon d = Dungeon::generate(1);
    d.rooms[0].doors[0].direction = static_cast<Direction>(7);
    EXPECT_FALSE(toJson(d).has_value());
    EXPECT_FALSE(d.fingerprint().has_value());
    Dungeon e = Dungeon::generate(1);
    // The bad value sits in a spawn of a later room, and it must still stop the whole dungeon from
    // getting a fingerprint.
    e.rooms[5].spawns[0].kind = static_cast<EnemyKind>(9);
    EXPECT_FALSE(e.fingerprint().has_value());
}

// ---- Reading ---------------------------------------------------------------------------

TEST(DungeonJsonTest, ReaderAcceptsAndRejects) {
    // Holds the written form as editable JSON, so a case can break a single member and leave the
    // rest valid.
    const json base = json::parse(written(Dungeon::generate(1)));
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        const char* error;  // empty when the read must succeed
    };
    // Unknown members are ignored, and a chest that is null or missing reads as no chest. Many bad
    // values sit just past a limit: direction 4 after west's 3, room 9 after the last room 8, 134
    // or 136 tiles in place of 135. Tile 256 matters because it would become 0 if cut down to a
    // byte before the range check, and so pass as a valid code.
    const Case cases[] = {
        {"unchanged", [](json&) {}, ""},
        {"extra member", [](json& j) { j["rooms"][0]["colour"] = "red"; }, ""},
        {"null chest", [](json& j) { j["rooms"][0]["chest"] = nullptr; }, ""},
        {"missing chest", [](json& j) { j["rooms"][3].erase("chest"); }, ""},
        {"missing seed", [](json& j) { j.erase("seed"); }, "missing key \"seed\""},
        {"missing tiles", [](json& j) { j["rooms"][2].erase("tiles"); }, "missing key \"tiles\""},
        {"missing template", [](json& j) { j["rooms"][2].erase("template"); }, "missing key \"template\""},
        {"missing door member", [](json& j) { j["rooms"][0]["doors"][0].erase("locked"); }, "missing key \"locked\""},
        {"negative seed", [](json& j) { j["seed"] = -1; }, "\"seed\""},
        {"fractional seed", [](json& j) { j["seed"] = 1.5; }, "\"seed\""},
        {"seed too large", [](json& j) { j["seed"] = 18446744073709551616.0; }, "\"seed\""},
        {"seed as text", [](json& j) { j["seed"] = "1"; }, "\"seed\""},
        {"fractional depth", [](json& j) { j["rooms"][1]["depth"] = 2.5; }, "\"depth\""},
        {"negative depth", [](json& j) { j["rooms"][1]["depth"] = -1; }, "\"depth\""},
        {"tiles too short", [](json& j) { j["rooms"][1]["tiles"].erase(0); }, "135"},
        {"tiles too long", [](json& j) { j["rooms"][1]["tiles"].push_back(0); }, "135"},
        {"tile code 3", [](json& j) { j["rooms"][1]["tiles"][20] = 3; }, "\"tiles\""},
        {"tile 256", [](json& j) { j["rooms"][1]["tiles"][20] = 256; }, "\"tiles\""},
        {"tile negative", [](json& j) { j["rooms"][1]["tiles"][20] = -1; }, "\"tiles\""},
        {"tiles not a list", [](json& j) { j["rooms"][1]["tiles"] = 0; }, "\"tiles\" must be a list"},
        {"unknown room kind", [](json& j) { j["rooms"][8]["kind"] = "Boss"; }, "unknown room \"kind\""},
        {"room kind as number", [](json& j) { j["rooms"][8]["kind"] = 4; }, "\"kind\" must be a string"},
        {"unknown enemy kind", [](json& j) { j["rooms"][1]["spawns"][0]["kind"] = "dragon"; }, "unknown enemy"},
        {"direction 4", [](json& j) { j["rooms"][0]["doors"][0]["direction"] = 4; }, "\"direction\""},
        {"direction -1", [](json& j) { j["rooms"][0]["doors"][0]["direction"] = -1; }, "\"direction\""},
        {"direction as text", [](json& j) { j["rooms"][0]["doors"][0]["direction"] = "north"; }, "\"direction\""},
        {"door to no room", [](json& j) { j["rooms"][0]["doors"][0]["toRoom"] = 9; }, "\"toRoom\" names no room"},
        {"door to negative room", [](json& j) { j["rooms"][0]["doors"][0]["toRoom"] = -1; }, "\"toRoom\""},
        {"locked as number", [](json& j) { j["rooms"][0]["doors"][0]["locked"] = 0; }, "true or false"},
        {"rarity 4", [](json& j) { j["rooms"][3]["chest"]["rarity"] = 4; }, "\"rarity\""},
        {"rarity as text", [](json& j) { j["rooms"][3]["chest"]["rarity"] = "legendary"; }, "\"rarity\""},
        {"chest not an object", [](json& j) { j["rooms"][3]["chest"] = 1; }, "\"chest\" must be an object"},
        {"boss room outside", [](json& j) { j["bossRoom"] = 9; }, "\"bossRoom\""},
        {"key room negative", [](json& j) { j["keyRoom"] = -1; }, "\"keyRoom\""},
        {"spawn off the grid", [](json& j) { j["rooms"][1]["spawns"][0]["tileX"] = 15; }, "\"tileX\""},
        {"wave 2", [](json& j) { j["rooms"][1]["spawns"][0]["wave"] = 2; }, "\"wave\""},
        {"decor kind 5", [](json& j) { j["rooms"][1]["decor"][0]["kind"] = 5; }, "\"kind\""},
        {"layout cell off the grid", [](json& j) { j["rooms"][1]["gridY"] = 5; }, "\"gridY\""},
        {"template 10", [](json& j) { j["rooms"][1]["template"] = 10; }, "\"template\""},
        {"rooms not a list", [](json& j) { j["rooms"] = json::object(); }, "\"rooms\" must be a list"},
        {"room not an object", [](json& j) { j["rooms"][0] = 0; }, "must be an object"},
        {"top level a list", [](json& j) { j = json::array(); }, "must be an object"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so edits do not add up.
        json j = base;
        c.change(j);
        std::string error;
        // Goes through text again, so the parser and the member checks are both exercised.
        const auto d = dungeonFromJson(j.dump(), &error);
        if (*c.error == '\0') {
            EXPECT_TRUE(d.has_value()) << c.what << ": " << error;
        } else {
            EXPECT_FALSE(d.has_value()) << c.what;
            // Looks for a fragment only, so the message may say more than the case lists.
            EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": got \"" << error << "\"";
        }
    }

    std::string error;
    // Text cut off in the middle fails in the parser, before any member is looked at, and gets its
    // own message.
    EXPECT_FALSE(dungeonFromJson("{\"seed\":", &error).has_value());
    EXPECT_EQ(error, "not valid JSON");
    EXPECT_FALSE(dungeonFromJson("", &error).has_value());
}

}  // namespace
}  // namespace qv
