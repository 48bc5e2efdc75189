/*
 * Turns an event kind into its case name by a plain switch, with a fallback for values that match
 * no case.
 */
#include "world/GameEvent.h"

namespace qv {

// The views point at string literals, which live as long as the program, so a caller may keep one
// without copying it. A new kind needs its own case here, spelled like the enumerator, or it comes
// out as "unknown".
std::string_view gameEventName(GameEventKind kind) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point at
    // a kind missing from this list.
    switch (kind) {
        case GameEventKind::swordSwing: return "swordSwing";
        case GameEventKind::arrowsFired: return "arrowsFired";
        case GameEventKind::bombThrown: return "bombThrown";
        case GameEventKind::flaskThrown: return "flaskThrown";
        case GameEventKind::explosion: return "explosion";
        case GameEventKind::poisonCloud: return "poisonCloud";
        case GameEventKind::enemyHit: return "enemyHit";
        case GameEventKind::bossHit: return "bossHit";
        case GameEventKind::enemyKilled: return "enemyKilled";
        case GameEventKind::enemySpawning: return "enemySpawning";
        case GameEventKind::enemyShot: return "enemyShot";
        case GameEventKind::chargerWindup: return "chargerWindup";
        case GameEventKind::chargerImpact: return "chargerImpact";
        case GameEventKind::playerHurt: return "playerHurt";
        case GameEventKind::playerDodged: return "playerDodged";
        case GameEventKind::shieldBlock: return "shieldBlock";
        case GameEventKind::projectileReflected: return "projectileReflected";
        case GameEventKind::projectileBlocked: return "projectileBlocked";
        case GameEventKind::potionUsed: return "potionUsed";
        case GameEventKind::coinCollected: return "coinCollected";
        case GameEventKind::heartCollected: return "heartCollected";
        case GameEventKind::potionCollected: return "potionCollected";
        case GameEventKind::keyCollected: return "keyCollected";
        case GameEventKind::lootCollected: return "lootCollected";
        case GameEventKind::chestOpened: return "chestOpened";
        case GameEventKind::roomEntered: return "roomEntered";
        case GameEventKind::roomCleared: return "roomCleared";
        case GameEventKind::keySpawned: return "keySpawned";
        case GameEventKind::doorUnlocked: return "doorUnlocked";
        case GameEventKind::lockedDoorBump: return "lockedDoorBump";
        case GameEventKind::bossPhase: return "bossPhase";
        case GameEventKind::bossDash: return "bossDash";
        case GameEventKind::bossSlam: return "bossSlam";
        case GameEventKind::bossSummon: return "bossSummon";
        case GameEventKind::bossDefeated: return "bossDefeated";
        case GameEventKind::playerDied: return "playerDied";
        case GameEventKind::potionEmpty: return "potionEmpty";
        case GameEventKind::roomLocked: return "roomLocked";
        case GameEventKind::waveIncoming: return "waveIncoming";
        case GameEventKind::bossIntro: return "bossIntro";
    }
    // Reached when the value matches no enumerator. The enum is stored in a std::uint8_t, so it
    // can hold numbers past the last kind, bossIntro at 39; a cast of 40 ends up here, for
    // instance.
    return "unknown";
}

}  // namespace qv
