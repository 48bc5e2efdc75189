/*
 * Builds a fixed table of loot items on first use, sorts copies of them into one pool per rarity,
 * and picks from a pool by a wrapped index. It also carries rarities, effects and items to JSON
 * and back: one field list per record drives both toJson and the matching reader in the json
 * namespace. An item's list reaches its rarity and effect through their own reader and toJson.
 * Those readers throw on bad input, and the FromJson functions at the end turn that into an empty
 * optional and a message.
 */
#include "world/Loot.h"

#include <nlohmann/json.hpp>

#include "world/Fatal.h"
#include "world/JsonFields.h"

namespace qv {

namespace {

LootItem item(const char* id, const char* name, Rarity rarity, const char* blurb, LootEffect effect) {
    return LootItem{id, name, rarity, blurb, effect};
}

std::vector<LootItem> makeTable() {
    using R = Rarity;
    // Starts from an all-zero effect, so an item sets just the stats it changes.
    auto fx = [](auto&& set) {
        LootEffect e;
        set(e);
        return e;
    };
    // Order matters: makePools keeps it within each rarity, so a row's place there is the index
    // that pick uses. pick(Rarity::rare, 2) is "vial-sling"; moving rows changes what a given
    // index yields. Healing counts half hearts, so 2 restores one heart.
    return {
        item("whetstone", "Whetstone", R::common, "+10% damage", fx([](LootEffect& e) { e.damage = 0.1; })),
        item("swift-boots", "Swift Boots", R::common, "+8% move speed", fx([](LootEffect& e) { e.moveSpeed = 0.08; })),
        item("lucky-pebble", "Lucky Pebble", R::common, "+5% critical chance", fx([](LootEffect& e) { e.crit = 0.05; })),
        item("herb-satchel", "Herb Satchel", R::common, "Heals 1 heart", fx([](LootEffect& e) { e.healHalfHearts = 2; })),
        item("ember-edge", "Ember Edge", R::rare, "+20% damage", fx([](LootEffect& e) { e.damage = 0.2; })),
        item("quickdraw", "Quickdraw Charm", R::rare, "+18% attack speed", fx([](LootEffect& e) { e.attackSpeed = 0.18; })),
        item("vial-sling", "Vial Sling", R::rare, "+1 potion slot, heals 1 heart",
             fx([](LootEffect& e) { e.maxPotions = 1; e.healHalfHearts = 2; })),
        item("lodestone", "Lodestone", R::rare, "Pulls loot from afar, +6% crit",
             fx([](LootEffect& e) { e.crit = 0.06; e.magnet = 80; })),
        item("phoenix-feather", "Phoenix Feather", R::epic, "Heals 2 hearts, +10% speed",
             fx([](LootEffect& e) { e.moveSpeed = 0.1; e.healHalfHearts = 4; })),
        item("prism-lens", "Prism Lens", R::epic, "+15% damage, +12% crit",
             fx([](LootEffect& e) { e.damage = 0.15; e.crit = 0.12; })),
        item("hourglass-shard", "Hourglass Shard", R::epic, "Dodge recharges 35% faster",
             fx([](LootEffect& e) { e.attackSpeed = 0.1; e.dodgeCooldown = 0.35; })),
        item("splinter-rune", "Splinter Rune", R::epic, "Arrows pierce, blasts grow",
             fx([](LootEffect& e) { e.damage = 0.1; e.pierce = 1; e.blastRadius = 0.25; })),
        item("crown-of-echoes", "Crown of Echoes", R::legendary, "+35% damage, +10% crit",
             fx([](LootEffect& e) { e.damage = 0.35; e.crit = 0.1; })),
        item("undying-ember", "Undying Ember", R::legendary, "Full heal, +1 potion slot",
             fx([](LootEffect& e) { e.maxPotions = 1; e.healHalfHearts = 6; })),
        item("comet-boots", "Comet Boots", R::legendary, "+20% speed, dodge 40% faster",
             fx([](LootEffect& e) { e.moveSpeed = 0.2; e.dodgeCooldown = 0.4; })),
        item("stormcaller", "Stormcaller Sigil", R::legendary, "+30% attack speed, +15% damage",
             fx([](LootEffect& e) { e.damage = 0.15; e.attackSpeed = 0.3; })),
    };
}

std::array<std::vector<LootItem>, 4> makePools() {
    std::array<std::vector<LootItem>, 4> pools;
    // The rarity's number is the pool's position, so the array needs a slot for each case. The
    // pools hold copies, not references into the table.
    for (const LootItem& it : LootItem::all()) pools[static_cast<std::size_t>(rawValue(it.rarity))].push_back(it);
    return pools;
}

// Reader and writer both walk this list. A stat added to LootEffect but not listed here would be
// lost on writing and come back as its default.
constexpr auto kLootEffectFields = std::tuple{
    Field{"damage", &LootEffect::damage, field::Double{}},
    Field{"attackSpeed", &LootEffect::attackSpeed, field::Double{}},
    Field{"moveSpeed", &LootEffect::moveSpeed, field::Double{}},
    Field{"crit", &LootEffect::crit, field::Double{}},
    Field{"dodgeCooldown", &LootEffect::dodgeCooldown, field::Double{}},
    Field{"maxPotions", &LootEffect::maxPotions, field::Int{}},
    Field{"healHalfHearts", &LootEffect::healHalfHearts, field::Int{}},
    Field{"magnet", &LootEffect::magnet, field::Double{}},
    Field{"pierce", &LootEffect::pierce, field::Int{}},
    Field{"blastRadius", &LootEffect::blastRadius, field::Double{}},
};

// Via pairs the named reader with the toJson overload for the member's type, which is how the
// effect becomes a nested object.
constexpr auto kLootItemFields = std::tuple{
    Field{"id", &LootItem::id, field::String{}},
    Field{"name", &LootItem::name, field::String{}},
    Field{"rarity", &LootItem::rarity, field::Via<Rarity>{json::readRarity}},
    Field{"blurb", &LootItem::blurb, field::String{}},
    Field{"effect", &LootItem::effect, field::Via<LootEffect>{json::readLootEffect}},
};

}  // namespace

const std::vector<LootItem>& LootItem::all() {
    // Built once, on the first call, and then kept, so the returned reference stays valid until
    // the program ends.
    static const std::vector<LootItem> table = makeTable();
    return table;
}

const std::vector<LootItem>& LootItem::pool(Rarity rarity) {
    static const std::array<std::vector<LootItem>, 4> pools = makePools();
    const auto i = static_cast<std::size_t>(rawValue(rarity));
    // The cast turns a negative rarity into a huge index, so this one comparison covers both ends.
    if (i >= pools.size()) fatal("no loot pool for that rarity");
    return pools[i];
}

const LootItem& LootItem::pick(Rarity rarity, std::int64_t index) {
    const auto& p = pool(rarity);
    // Must come before the modulo below, which would otherwise divide by zero.
    if (p.empty()) fatal("loot pool is empty");
    const auto n = static_cast<std::int64_t>(p.size());
    // In C++ the remainder takes the sign of the index, so the second step lifts it. With n = 4,
    // index -6 gives -2, then 2, then 2; index 6 gives 2, then 6, then 2.
    const std::int64_t k = ((index % n) + n) % n;
    return p[static_cast<std::size_t>(k)];
}

nlohmann::json toJson(Rarity rarity) { return rawValue(rarity); }

nlohmann::json toJson(const LootEffect& e) { return json::writeFields(e, kLootEffectFields); }

nlohmann::json toJson(const LootItem& item) { return json::writeFields(item, kLootItemFields); }

namespace json {

Rarity readRarity(const nlohmann::json& v, std::string_view key) {
    // The bounds make the cast land on a real case: 4 fails as out of range and 2.5 as not a whole
    // number.
    return static_cast<Rarity>(asInt(v, key, 0, 3));
}

LootEffect readLootEffect(const nlohmann::json& v, std::string_view key) {
    return readFields<LootEffect>(v, key, kLootEffectFields);
}

LootItem readLootItem(const nlohmann::json& v, std::string_view key) {
    return readFields<LootItem>(v, key, kLootItemFields);
}

}  // namespace json

// Takes the bare value, not an object holding it; "rarity" here just names it in the message. The
// error text is left untouched on success.
std::optional<Rarity> rarityFromJson(const nlohmann::json& j, std::string* error) {
    return json::readJson([&] { return json::readRarity(j, "rarity"); }, error);
}
std::optional<LootEffect> lootEffectFromJson(const nlohmann::json& j, std::string* error) {
    return json::readJson([&] { return json::readLootEffect(j, "effect"); }, error);
}
std::optional<LootItem> lootItemFromJson(const nlohmann::json& j, std::string* error) {
    return json::readJson([&] { return json::readLootItem(j, "item"); }, error);
}

}  // namespace qv
