// The Prism Warden: its state machine, attack pattern, rings, summons, phases and defeat.

#include "world/GameWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

#include "world/CombatRules.h"

namespace qv {

namespace {

// Runs the boss as a timed state machine. Each updateBoss call lowers the timers, lets the current
// state act and perhaps hand over, then moves the body, looks for a wall stop and last tests
// touch. Idle waits on a cooldown and asks nextBossAttack for the next entry in the phase's
// pattern; the attacks lead back to idle. Hits arrive from damageBoss, which calls updateBossPhase
// or defeatBoss, so a phase change can cut off an attack midway.
constexpr std::array<BossState, 4> kPhase1Pattern{BossState::burst, BossState::triplet, BossState::burst,
                                                  BossState::triplet};
constexpr std::array<BossState, 5> kPhase2Pattern{BossState::spiral, BossState::dashWindup, BossState::summon,
                                                  BossState::triplet, BossState::burst};
constexpr std::array<BossState, 5> kPhase3Pattern{BossState::slamWindup, BossState::doubleSpiral,
                                                  BossState::dashWindup, BossState::burst, BossState::summon};

// Indexed directly by phase, so entry 0 is only filler: phase 2 reads 88.
constexpr std::array<double, 4> kMoveSpeed{0, 70, 88, 112};



// A ring that grows from the boss's centre: the slam's shockwave or the phase change's pulse.
Hazard growingRing(std::int64_t id, HazardKind kind, Vec2 centre, double maxRadius, double life, bool hostile) {
    Hazard ring;
    ring.id = id;
    ring.kind = kind;
    ring.pos = centre;
    ring.radius = 0;
    ring.maxRadius = maxRadius;
    ring.life = life;
    ring.maxLife = life;
    ring.damagePerSecond = 0;
    ring.hostile = hostile;
    ring.tickTimer = 0;
    ring.hitPlayer = false;
    ring.alive = true;
    return ring;
}

// Idle runs on attackCooldown, not stateTimer. The old stateTimer simply keeps falling until
// nextBossAttack sets it again.
void enterBossIdle(Boss& b, double cooldown) {
    b.state = BossState::idle;
    b.attackCooldown = cooldown;
}

}  // namespace

void GameWorld::updateBoss(double dt) {
    if (!boss || !boss->alive) return;
    Boss& b = *boss;

    b.invuln = std::max(0.0, b.invuln - dt);
    b.hitFlash = std::max(0.0, b.hitFlash - dt);
    b.stateTimer -= dt;

    // Measured before the move and used for steering and aim; the touch test at the end takes a
    // new gap from the moved position.
    const Vec2 toPlayer = player.pos - b.pos;
    const double distance = toPlayer.length();
    const Vec2 dir = toPlayer.normalized();
    const bool lastPhase = b.phase >= 3;
    const double speed = kMoveSpeed[std::clamp<std::int64_t>(b.phase, 1, 3)];
    // The direction to the player turned by a quarter, so moving along it circles the player;
    // strafeSign picks which way round.
    const Vec2 side{-dir.y, dir.x};
    Vec2 desired{0, 0};

    // The velocity rule looks at the state that acted in this step, not the one it hands on:
    // a dash keeps its speed through its last step and only starts on the step after the windup.
    const BossState acting = b.state;
    // Fixed before the switch, so a state entered during this step cannot also end in it. A 0.35 s
    // burst windup lasts about 21 steps.
    const bool ends = b.stateTimer <= 0;
    switch (acting) {
    case BossState::intro:
        // The intro waits on the world's bossIntroTimer instead of the boss's own stateTimer.
        if (bossIntroTimer <= 0) enterBossIdle(b, 0.8);
        break;
    case BossState::idle: {
        b.attackCooldown -= dt;
        const double approach = lastPhase ? 210 : 250;
        const double backOff = lastPhase ? 130 : 170;
        // Three distance bands. In phase 1, at 300 the boss closes in at 70, at 150 it backs off
        // at 49 (0.7 of 70), and at 200 it circles at 56 (0.8 of 70).
        if (distance > approach) {
            desired = speed * dir;
        } else if (distance < backOff) {
            desired = -dir * 0.7 * speed;
        } else {
            desired = side * (speed * b.strafeSign * 0.8);
        }
        if (b.attackCooldown <= 0) nextBossAttack(b);
        break;
    }
    case BossState::burst:
        if (ends) {
            bossRing(b, lastPhase ? 22 : 16, 200, b.spiralAngle);
            // Turns the start of the next ring, so its shots do not follow the same lines. The
            // spirals share this angle and carry on from it.
            b.spiralAngle += 0.2;
            enterBossIdle(b, b.phase == 1 ? 1.4 : 1.0);
        }
        break;
    case BossState::triplet:
        desired = side * (speed * b.strafeSign * 0.5);
        if (ends) {
            // The direction is taken afresh at each volley, so all three volleys follow a moving
            // player. burstsLeft goes 3, 2, 1, 0 with 0.32 s between volleys, and only the last
            // returns to idle.
            for (double turn : {-0.16, 0.0, 0.16}) {
                spawnHostileOrb(ProjectileKind::bossOrb, b.pos, dir.rotated(turn), 260);
            }
            events.push_back(event::EnemyShot{b.pos, true});
            b.burstsLeft -= 1;
            if (b.burstsLeft > 0) {
                b.stateTimer = 0.32;
            } else {
                enterBossIdle(b, 1.1);
            }
        }
        break;
    case BossState::spiral:
    case BossState::doubleSpiral:
        // nextBossAttack sets emitTimer to 0, so the first shot leaves on the state's first step.
        // After that 0.09 s takes six steps of 1/60 s to run out, and 0.075 s takes five.
        b.emitTimer -= dt;
        if (b.emitTimer <= 0) {
            // Setting rather than adding keeps emissions on whole steps.
            b.emitTimer = lastPhase ? 0.075 : 0.09;
            const int arms = acting == BossState::doubleSpiral ? 2 : 1;
            for (int i = 0; i < arms; ++i) {
                // A second arm fires half a turn away from the first.
                const double angle = b.spiralAngle + i * std::numbers::pi;
                spawnHostileOrb(ProjectileKind::bossOrb, b.pos, Vec2(std::cos(angle), std::sin(angle)), 185);
            }
            b.spiralAngle += 0.33;
        }
        if (ends) enterBossIdle(b, 1.2);
        break;
    case BossState::dashWindup:
        // The aim follows the player until 0.2 s remain, then stays fixed through the rest of the
        // windup and the whole dash.
        if (b.stateTimer > 0.2) b.dashDir = dir;
        if (ends) {
            b.state = BossState::dashing;
            // At 540 points per second, 0.85 s carries an unhindered dash about 459 points.
            b.stateTimer = 0.85;
            events.push_back(event::BossDash{b.pos});
        }
        break;
    case BossState::dashing:
        if (ends) enterBossIdle(b, 0.9);
        break;
    case BossState::stunned:
        if (ends) enterBossIdle(b, 0.6);
        break;
    case BossState::summon:
        if (ends) {
            summonMinions(b);
            enterBossIdle(b, 1.0);
        }
        break;
    case BossState::slamWindup:
        if (ends) {
            hazards.push_back(growingRing(newEntityID(), HazardKind::shockwave, b.pos, 620, 2.2, true));
            events.push_back(event::BossSlam{b.pos});
            bossRing(b, 12, 160, 0.13);
            enterBossIdle(b, 1.2);
        }
        break;
    case BossState::phaseShift:
        if (ends) enterBossIdle(b, 0.6);
        break;
    }

    if (acting == BossState::dashing) {
        const double dashSpeed = lastPhase ? 600 : 540;
        b.vel = dashSpeed * b.dashDir;
    } else {
        // The boss's own rule has no 1e-9 guard, but a gap that short is always within its cap.
        b.vel = combat::accelerateToward(b.vel, desired, combat::kBossAccelerationCap * dt);
    }

    const Vec2 start = b.pos;
    const Vec2 displacement = (b.vel + b.knockback) * dt;
    // Planned and real travel are compared below to detect a wall. Both include knockback, so a
    // push alone does not look like a collision.
    const double planned = displacement.length();
    b.pos = moveCircle(b.pos, combat::kBossRadius, displacement, SolidRule::fighter);
    const double moved = (b.pos - start).length();

    // Removes about 13% of the knockback per 1/60 s step; the floor at 0 keeps a long dt from
    // reversing it.
    b.knockback *= std::max(0.0, 1 - 8 * dt);

    // A dash step at 540 plans 9 points, so moving under 4.5 counts as a crash while sliding
    // further along a wall does not. This reads the state after the hand-over, so a dash that has
    // just run out cannot stun.
    if (b.state == BossState::dashing && planned > 1 && moved < planned * 0.5) {
        b.state = BossState::stunned;
        b.stateTimer = 0.7;
        events.push_back(event::ChargerImpact{b.pos});
        if (b.phase >= 2) bossRing(b, 10, 170, 0);
    }

    if (b.state != BossState::intro && b.state != BossState::phaseShift) {
        const Vec2 gap = b.pos - player.pos;
        // Squared form of a distance below 60. The touch is tried again on each step of contact;
        // damagePlayer's invulnerability timers space out the actual hits.
        if (gap.lengthSquared() < 3600) damagePlayer(2, b.pos);
    }
}

// Starts the next attack of the current phase. patternIndex only counts up and is wrapped on
// reading: in phase 1, index 4 gives 4 % 4 = 0, the first burst again. A phase change resets it to
// 0.
void GameWorld::nextBossAttack(Boss& b) {
    std::span<const BossState> pattern = kPhase3Pattern;
    if (b.phase == 1) {
        pattern = kPhase1Pattern;
    } else if (b.phase == 2) {
        pattern = kPhase2Pattern;
    }
    const BossState next = pattern[static_cast<std::size_t>(b.patternIndex) % pattern.size()];
    b.state = next;
    b.patternIndex += 1;
    // Drawn for every attack, including those that never strafe, so each call uses exactly one
    // draw. The sign also serves the idle that follows.
    b.strafeSign = rng.nextInt(100) < 50 ? 1.0 : -1.0;

    switch (next) {
    case BossState::burst:
        b.stateTimer = 0.35;
        break;
    case BossState::triplet:
        b.stateTimer = 0.3;
        b.burstsLeft = 3;
        break;
    case BossState::spiral:
    case BossState::doubleSpiral:
        b.stateTimer = 2.4;
        b.emitTimer = 0;
        break;
    case BossState::dashWindup:
        b.stateTimer = b.phase >= 3 ? 0.55 : 0.7;
        b.dashDir = (player.pos - b.pos).normalized();
        break;
    case BossState::summon:
        b.stateTimer = 0.6;
        events.push_back(event::BossSummon{b.pos});
        break;
    case BossState::slamWindup:
        b.stateTimer = 0.85;
        break;
    default:
        break;
    }
}

// Spreads the shots evenly over a full circle: 12 shots lie 30 degrees apart, beginning at
// startAngle. The whole ring reports a single shot event.
void GameWorld::bossRing(Boss& b, std::int64_t count, double speed, double startAngle) {
    for (std::int64_t c = 0; c < count; ++c) {
        const double angle = (static_cast<double>(2 * c) * std::numbers::pi) / static_cast<double>(count) + startAngle;
        spawnHostileOrb(ProjectileKind::bossOrb, b.pos, Vec2(std::cos(angle), std::sin(angle)), speed);
    }
    events.push_back(event::EnemyShot{b.pos, true});
}

void GameWorld::summonMinions(Boss& b) {
    std::int64_t live = 0;
    for (const Enemy& e : enemies) {
        if (e.alive && e.isMinion) live += 1;
    }
    // At most four minions live at once. In phase 3 with two alive, min(4 - 2, 3) gives two more;
    // with four alive the function returns before any random draw.
    const std::int64_t wanted = std::min<std::int64_t>(4 - live, b.phase >= 3 ? 3 : 2);
    if (wanted < 1) return;

    const Room& room = currentRoom();
    for (std::int64_t m = 0; m < wanted; ++m) {
        const double angle = 2 * std::numbers::pi * rng.nextDouble();
        Vec2 candidate = b.pos + 110 * Vec2(std::cos(angle), std::sin(angle));
        // Keeps the random point, 110 from the boss, within the room before it is matched to a
        // floor cell.
        candidate.x = std::clamp(candidate.x, 76.0, 884.0);
        candidate.y = std::clamp(candidate.y, 76.0, 500.0);

        const TileCoord cell = cellOf(candidate);
        Vec2 spot = candidate;
        std::int64_t best = -1;
        // Finds the floor cell nearest the candidate by squared cell distance. The strict
        // comparison lets the first cell in row order win a tie; with no floor cell at all, the
        // clamped point itself is used.
        for (int y = 1; y <= 7; ++y) {
            for (int x = 1; x <= 13; ++x) {
                if (room.tileAt(x, y) != kTileFloor) continue;
                const std::int64_t dx = x - cell.x;
                const std::int64_t dy = y - cell.y;
                const std::int64_t score = dx * dx + dy * dy;
                if (best < 0 || score < best) {
                    best = score;
                    spot = cellCentre(x, y);
                }
            }
        }

        Enemy minion;
        minion.id = newEntityID();
        minion.kind = EnemyKind::chaser;
        minion.elite = false;
        minion.isMinion = true;
        minion.pos = spot;
        minion.radius = 16;
        minion.hp = 4.96;
        minion.maxHP = 4.96;
        minion.speed = 128;
        // updateEnemies only counts this down at first, so the minion neither moves nor touches
        // the player until it has run out.
        minion.spawnTimer = 0.6;
        minion.attackCooldown = 1.5;
        // Second draw for this minion, after the angle; swapping the two would change every later
        // random result.
        minion.animSeed = rng.nextDouble();
        enemies.push_back(minion);
        events.push_back(event::EnemySpawning{spot, false});
    }
}

void GameWorld::updateBossPhase() {
    if (!boss || !boss->alive) return;
    Boss& b = *boss;
    // Share of 170 hit points. At 112 it is about 0.659, so phase 2 is due; at 56 it is about
    // 0.329, so phase 3 is due.
    const double f = b.hp / 170;
    const std::int64_t due = f > 0.66 ? 1 : (f > 0.33 ? 2 : 3);
    // Phases never go back, and one heavy hit may jump from phase 1 straight to 3.
    if (b.phase >= due) return;

    b.phase = due;
    b.state = BossState::phaseShift;
    b.stateTimer = 1.4;
    // Matches the length of the phaseShift state set just above.
    b.invuln = 1.4;
    b.patternIndex = 0;
    stats.bossPhaseReached = std::max(stats.bossPhaseReached, b.phase);

    // Clears hostile shots from the room, enemies' orbs included; the player's own shots fly on.
    for (Projectile& p : projectiles) {
        if (p.hostile) p.alive = false;
    }

    hazards.push_back(growingRing(newEntityID(), HazardKind::pulse, b.pos, 360, 0.7, false));

    player.knockback += 300 * (player.pos - b.pos).normalized();
    events.push_back(event::BossPhase{b.phase, b.pos});
}

void GameWorld::defeatBoss() {
    // The alive test lets the defeat, its statistics and its events happen only once.
    if (!boss || !boss->alive) return;
    Boss& b = *boss;
    b.alive = false;
    b.hp = 0;
    stats.bossDefeated = true;
    stats.bossPhaseReached = std::max(stats.bossPhaseReached, b.phase);

    // The minions fall with their master; they are no kills of the player's.
    for (Enemy& e : enemies) {
        if (!e.alive) continue;
        // Flagged here rather than through enemyDied, which would also count a kill and spawn
        // drops.
        e.alive = false;
        events.push_back(event::EnemyKilled{e.pos, e.kind, false});
    }
    for (Projectile& p : projectiles) {
        if (p.hostile) p.alive = false;
    }

    combatLocked = false;
    roomStates[roomIndex].cleared = true;
    stats.roomsCleared += 1;
    // Keeps each room index in the list at most once.
    if (std::find(stats.clearedRooms.begin(), stats.clearedRooms.end(), roomIndex) == stats.clearedRooms.end()) {
        stats.clearedRooms.push_back(roomIndex);
    }
    events.push_back(event::BossDefeated{b.pos});

    // Even after the player's death: a shot still in flight that fells the boss wins the run.
    outcome = RunOutcome::victory;
    outcomeTime = 0;
}

}  // namespace qv
