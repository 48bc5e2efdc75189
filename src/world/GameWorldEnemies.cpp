// Enemy behaviour: spawn delay, the chaser, ranged and charger behaviours, separation,
// movement, a charger's wall impact and the touch on the player.

#include "world/GameWorld.h"

namespace qv {

void GameWorld::updateEnemies(double dt) { (void)dt; }

SteerResult GameWorld::chaserSteer(Enemy& enemy, Vec2 toPlayer, double distance) {
    (void)enemy;
    (void)toPlayer;
    (void)distance;
    return {};
}

Vec2 GameWorld::rangedSteer(Enemy& enemy, Vec2 toPlayer, double distance, double dt) {
    (void)enemy;
    (void)toPlayer;
    (void)distance;
    (void)dt;
    return {};
}

SteerResult GameWorld::chargerSteer(Enemy& enemy, Vec2 toPlayer, double distance) {
    (void)enemy;
    (void)toPlayer;
    (void)distance;
    return {};
}

void GameWorld::chargerImpact(Enemy& enemy) { (void)enemy; }

void GameWorld::enemyContact(Enemy& enemy) { (void)enemy; }

Vec2 GameWorld::steerToPlayer(const Enemy& enemy) const {
    (void)enemy;
    return {};
}

}  // namespace qv
