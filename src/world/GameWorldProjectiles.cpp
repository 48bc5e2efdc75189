// Shots in flight, area hazards, pickups, the drops of a killed enemy and the room's chest.

#include "world/GameWorld.h"

namespace qv {

void GameWorld::updateProjectiles(double dt) { (void)dt; }

void GameWorld::projectileHitsPlayer(Projectile& shot) { (void)shot; }

void GameWorld::playerProjectileHits(Projectile& shot) { (void)shot; }

void GameWorld::explode(Vec2 centre, double radius, double damage) {
    (void)centre;
    (void)radius;
    (void)damage;
}

void GameWorld::updateHazards(double dt) { (void)dt; }

void GameWorld::spawnDrops(const Enemy& enemy) { (void)enemy; }

void GameWorld::scatterPickup(const PickupKind& kind, Vec2 position) {
    (void)kind;
    (void)position;
}

void GameWorld::updatePickups(double dt) { (void)dt; }

void GameWorld::collectPickup(Pickup& pickup) { (void)pickup; }

void GameWorld::openNearbyChest() {}

}  // namespace qv
