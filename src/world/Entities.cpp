/*
 * Sets up a new player or boss on top of the defaults in the header, runs the player's timers down
 * and adds loot to the player's totals.
 */
#include "world/Entities.h"

#include <algorithm>

namespace qv {

Player Player::init(PlayerClass playerClass, Vec2 position) {
    Player p;
    p.playerClass = playerClass;
    p.pos = position;
    p.potions = playerClass == PlayerClass::alchemist ? 2 : 1;
    return p;
}

namespace {
// Stops at 0: a timer of 0.01 after a step of 0.016 is 0, not -0.006.
void countDown(double& timer, double dt) {
    double v = timer - dt;
    timer = v >= 0 ? v : 0;
}
}  // namespace

void Player::tickTimers(double dt) {
    countDown(invuln, dt);
    countDown(iframes, dt);
    countDown(dodgeCooldown, dt);
    countDown(attackCooldown, dt);
    countDown(specialCooldown, dt);
    countDown(comboTimer, dt);
    countDown(swingTimer, dt);
    countDown(hitFlash, dt);
}

void Player::applyLoot(const LootItem& item) {
    const LootEffect& e = item.effect;
    items.push_back(item);
    damageBonus += e.damage;
    attackSpeedBonus += e.attackSpeed;
    moveSpeedBonus += e.moveSpeed;
    critChance = std::min(critChance + e.crit, 0.6);
    dodgeCooldownReduction = std::min(dodgeCooldownReduction + e.dodgeCooldown, 0.6);
    // Raised before the refill below, which is capped by the new maximum: 3 of 3 potions and one
    // more slot give 4 of 4.
    maxPotions += e.maxPotions;
    // A new slot arrives filled.
    if (e.maxPotions > 0) potions = std::min(potions + static_cast<std::int64_t>(e.maxPotions), maxPotions);
    // Healing past the maximum is lost: 5 + 2 half-hearts with a maximum of 6 give 6.
    hp = std::min(hp + static_cast<std::int64_t>(e.healHalfHearts), maxHP);
    magnetBonus += e.magnet;
    pierce += e.pierce;
    blastBonus += e.blastRadius;
}

Boss Boss::init(Vec2 position) {
    Boss b;
    b.pos = position;
    return b;
}

}  // namespace qv
