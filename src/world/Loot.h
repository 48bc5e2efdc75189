#pragma once

// The loot table: sixteen items in four rarities, fixed for the life of the game.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace qv {

// Written and compared by its number: common < rare < epic < legendary.
enum class Rarity { common = 0, rare = 1, epic = 2, legendary = 3 };
inline constexpr std::array<Rarity, 4> kAllRarities = {Rarity::common, Rarity::rare, Rarity::epic,
                                                       Rarity::legendary};

constexpr int rawValue(Rarity rarity) { return static_cast<int>(rarity); }
constexpr std::optional<Rarity> rarityFromRawValue(std::int64_t raw) {
    if (raw < 0 || raw > 3) return std::nullopt;
    return static_cast<Rarity>(raw);
}
// Stat changes added to the player's bonuses when an item is taken.
struct LootEffect {
    double damage = 0;          // fraction added to the damage bonus
    double attackSpeed = 0;     // fraction added to the attack speed bonus
    double moveSpeed = 0;       // fraction added to the move speed bonus
    double crit = 0;            // critical chance (the player caps it)
    double dodgeCooldown = 0;   // dodge cooldown reduction (the player caps it)
    int maxPotions = 0;         // potion slots, each arriving filled
    int healHalfHearts = 0;     // healed at once
    double magnet = 0;          // points added to the pickup-attraction radius
    int pierce = 0;             // extra enemies an arrow passes through
    double blastRadius = 0;     // fraction added to the blast bonus

    friend bool operator==(const LootEffect&, const LootEffect&) = default;
};

struct LootItem {
    std::string id;     // stable, lower case with hyphens
    std::string name;
    Rarity rarity;
    std::string blurb;
    LootEffect effect;

    // The whole table in its fixed order, grouped by rarity in ascending order.
    static const std::vector<LootItem>& all();
    // The items of one rarity in table order (four of them).
    static const std::vector<LootItem>& pool(Rarity rarity);
    // The item at `index` modulo the pool's size, taken non-negative: -1 is the last one.
    static const LootItem& pick(Rarity rarity, std::int64_t index);

    friend bool operator==(const LootItem& a, const LootItem& b) {
        return a.id == b.id && a.name == b.name && a.rarity == b.rarity && a.blurb == b.blurb &&
               a.effect == b.effect;
    }
};

// JSON forms: a rarity is its number; effects and items are objects keyed by field name,
// every key required on reading.
nlohmann::json toJson(Rarity rarity);
nlohmann::json toJson(const LootEffect& effect);
nlohmann::json toJson(const LootItem& item);
std::optional<Rarity> rarityFromJson(const nlohmann::json& j, std::string* error = nullptr);
std::optional<LootEffect> lootEffectFromJson(const nlohmann::json& j, std::string* error = nullptr);
std::optional<LootItem> lootItemFromJson(const nlohmann::json& j, std::string* error = nullptr);

namespace json {
Rarity readRarity(const nlohmann::json& v, std::string_view key);
LootEffect readLootEffect(const nlohmann::json& v, std::string_view key);
LootItem readLootItem(const nlohmann::json& v, std::string_view key);
}  // namespace json

}  // namespace qv
