// The player's step, the class attacks, and the hits every attacker shares.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "world/CircleMover.h"
#include "world/CombatRules.h"
#include "world/GameWorld.h"

namespace qv {

namespace {

// Carries out the player's part of a step and the damage exchanged in both directions.
// updatePlayer settles facing, picks a dodge or run velocity, moves, then drinks and attacks, so
// attacks start from the new position. The knight strikes targets directly through damageEnemy and
// damageBoss, while the other classes add projectiles. Both damage functions take their figure
// from playerHit, whose critical roll uses the world generator, so the order of hits affects later
// random results. damagePlayer is the gate for harm to the player and tells its caller whether the
// hit landed.
double classRunSpeed(PlayerClass c) {
    switch (c) {
        case PlayerClass::knight: return 215;
        case PlayerClass::archer: return 245;
        case PlayerClass::alchemist: return 222;
    }
    return 215;
}

std::int64_t classPotionHeal(PlayerClass c) { return c == PlayerClass::alchemist ? 4 : 2; }

// "Zero" for an aim input means both components are below 1e-9 in magnitude.
bool isZeroInput(Vec2 v) { return std::fabs(v.x) < 1e-9 && std::fabs(v.y) < 1e-9; }

}  // namespace

void GameWorld::updatePlayer(const InputIntent& input, double dt) {
    Player& p = player;
    p.tickTimers(dt);

    Vec2 m = input.move;
    const double moveLength = m.length();
    // Only longer input is shortened, so a half-tilted stick still walks at half speed.
    if (moveLength > 1) m = m / moveLength;
    // Sets an exact zero, which is what lets the next line compare with 0 directly.
    if (m.length() < combat::kMoveDeadZone) m = {0, 0};
    const bool moving = !(m.x == 0 && m.y == 0);

    // Holding the attack or the shield while walking keeps the facing, so a knight can back
    // away behind a raised shield.
    if (!isZeroInput(input.aim)) {
        p.aim = input.aim.normalized();
    } else if (moving && !input.attack && !input.special) {
        p.aim = m.normalized();
    }

    const double runSpeed = classRunSpeed(p.playerClass) * (1 + p.moveSpeedBonus);
    // During a dodge the velocity is overwritten on every step, so movement input and the
    // acceleration cap have no effect.
    if (p.dodgeTimer > 0) {
        p.dodgeTimer -= dt;
        p.vel = p.dodgeDir * combat::kDodgeSpeed;
        // On the dodge's last step the speed falls to a multiple of run speed, from which the next
        // running step carries on.
        if (p.dodgeTimer <= 0) p.vel = p.dodgeDir * combat::kDodgeEndSpeedFactor * runSpeed;
    } else if (input.dodgePressed && p.dodgeCooldown <= 0) {
        p.isShielding = false;
        // Without movement input the dodge follows the aim.
        const Vec2 dir = moving ? m.normalized() : p.aim;
        p.dodgeDir = dir;
        p.iframes = combat::kDodgeIframes;
        p.dodgeTimer = combat::kDodgeDuration;
        p.dodgeCooldown = combat::dodgeCooldown(p.dodgeCooldownReduction);
        p.vel = dir * combat::kDodgeSpeed;
        events.push_back(event::PlayerDodged{p.pos, dir});
    } else {
        // The shield flag is the previous step's: the knight's attack below updates it after
        // the movement.
        const Vec2 target = m * runSpeed * (p.isShielding ? combat::kShieldSpeedFactor : 1.0);
        p.vel = combat::accelerateToward(p.vel, target, combat::kRunAccelerationCap * dt);
    }

    // Knockback stays apart from the velocity, so the run acceleration cannot cancel it; it fades
    // by itself, by about 17% per 1/60 s step.
    p.pos = moveCircle(p.pos, p.radius, (p.vel + p.knockback) * dt, SolidRule::player);
    p.knockback *= std::max(0.0, 1 - 10 * dt);

    if (input.potionPressed) drinkPotion();

    switch (p.playerClass) {
        case PlayerClass::knight: knightAttack(input); break;
        case PlayerClass::archer: archerAttack(input); break;
        case PlayerClass::alchemist: alchemistAttack(input); break;
    }
}

Vec2 GameWorld::moveCircle(Vec2 centre, double radius, Vec2 displacement, SolidRule rule) const {
    // Binds the solid rule into the cell test, so the shared mover needs to know nothing about
    // rooms or doors.
    return moveCircleThroughCells(centre, radius, displacement,
                                  [&](int column, int row) { return isSolidCell(rule, column, row); });
}

void GameWorld::drinkPotion() {
    Player& p = player;
    // Checked before the potion count: at full health nothing is spent and no empty event appears.
    if (p.hp >= p.maxHP) return;
    if (p.potions <= 0) {
        events.push_back(event::PotionEmpty{});
        return;
    }
    p.potions -= 1;
    // The heal stops at maxHP, so an alchemist missing 1 point gains 1 of the possible 4 and still
    // uses up the potion.
    p.hp = std::min(p.hp + classPotionHeal(p.playerClass), p.maxHP);
    stats.potionsUsed += 1;
    events.push_back(event::PotionUsed{p.pos});
}

void GameWorld::knightAttack(const InputIntent& input) {
    Player& p = player;
    if (input.special) {
        // A dodge keeps the shield down. A raised shield ends the function, so the knight cannot
        // swing while blocking.
        p.isShielding = p.dodgeTimer <= 0;
        if (p.isShielding) return;
    } else {
        p.isShielding = false;
    }
    if (p.dodgeTimer > 0 || !input.attack || p.attackCooldown > 0) return;

    // Swings run 0, 1, 2 and round again while comboTimer lasts; once it has lapsed the next swing
    // is 0.
    p.comboIndex = p.comboTimer > 0 ? (p.comboIndex + 1) % 3 : 0;
    p.attackCooldown = 0.3 / (1 + p.attackSpeedBonus);
    // Without a bonus the third swing takes 0.3 * 1.45 = 0.435 s. The 0.65 s combo window set next
    // is longer, which leaves time to continue the chain.
    if (p.comboIndex == 2) p.attackCooldown = p.attackCooldown * 1.45;
    p.comboTimer = 0.65;
    p.swingTimer = 0.18;
    p.swingCombo = p.comboIndex;
    const combat::Swing& swing = combat::swingFor(p.comboIndex);

    events.push_back(event::SwordSwing{p.pos, p.aim, p.comboIndex});

    // A hit may kill and drop pickups, but never adds enemies, so the count stays right.
    const std::size_t enemyCount = enemies.size();
    for (std::size_t i = 0; i < enemyCount; ++i) {
        Enemy& e = enemies[i];
        // Spawning enemies cannot be struck, just as they cannot act.
        if (!e.alive || e.spawnTimer > 0) continue;
        const Vec2 d = e.pos - p.pos;
        const double dl = d.length();
        // Reach is measured to the enemy's edge, so larger enemies are hit from further away.
        if (!(dl < swing.reach + e.radius)) continue;
        // Enemies pressed against the knight are hit from any side.
        if (!(dl <= e.radius + combat::kPlayerRadius) && !combat::withinHalfArc(d, p.aim, swing.halfArc)) continue;
        damageEnemy(e, swing.damage, d.normalized(), swing.knockback, true);
    }

    if (boss && boss->alive) {
        const Vec2 d = boss->pos - p.pos;
        const double dl = d.length();
        // Pressed against the knight means touching here as for enemies, but strictly (< 64, not
        // <=): a boss at exactly that distance must still be in the arc.
        const double touching = combat::kBossRadius + combat::kPlayerRadius;
        if (dl < swing.reach + combat::kBossRadius && (dl < touching || combat::withinHalfArc(d, p.aim, swing.halfArc))) {
            damageBoss(true, swing.damage, d.normalized());
        }
    }

    // Comes after the boss hit: if that caused a phase change or the defeat, the hostile shots are
    // already flagged dead and are not reported as blocked.
    for (Projectile& shot : projectiles) {
        if (!shot.alive || !shot.hostile) continue;
        const Vec2 d = shot.pos - p.pos;
        if (d.length() < shot.radius + swing.reach && combat::withinHalfArc(d, p.aim, swing.halfArc)) {
            shot.alive = false;
            events.push_back(event::ProjectileBlocked{shot.pos, true});
        }
    }

    // Added after this step's move, so the lunge shows on the next one, where the run cap starts
    // to pull it back.
    p.vel += p.aim * swing.lunge;
}

// The two attacks have separate cooldowns, so both may fire in one step; a dodge holds back both.
void GameWorld::archerAttack(const InputIntent& input) {
    Player& p = player;
    if (p.dodgeTimer > 0) return;
    if (input.attack && p.attackCooldown <= 0) {
        // The bonus divides the delay: 0.5 turns 0.27 s into 0.18 s.
        p.attackCooldown = 0.27 / (1 + p.attackSpeedBonus);
        spawnArrow(p.pierce, p.aim, 2);
        events.push_back(event::ArrowsFired{p.pos, 1});
    }
    // Accepts a press or a hold, so keeping the button down repeats the fan whenever its cooldown
    // ends.
    if ((input.specialPressed || input.special) && p.specialCooldown <= 0) {
        p.specialCooldown = 2.4;
        for (const combat::Turn& turn : combat::kFanTurns) {
            spawnArrow(p.pierce + 1, combat::turned(p.aim, turn.c, turn.s), 2.2);
        }
        events.push_back(event::ArrowsFired{p.pos, 5});
    }
}

namespace {

// A lobbed bomb or flask from the player's centre toward the aimed point.
Projectile makeThrow(GameWorld& world, ProjectileKind kind, const combat::Throw& t,
                     const InputIntent& input) {
    const Player& p = world.player;
    const double range = combat::throwRange(input.aimDistance, t);
    // The clamp comes before the velocity is worked out, so the throw is aimed at the point it can
    // really reach.
    const Vec2 target = combat::clampThrowTarget(p.pos + p.aim * range);
    Projectile shot;
    shot.id = world.newEntityID();
    shot.kind = kind;
    shot.hostile = false;
    shot.pos = p.pos;
    shot.start = p.pos;
    shot.target = target;
    shot.flightTime = t.flightTime;
    // Flight time is fixed and speed follows from it: a target 300 points away with a 0.5 s flight
    // would need 600 points per second. Far throws therefore fly faster, not longer.
    shot.vel = (target - shot.start) / t.flightTime;
    shot.flightElapsed = 0;
    shot.radius = t.radius;
    shot.damage = t.damage;
    shot.life = t.life;
    // The blast bonus is fixed at the throw, so a later change to the player does not alter bombs
    // in the air.
    shot.blastRadius = t.blastRadius * (1 + p.blastBonus);
    shot.pierce = 0;
    return shot;
}

}  // namespace

void GameWorld::alchemistAttack(const InputIntent& input) {
    Player& p = player;
    if (p.dodgeTimer > 0) return;
    // The bomb is added before the flask, so when both leave in one step the bomb gets the lower
    // id.
    if (input.attack && p.attackCooldown <= 0) {
        p.attackCooldown = 0.62 / (1 + p.attackSpeedBonus);
        projectiles.push_back(makeThrow(*this, ProjectileKind::bomb, combat::kBombThrow, input));
        events.push_back(event::BombThrown{p.pos});
    }
    if ((input.specialPressed || input.special) && p.specialCooldown <= 0) {
        p.specialCooldown = 4.5;
        projectiles.push_back(makeThrow(*this, ProjectileKind::flask, combat::kFlaskThrow, input));
        events.push_back(event::FlaskThrown{p.pos});
    }
}

void GameWorld::spawnArrow(std::int64_t pierce, Vec2 direction, double damage) {
    Projectile arrow;
    arrow.id = newEntityID();
    arrow.kind = ProjectileKind::arrow;
    arrow.hostile = false;
    // Starts 20 points ahead of the player's centre. This and the speed assume a unit direction;
    // 660 for 1.2 s gives a range of up to 792 points.
    arrow.pos = player.pos + direction * 20;
    arrow.vel = direction * 660;
    arrow.radius = 7;
    arrow.damage = damage;
    arrow.life = 1.2;
    arrow.pierce = pierce;
    projectiles.push_back(std::move(arrow));
}

GameWorld::PlayerHit GameWorld::playerHit(double baseDamage, bool canCrit) {
    PlayerHit hit{(1 + player.damageBonus) * baseDamage, false};
    // Hits that cannot be critical use no random draw. With a bonus of 0.5, a base of 2 becomes 3,
    // or 6 on a critical hit.
    if (canCrit) {
        const double u = rng.nextDouble();
        if (u < player.critChance) {
            hit.crit = true;
            hit.damage *= 2;
        }
    }
    return hit;
}

// Does not test whether the enemy is alive, so callers must skip dead ones first, as knightAttack
// does.
void GameWorld::damageEnemy(Enemy& enemy, double baseDamage, Vec2 direction, double knockbackStrength,
                            bool canCrit) {
    const auto [damage, crit] = playerHit(baseDamage, canCrit);
    enemy.hp -= damage;
    enemy.hitFlash = 0.12;
    // The two reductions multiply: a charging elite takes 0.5 * 0.3 = 0.15 of the knockback.
    enemy.knockback += direction * knockbackStrength * (enemy.elite ? 0.5 : 1.0) *
                       (enemy.state == EnemyState::charging ? 0.3 : 1.0);
    // Counts the whole hit, including any part beyond the enemy's remaining health.
    stats.damageDealt += damage;
    events.push_back(event::EnemyHit{enemy.pos, combat::shownDamage(damage), crit, enemy.hp <= 0, enemy.elite});
    // Follows the hit event, so listeners see EnemyHit before EnemyKilled.
    if (enemy.hp <= 0) enemyDied(enemy);
}

void GameWorld::damageBoss(bool canCrit, double baseDamage, Vec2 direction) {
    if (!boss || !boss->alive) return;
    // Refuses the hit before playerHit, so no random draw is used.
    if (!boss->takesHits()) return;
    const auto [damage, crit] = playerHit(baseDamage, canCrit);
    boss->hp -= damage;
    boss->hitFlash = 0.1;
    boss->knockback += direction * 40;
    stats.damageDealt += damage;
    events.push_back(event::BossHit{boss->pos, combat::shownDamage(damage), crit});
    // A killing hit goes straight to the defeat and never starts a phase change, even if it
    // crosses a threshold.
    if (boss->hp <= 0) {
        defeatBoss();
    } else {
        updateBossPhase();
    }
}

void GameWorld::enemyDied(Enemy& enemy) {
    // Makes a second call harmless to the totals: one enemy gives one kill and one set of drops.
    if (!enemy.alive) return;
    enemy.alive = false;
    const auto kindIndex = static_cast<std::size_t>(enemy.kind);
    // Minions are counted apart, whatever their kind; the other two tallies are indexed by the
    // kind's enum value.
    if (enemy.isMinion) {
        stats.minionKills += 1;
    } else if (enemy.elite) {
        stats.eliteKills[kindIndex] += 1;
    } else {
        stats.kills[kindIndex] += 1;
    }
    events.push_back(event::EnemyKilled{enemy.pos, enemy.kind, enemy.elite});
    spawnDrops(enemy);
}

// Returns true only when health was lost; enemyContact relies on this for its cooldown and recoil.
bool GameWorld::damagePlayer(std::int64_t amount, Vec2 source) {
    Player& p = player;
    if (outcome || transition || p.invuln > 0 || p.iframes > 0) return false;
    if (config.assist) {
        // With assist on, no health is lost, yet the short invulnerability still makes the
        // following touches return early.
        p.invuln = 0.5;
        return false;
    }
    p.hp -= amount;
    p.invuln = 1.0;
    p.hitFlash = 0.2;
    p.knockback += (p.pos - source).normalized() * 360;
    stats.damageTaken += amount;
    // Reports health no lower than 0, although p.hp itself is corrected only below.
    events.push_back(event::PlayerHurt{p.pos, amount, std::max<std::int64_t>(0, p.hp)});
    if (p.hp <= 0) {
        p.hp = 0;
        forceDeath();
    }
    return true;
}

}  // namespace qv
