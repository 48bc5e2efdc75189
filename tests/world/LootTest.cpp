/*
 * Pins the loot table, the lookup of items by rarity and index, and the JSON form of rarities and
 * items. The expected ids, several effects and one item's JSON text are written out, so reordering
 * the table or changing one of the listed numbers fails a test. Chests rely on the same lookup:
 * they hold a rarity and an index, which pick turns into an item.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "world/Dungeon.h"
#include "world/Loot.h"

namespace qv {
namespace {

std::vector<std::string> ids(const std::vector<LootItem>& items) {
    std::vector<std::string> out;
    for (const auto& it : items) out.push_back(it.id);
    return out;
}

TEST(Loot, TableIsGroupedByRarity) {
    const auto& all = LootItem::all();
    ASSERT_EQ(all.size(), 16u);
    // Four items for each rarity, in rising order: index 10 gives 10 / 4 = 2, which is epic.
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(rawValue(all[i].rarity), static_cast<int>(i / 4)) << all[i].id;
    EXPECT_EQ(ids(LootItem::pool(Rarity::epic)),
              (std::vector<std::string>{"phoenix-feather", "prism-lens", "hourglass-shard", "splinter-rune"}));
    EXPECT_EQ(ids(LootItem::pool(Rarity::common)),
              (std::vector<std::string>{"whetstone", "swift-boots", "lucky-pebble", "herb-satchel"}));
    const LootItem& shard = all[10];
    EXPECT_EQ(shard.name, "Hourglass Shard");
    EXPECT_EQ(shard.effect, (LootEffect{.attackSpeed = 0.1, .dodgeCooldown = 0.35}));
    EXPECT_EQ(all[11].effect, (LootEffect{.damage = 0.1, .pierce = 1, .blastRadius = 0.25}));
    EXPECT_EQ(all[7].effect, (LootEffect{.crit = 0.06, .magnet = 80}));
    EXPECT_EQ(all[13].effect, (LootEffect{.maxPotions = 1, .healHalfHearts = 6}));
}

// The index wraps by the floored remainder, not by the % of C++, which gives -1 for -5 and 4: here
// -5 lands on 3, the last of the pool. INT64_MIN is a multiple of 4 and lands on 0, though
// negating it would overflow.
TEST(Loot, PickWrapsIndicesBothWays) {
    struct Case { Rarity rarity; std::int64_t index; const char* id; };
    const std::vector<Case> cases = {
        {Rarity::rare, 0, "ember-edge"},
        {Rarity::rare, 7, "lodestone"},
        {Rarity::rare, -1, "lodestone"},
        {Rarity::rare, 5, "quickdraw"},
        {Rarity::legendary, -5, "stormcaller"},
        {Rarity::legendary, -4, "crown-of-echoes"},
        {Rarity::common, -8, "whetstone"},
        {Rarity::epic, INT64_MIN, "phoenix-feather"},
        {Rarity::epic, INT64_MAX, "splinter-rune"},
    };
    for (const auto& c : cases) EXPECT_EQ(LootItem::pick(c.rarity, c.index).id, c.id) << c.index;
}

TEST(Loot, RarityOrder) {
    EXPECT_GT(Rarity::legendary, Rarity::epic);
    EXPECT_LT(Rarity::common, Rarity::rare);
}

TEST(Loot, RarityJson) {
    EXPECT_EQ(toJson(Rarity::legendary), 3);
    for (auto r : kAllRarities) EXPECT_EQ(rarityFromJson(toJson(r)), r);
    // 4 and -1 lie just outside the range 0 to 3, and 1.0 is parsed as a real number, which is
    // refused even though its value is whole.
    for (const char* bad : {"4", "-1", "\"legendary\"", "1.0", "null"}) {
        EXPECT_EQ(rarityFromJson(nlohmann::json::parse(bad)), std::nullopt) << bad;
    }
}

TEST(Loot, ItemJsonRoundTripAndMissingKeys) {
    for (const auto& item : LootItem::all()) {
        const auto j = toJson(item);
        EXPECT_EQ(lootItemFromJson(nlohmann::json::parse(j.dump())), item) << item.id;
    }
    const auto good = toJson(LootItem::all()[6]);
    // nlohmann::json sorts its keys, and reals keep their .0 while integers do not, so this also
    // pins the number type of each effect field.
    EXPECT_EQ(good.dump(),
              R"({"blurb":"+1 potion slot, heals 1 heart","effect":{"attackSpeed":0.0,"blastRadius":0.0,)"
              R"("crit":0.0,"damage":0.0,"dodgeCooldown":0.0,"healHalfHearts":2,"magnet":0.0,"maxPotions":1,)"
              R"("moveSpeed":0.0,"pierce":0},"id":"vial-sling","name":"Vial Sling","rarity":1})");
    for (const char* key : {"id", "name", "rarity", "blurb", "effect"}) {
        auto j = good;
        j.erase(key);
        std::string error;
        EXPECT_EQ(lootItemFromJson(j, &error), std::nullopt) << key;
        EXPECT_NE(error.find(key), std::string::npos) << error;
    }
    struct Bad { const char* key; nlohmann::json value; };
    for (const auto& b : std::vector<Bad>{{"maxPotions", 1.5}, {"pierce", "1"}, {"damage", nullptr}, {"crit", true}}) {
        auto j = good;
        j["effect"][b.key] = b.value;
        EXPECT_EQ(lootItemFromJson(j), std::nullopt) << b.key;
    }
    auto missing = good;
    // A missing effect field is refused, not read as zero.
    missing["effect"].erase("magnet");
    EXPECT_EQ(lootItemFromJson(missing), std::nullopt);
}

TEST(Loot, ChestRarityIsTheLootRarity) {
    ChestSpawn chest;
    chest.rarity = Rarity::legendary;
    chest.itemIndex = -1;
    EXPECT_EQ(LootItem::pick(chest.rarity, chest.itemIndex).id, "stormcaller");
}

}  // namespace
}  // namespace qv
