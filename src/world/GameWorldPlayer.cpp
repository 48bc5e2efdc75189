// Player control, class attacks and the common hits on enemies, the boss and the player.

#include "world/GameWorld.h"

namespace qv {

void GameWorld::updatePlayer(const InputIntent& input, double dt) {
    (void)input;
    player.tickTimers(dt);
}

Vec2 GameWorld::moveCircle(Vec2 centre, double radius, Vec2 displacement, SolidRule rule) const {
    (void)radius;
    (void)rule;
    return centre + displacement;
}

void GameWorld::drinkPotion() {}

void GameWorld::knightAttack(const InputIntent& input) { (void)input; }

void GameWorld::archerAttack(const InputIntent& input) { (void)input; }

void GameWorld::alchemistAttack(const InputIntent& input) { (void)input; }

void GameWorld::spawnArrow(std::int64_t pierce, Vec2 direction, double damage) {
    (void)pierce;
    (void)direction;
    (void)damage;
}

void GameWorld::damageEnemy(Enemy& enemy, double baseDamage, Vec2 direction, double knockbackStrength,
                            bool canCrit) {
    (void)enemy;
    (void)baseDamage;
    (void)direction;
    (void)knockbackStrength;
    (void)canCrit;
}

void GameWorld::damageBoss(bool canCrit, double baseDamage, Vec2 direction) {
    (void)canCrit;
    (void)baseDamage;
    (void)direction;
}

void GameWorld::enemyDied(Enemy& enemy) { (void)enemy; }

bool GameWorld::damagePlayer(std::int64_t amount, Vec2 source) {
    (void)amount;
    (void)source;
    return false;
}

}  // namespace qv
