// The Prism Warden: its state machine, attack pattern, rings, summons, phases and defeat.

#include "world/GameWorld.h"

namespace qv {

void GameWorld::updateBoss(double dt) { (void)dt; }

void GameWorld::nextBossAttack(Boss& b) { (void)b; }

void GameWorld::bossRing(Boss& b, std::int64_t count, double speed, double startAngle) {
    (void)b;
    (void)count;
    (void)speed;
    (void)startAngle;
}

void GameWorld::summonMinions(Boss& b) { (void)b; }

void GameWorld::updateBossPhase() {}

void GameWorld::defeatBoss() {}

}  // namespace qv
