/*
 * Puts shots, blasts and hazards into a GameWorld and advances them with updateProjectiles or
 * updateHazards, mostly for a single step, to pin down who is hurt, what is spent and which events
 * appear. Thrown weapons show the longer path: updatePlayer launches the shot, updateProjectiles
 * carries it to its target and sets off the explosion or leaves a cloud, and updateHazards then
 * lets the cloud bite. Projectiles that die stay in their vector with alive false during these
 * updates, so the saved indices remain good. One test runs the full step to show what still acts
 * once the run is decided.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "CombatFixture.h"
#include "world/CombatRules.h"

namespace qv {
namespace {

using arena::countOf;
using arena::eventsOf;

// Damage is cut down to whole half-hearts but costs at least one, so 1.5 and 0.4 both take 1. The
// two kinds of protection differ: invuln after a hit uses up the shot without harm, while dodge
// iframes let it fly on, still able to hit later.
TEST(Projectiles, HostileShotsCostWholeHalfHearts) {
    struct Case {
        const char* name;
        double damage;
        double invuln;
        double iframes;
        std::int64_t hpAfter;
        bool spent;
    };
    const Case cases[] = {
        {"1.5 costs one", 1.5, 0, 0, 5, true},
        {"0.4 costs one", 0.4, 0, 0, 5, true},
        {"2 costs two", 2, 0, 0, 4, true},
        {"after a hit: spent without damage", 1, 0.5, 0, 6, true},
        {"dodging: flies on through", 1, 0, 0.2, 6, false},
    };
    for (const auto& c : cases) {
        GameWorld w = arena::world(PlayerClass::archer);
        w.player.invuln = c.invuln;
        w.player.iframes = c.iframes;
        const std::size_t orb = arena::placeOrb(w, w.player.pos + Vec2{20, 0}, {-60, 0}, c.damage);
        w.updateProjectiles(kStepDt);
        EXPECT_EQ(w.player.hp, c.hpAfter) << c.name;
        EXPECT_EQ(w.projectiles[orb].alive, !c.spent) << c.name;
    }
}

// One step at 600 covers 10 points, so the shot at x 890 reaches 900, past the door's edge at 896,
// and the one at y 70 reaches 60, below the wall face at 64. An open door stops shots although a
// player can walk through it. A life of 0.01 s is shorter than a step and ends without an event.
TEST(Projectiles, StraightShotsStopAtSolidCellsAndExpireQuietly) {
    struct Case {
        const char* name;
        Vec2 pos;
        Vec2 vel;
        double life;
        bool blocked;
        bool alive;
    };
    const Case cases[] = {
        {"into the open east door", {890, 288}, {600, 0}, 1, true, false},
        {"into a wall", {100, 70}, {0, -600}, 1, true, false},
        {"life runs out", {480, 288}, {0, 100}, 0.01, false, false},
        {"free flight", {480, 288}, {0, 100}, 1, false, true},
    };
    for (const auto& c : cases) {
        for (bool hostile : {true, false}) {
            GameWorld w = arena::world(PlayerClass::archer);
            // Two rows fly from the player's starting place at {480, 288}. Moving the player away
            // keeps the hostile shots from ending on the player instead.
            w.player.pos = {200, 450};
            const std::size_t orb = arena::placeOrb(w, c.pos, c.vel);
            w.projectiles[orb].hostile = hostile;
            w.projectiles[orb].life = c.life;
            w.updateProjectiles(kStepDt);
            EXPECT_EQ(w.projectiles[orb].alive, c.alive) << c.name;
            const auto blocked = eventsOf<event::ProjectileBlocked>(w);
            ASSERT_EQ(blocked.size(), c.blocked ? 1u : 0u) << c.name;
            if (c.blocked) { EXPECT_EQ(blocked[0].hostile, hostile) << c.name; }
        }
    }
}

// A pierce of 1 means one enemy passed through and a second one that stops the arrow, so the third
// keeps its full 100. The first two are both the earliest placed and the nearest to the arrow.
TEST(Projectiles, PiercingArrowHitsEachEnemyOnce) {
    GameWorld w = arena::world(PlayerClass::archer);
    const std::size_t a = arena::placeEnemy(w, {300, 200}, {.hp = 100});
    const std::size_t b = arena::placeEnemy(w, {310, 205}, {.hp = 100});
    const std::size_t c = arena::placeEnemy(w, {318, 198}, {.hp = 100});
    w.player.pos = {100, 200};
    w.player.pierce = 1;
    w.spawnArrow(w.player.pierce, {1, 0}, 2);
    // Park the arrow where it overlaps all three enemies.
    w.projectiles[0].pos = {300, 200};
    // The speed is almost zero so that the arrow stays put, but not quite: the velocity still
    // gives a direction, and the knockback of 170 follows it.
    w.projectiles[0].vel = {0.001, 0};
    w.updateProjectiles(kStepDt);
    EXPECT_FALSE(w.projectiles[0].alive);
    EXPECT_EQ(w.enemies[a].hp, 98);
    EXPECT_EQ(w.enemies[b].hp, 98);
    EXPECT_EQ(w.enemies[c].hp, 100);
    EXPECT_DOUBLE_EQ(w.enemies[a].knockback.x, 170);

    // A shot with pierce left does not hit the same enemy again on the next step.
    GameWorld w2 = arena::world(PlayerClass::archer);
    const std::size_t only = arena::placeEnemy(w2, {300, 200}, {.hp = 100});
    w2.player.pos = {100, 200};
    w2.spawnArrow(3, {1, 0}, 2);
    w2.projectiles[0].pos = {300, 200};
    w2.projectiles[0].vel = {0.001, 0};
    // Five steps in contact cost one pierce and one hit, from 3 to 2 and from 100 to 98. Without
    // the memory of whom it has struck, the arrow would hurt the enemy again each step and use
    // itself up.
    for (int i = 0; i < 5; ++i) w2.updateProjectiles(kStepDt);
    EXPECT_EQ(w2.enemies[only].hp, 98);
    EXPECT_TRUE(w2.projectiles[0].alive);
    EXPECT_EQ(w2.projectiles[0].pierce, 2);
}

// A boss that refuses damage still stops the arrow: it is spent, and a ProjectileBlocked event
// with hostile false is raised in place of the damage. The boss is entered in hitIDs under its own
// constant whether or not the hit counted.
TEST(Projectiles, ArrowsAgainstTheBoss) {
    struct Case {
        const char* name;
        BossState state;
        double invuln;
        double hpAfter;
        std::size_t blocked;
    };
    const Case cases[] = {
        {"hit", BossState::idle, 0, 168, 0},
        {"introduction", BossState::intro, 0, 170, 1},
        {"phase shift", BossState::phaseShift, 0, 170, 1},
        {"invulnerable", BossState::idle, 1, 170, 1},
    };
    for (const auto& c : cases) {
        GameWorld w = arena::world(PlayerClass::archer);
        arena::placeBoss(w, {480, 400});
        w.boss->state = c.state;
        w.boss->invuln = c.invuln;
        w.spawnArrow(0, {0, 1}, 2);
        // One step at the arrow's 660 covers 11 points, which brings it to y 351, within touching
        // distance of the boss at 400.
        w.projectiles[0].pos = {480, 340};
        w.updateProjectiles(kStepDt);
        EXPECT_FALSE(w.projectiles[0].alive) << c.name;
        EXPECT_EQ(w.boss->hp, c.hpAfter) << c.name;
        const auto blocked = eventsOf<event::ProjectileBlocked>(w);
        ASSERT_EQ(blocked.size(), c.blocked) << c.name;
        if (c.blocked) { EXPECT_FALSE(blocked[0].hostile) << c.name; }
        EXPECT_EQ(w.projectiles[0].hitIDs, (std::vector<std::int64_t>{kBossHitID})) << c.name;
    }
}

// A caught orb changes sides in place: it keeps its slot but becomes a friendly shot with damage 2
// raised to 3, a new life of 1.6 s and an empty hit list. It heads for the nearer of enemy and
// boss, or straight back if there is neither. The speed is not a fixed multiple of the old one:
// 300 becomes 480, while 200 becomes 440.
TEST(Projectiles, ShieldReflection) {
    struct Case {
        const char* name;
        std::optional<Vec2> enemy;
        std::optional<Vec2> bossPos;
        Vec2 orbVel;
        Vec2 expectedTarget;  // where the reflected shot heads (or its own reverse)
        double speed;
    };
    const Vec2 player{480, 288};
    const Vec2 orb = player + Vec2{20, 0};
    const Case cases[] = {
        {"toward the nearest enemy", Vec2{480, 450}, Vec2{480, 100}, {-300, 0}, {480, 450}, 480},
        {"the boss when strictly nearer", Vec2{800, 450}, Vec2{300, 300}, {-300, 0}, {300, 300}, 480},
        {"the boss alone", std::nullopt, Vec2{300, 300}, {-300, 0}, {300, 300}, 480},
        {"back along its path", std::nullopt, std::nullopt, {-200, 0}, orb + Vec2{200, 0}, 440},
    };
    for (const auto& c : cases) {
        GameWorld w = arena::world(PlayerClass::knight);
        w.player.isShielding = true;
        w.player.aim = {1, 0};
        if (c.enemy) arena::placeEnemy(w, *c.enemy);
        if (c.bossPos) arena::placeBoss(w, *c.bossPos);
        // The orb starts one step's travel short of the contact point, so after moving it stands
        // exactly 20 in front of the player. For a velocity of -300 that means starting 5 points
        // further out.
        const std::size_t i = arena::placeOrb(w, orb - c.orbVel * kStepDt, c.orbVel, 2);
        // A made-up id is entered first, so that the empty list checked below proves a clearing
        // and not merely a list that was never filled.
        w.projectiles[i].hitIDs = {99};
        w.updateProjectiles(kStepDt);
        const Projectile& p = w.projectiles[i];
        EXPECT_EQ(w.player.hp, 6) << c.name;
        ASSERT_EQ(countOf<event::ProjectileReflected>(w), 1u) << c.name;
        EXPECT_TRUE(p.alive) << c.name;
        EXPECT_FALSE(p.hostile) << c.name;
        EXPECT_EQ(p.kind, ProjectileKind::reflected) << c.name;
        EXPECT_EQ(p.damage, 3) << c.name;
        EXPECT_EQ(p.life, 1.6) << c.name;
        EXPECT_TRUE(p.hitIDs.empty()) << c.name;
        EXPECT_NEAR(p.vel.length(), c.speed, 1e-9) << c.name;
        // The wanted direction is taken from where the shot is now, so the check holds even if it
        // has already moved along its new course.
        const Vec2 want = (c.expectedTarget - p.pos).normalized();
        EXPECT_NEAR(p.vel.normalized().x, want.x, 1e-12) << c.name;
        EXPECT_NEAR(p.vel.normalized().y, want.y, 1e-12) << c.name;
    }

    // A shot from behind the shield hits.
    GameWorld w = arena::world(PlayerClass::knight);
    w.player.isShielding = true;
    w.player.aim = {1, 0};
    // The aim points east and the orb comes from the west, so the raised shield does not cover it
    // and one half-heart is lost.
    arena::placeOrb(w, w.player.pos + Vec2{-20, 0}, {300, 0}, 1);
    w.updateProjectiles(kStepDt);
    EXPECT_EQ(w.player.hp, 5);
    EXPECT_EQ(countOf<event::ProjectileReflected>(w), 0u);
}

// The reflected state is set by hand, damage included, to look at the hit alone. The push is 300,
// against 170 from an arrow.
TEST(Projectiles, ReflectedShotsHitEnemiesHarder) {
    GameWorld w = arena::world(PlayerClass::knight);
    const std::size_t e = arena::placeEnemy(w, {300, 300}, {.hp = 100});
    const std::size_t i = arena::placeOrb(w, {300, 300}, {1, 0}, 2);
    w.projectiles[i].kind = ProjectileKind::reflected;
    w.projectiles[i].hostile = false;
    w.projectiles[i].damage = 3;
    w.updateProjectiles(kStepDt);
    EXPECT_EQ(w.enemies[e].hp, 97);
    EXPECT_DOUBLE_EQ(w.enemies[e].knockback.x, 300);
}

// Damage falls in a straight line from 5 at the centre to 3 at the blast radius: at 37 of 74 it is
// 5 * (1 - 0.4 * 0.5) = 4. Beyond the radius an enemy is still hit while its own body reaches in,
// up to 74 + 16 = 90, and the share stays at the edge value. So 85 costs 3 and 95 nothing.
TEST(Projectiles, BlastFalloff) {
    struct Case {
        const char* name;
        Vec2 offset;
        double radius;
        double damageTaken;
    };
    const Case cases[] = {
        {"at the centre", {0, 0}, 16, 5},
        {"half way", {37, 0}, 16, 4},
        {"at the radius", {74, 0}, 16, 3},
        {"beyond, touching by its radius", {85, 0}, 16, 3},
        {"out of reach", {95, 0}, 16, 0},
    };
    const Vec2 centre{480, 300};
    for (const auto& c : cases) {
        GameWorld w = arena::world(PlayerClass::alchemist);
        const std::size_t e = arena::placeEnemy(w, centre + c.offset, {.hp = 100, .radius = c.radius});
        w.explode(centre, 74, 5);
        EXPECT_DOUBLE_EQ(100 - w.enemies[e].hp, c.damageTaken) << c.name;
        // The push is 420 at any distance and does not fade like the damage. At the exact centre
        // there is no direction away from the blast, so that row is left out.
        if (c.damageTaken > 0 && c.offset.x > 0) { EXPECT_DOUBLE_EQ(w.enemies[e].knockback.x, 420) << c.name; }
        ASSERT_EQ(countOf<event::Explosion>(w), 1u);
        EXPECT_EQ(eventsOf<event::Explosion>(w)[0].radius, 74);
    }
}

// The boss stands 119 from the centre, yet loses the full 5, where an ordinary enemy at the edge
// would lose 3. Among shots, only hostile ones inside the radius are removed: the orb at 50 goes,
// the one at 80 stays, and the player's own arrow survives at the very centre.
TEST(Projectiles, BlastHitsTheBossInFullAndClearsHostileShots) {
    const Vec2 centre{480, 300};
    GameWorld w = arena::world(PlayerClass::alchemist);
    arena::placeBoss(w, centre + Vec2{74 + 45, 0});
    const std::size_t near = arena::placeOrb(w, centre + Vec2{50, 0}, {0, 0});
    const std::size_t far = arena::placeOrb(w, centre + Vec2{80, 0}, {0, 0});
    w.spawnArrow(0, {1, 0}, 2);
    const std::size_t own = w.projectiles.size() - 1;
    w.projectiles[own].pos = centre;
    w.explode(centre, 74, 5);
    EXPECT_EQ(w.boss->hp, 165);
    EXPECT_FALSE(w.projectiles[near].alive);
    EXPECT_TRUE(w.projectiles[far].alive);
    EXPECT_TRUE(w.projectiles[own].alive);
    // No event for the destroyed shots.
    EXPECT_EQ(countOf<event::ProjectileBlocked>(w), 0u);
}

// The default throw goes 200 ahead, from x 480 to 680, exactly where the enemy stands, so the
// blast deals its full 5.
TEST(Projectiles, LobbedShotsLandOnceAtTheirTarget) {
    GameWorld w = arena::world(PlayerClass::alchemist);
    const std::size_t e = arena::placeEnemy(w, {680, 288}, {.hp = 100});
    InputIntent in;
    in.attack = true;
    w.updatePlayer(in, kStepDt);
    w.events.clear();
    int steps = 0;
    while (w.projectiles[0].alive && steps < 100) {
        w.updateProjectiles(kStepDt);
        ++steps;
        // A lobbed shot meets nothing in flight.
        if (w.projectiles[0].alive) { EXPECT_EQ(w.enemies[e].hp, 100); }
    }
    EXPECT_EQ(steps, 26);  // 0.42 s, counted in floating sixtieths
    // The bomb is placed on its target at landing. Twenty-six steps of about 7.9 points would
    // otherwise carry it some 6 points too far.
    EXPECT_EQ(w.projectiles[0].pos, (Vec2{680, 288}));
    EXPECT_EQ(countOf<event::Explosion>(w), 1u);
    EXPECT_EQ(w.enemies[e].hp, 95);
}

// A cloud reaches an enemy when half the enemy's radius touches it, here at 94 from the centre:
// the enemy at 93 is bitten, the one at 95 is not. Each bite is a quarter second of the 3.6 damage
// a second, which is 0.9 and shows as 9. The slow it leaves lasts 0.35 s, longer than the gap
// between bites, so it does not lapse while the enemy stays inside.
TEST(Projectiles, FlaskCloudTicks) {
    GameWorld w = arena::world(PlayerClass::alchemist);
    // The flask lands 170 points ahead; an enemy of radius 16 is reached within 86 + 8.
    const std::size_t inside = arena::placeEnemy(w, {650 + 86 + 7, 288}, {.hp = 100});
    const std::size_t outside = arena::placeEnemy(w, {650, 288 + 86 + 9}, {.hp = 100});
    InputIntent in;
    in.special = true;
    w.updatePlayer(in, kStepDt);
    while (w.projectiles[0].alive) w.updateProjectiles(kStepDt);
    ASSERT_EQ(w.hazards.size(), 1u);
    const Hazard& cloud = w.hazards[0];
    EXPECT_EQ(cloud.kind, HazardKind::poison);
    EXPECT_EQ(cloud.pos, (Vec2{650, 288}));
    EXPECT_EQ(cloud.radius, 86);
    EXPECT_EQ(cloud.life, 4);
    ASSERT_EQ(countOf<event::PoisonCloud>(w), 1u);
    EXPECT_EQ(eventsOf<event::PoisonCloud>(w)[0].radius, 86);

    w.events.clear();
    const SeededRandom before = w.rng;
    w.updateHazards(kStepDt);  // the first tick comes on the first update
    EXPECT_DOUBLE_EQ(w.enemies[inside].hp, 100 - 3.6 * 0.25);
    EXPECT_EQ(w.enemies[inside].slowTimer, 0.35);
    EXPECT_EQ(w.enemies[outside].hp, 100);
    EXPECT_EQ(w.rng, before);  // poison never rolls for critical hits
    const auto hits = eventsOf<event::EnemyHit>(w);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].amount, 9);
    EXPECT_EQ(w.enemies[inside].knockback, (Vec2{0, 0}));

    int steps = 0;
    // The small margin absorbs the rounding from taking 0.9 off twice, which need not land exactly
    // on 98.2.
    while (w.enemies[inside].hp > 100 - 2 * 0.9 + 1e-9) {
        w.updateHazards(kStepDt);
        ++steps;
    }
    // Every 0.25 s: fifteen sixtieths taken off 0.25 leave a hair above zero, so the
    // next tick comes on the sixteenth step.
    EXPECT_EQ(steps, 16);

    // Once the run is decided the cloud stops biting.
    w.outcome = RunOutcome::death;
    const double hp = w.enemies[inside].hp;
    for (int i = 0; i < 60; ++i) w.updateHazards(kStepDt);
    EXPECT_EQ(w.enemies[inside].hp, hp);
    // A negative timer shows that a bite was due and was withheld. Without this check, the
    // unchanged health could also mean that no tick had come up yet.
    EXPECT_LT(w.hazards[0].tickTimer, 0);
}

// The boss stands 108 from the centre, 22 beyond the cloud's edge, and is still bitten. At 4
// damage a second one tick takes 4 * 0.25 = 1, so 170 becomes 169. The tick timer is left at its
// default, which makes the first update bite.
TEST(Projectiles, PoisonReachesTheBossWithinItsHalfRadius) {
    GameWorld w = arena::world(PlayerClass::alchemist);
    arena::placeBoss(w, {480 + 86 + 22, 300});
    Hazard cloud;
    cloud.id = w.newEntityID();
    cloud.kind = HazardKind::poison;
    cloud.pos = {480, 300};
    cloud.radius = cloud.maxRadius = 86;
    cloud.life = cloud.maxLife = 4;
    cloud.damagePerSecond = 4;
    w.hazards.push_back(cloud);
    w.updateHazards(kStepDt);
    EXPECT_EQ(w.boss->hp, 169);
}

// The ring's radius follows from its remaining life, and it hurts where the player's distance lies
// within 24.8 of the edge. At radius 5 a player at 25 is hit and one at 29.81 is not. A player who
// dodges is passed over without setting hitPlayer, so the ring is not used up.
TEST(Projectiles, ShockwaveHitsOnceInItsBand) {
    struct Case {
        const char* name;
        double playerDistance;
        double iframes;
        bool hurt;
    };
    // A ring of 300 over 1 s: after one step its radius is 5.
    const double r1 = (1 - (1 - kStepDt) / 1) * 300;
    const Case cases[] = {
        {"on the edge", r1 + 20, 0, true},
        {"just outside the band", r1 + 24.81, 0, false},
        {"dodging through", r1, 0.2, false},
    };
    for (const auto& c : cases) {
        GameWorld w = arena::world(PlayerClass::knight);
        Hazard ring;
        ring.id = w.newEntityID();
        ring.kind = HazardKind::shockwave;
        ring.pos = w.player.pos - Vec2{c.playerDistance, 0};
        ring.maxRadius = 300;
        ring.life = ring.maxLife = 1;
        ring.hostile = true;
        w.hazards.push_back(ring);
        w.player.iframes = c.iframes;
        w.updateHazards(kStepDt);
        EXPECT_DOUBLE_EQ(w.hazards[0].radius, r1) << c.name;
        EXPECT_EQ(w.player.hp, c.hurt ? 5 : 6) << c.name;
        EXPECT_EQ(w.hazards[0].hitPlayer, c.hurt) << c.name;
    }

    // Once caught, a ring never hurts again, even when the first hit was refused.
    GameWorld w = arena::world(PlayerClass::knight);
    Hazard ring;
    ring.kind = HazardKind::shockwave;
    ring.pos = w.player.pos;
    // The ring grows by only 1 a step, so after eleven updates its edge is at 11 and the player in
    // the middle is still inside the band. Once invuln is gone, hitPlayer alone prevents a second
    // hit.
    ring.maxRadius = 60;
    ring.life = ring.maxLife = 1;
    ring.hostile = true;
    w.hazards.push_back(ring);
    w.player.invuln = 0.1;
    w.updateHazards(kStepDt);
    EXPECT_TRUE(w.hazards[0].hitPlayer);
    w.player.invuln = 0;
    for (int i = 0; i < 10; ++i) w.updateHazards(kStepDt);
    EXPECT_EQ(w.player.hp, 6);
}

// The ring grows 10 a step toward a player 30 away, so its edge passes at the third update, during
// the dodge. At index 3 the radius is 40 and the player is 10 behind the edge, still well within
// the band, and is hurt because the earlier pass left hitPlayer unset.
TEST(Projectiles, ADodgedRingCanStillHitLater) {
    GameWorld w = arena::world(PlayerClass::knight);
    Hazard ring;
    ring.kind = HazardKind::shockwave;
    ring.pos = w.player.pos - Vec2{30, 0};
    ring.maxRadius = 600;
    ring.life = ring.maxLife = 1;
    ring.hostile = true;
    w.hazards.push_back(ring);
    w.player.iframes = 0.05;  // the edge passes over the dodging player first
    int hurtAt = -1;
    for (int i = 0; i < 10 && hurtAt < 0; ++i) {
        // Only updateHazards runs here, so the iframes have to be counted down by hand, and before
        // the ring is checked, for each step to see the current value.
        w.player.tickTimers(kStepDt);
        w.updateHazards(kStepDt);
        if (w.player.hp < 6) hurtAt = i;
    }
    EXPECT_EQ(hurtAt, 3);  // iframes run out after three steps; the band still covers the player
    EXPECT_TRUE(w.hazards[0].hitPlayer);
}

// Each threat is placed to take effect on the very next step: the cloud on one enemy, the ring and
// the orb on the player, the arrow just short of another enemy. Whatever stays unharmed is
// therefore spared by the decided outcome and not by distance.
TEST(Projectiles, AfterTheOutcomeShotsAndCloudsPlayOut) {
    GameWorld w = arena::world(PlayerClass::archer);
    const std::size_t poisoned = arena::placeEnemy(w, {300, 200}, {.hp = 100});
    const std::size_t shot = arena::placeEnemy(w, {700, 400}, {.hp = 100});
    Hazard cloud;
    cloud.id = w.newEntityID();
    cloud.kind = HazardKind::poison;
    cloud.pos = {300, 200};
    cloud.radius = cloud.maxRadius = 86;
    cloud.life = cloud.maxLife = 4;
    cloud.damagePerSecond = 3.6;
    w.hazards.push_back(cloud);
    Hazard ring;
    ring.id = w.newEntityID();
    ring.kind = HazardKind::shockwave;
    ring.pos = w.player.pos;
    ring.maxRadius = 60;
    ring.life = ring.maxLife = 1;
    ring.hostile = true;
    w.hazards.push_back(ring);
    arena::placeOrb(w, w.player.pos + Vec2{12, 0}, {-60, 0}, 1);
    w.spawnArrow(0, {1, 0}, 2);
    w.projectiles.back().pos = {700 - 20, 400};
    w.forceDeath();
    // Read after forceDeath, so that any change it makes to health is not mistaken for damage
    // during the step.
    const std::int64_t hp = w.player.hp;
    w.step(InputIntent{});
    EXPECT_EQ(w.player.hp, hp);                  // neither the orb nor the ring hurts
    EXPECT_EQ(w.enemies[poisoned].hp, 100);      // poison no longer bites
    EXPECT_EQ(w.enemies[shot].hp, 98);           // the player's arrow still lands
    EXPECT_EQ(w.hazards[1].radius, (1 - (1 - kStepDt) / 1) * 60);  // rings still grow
}

TEST(Projectiles, LiteralShockwaveBand) {
    // The band is the double just below 24.8, not 24.8 itself.
    EXPECT_EQ(combat::kShockwaveBand, std::nextafter(24.8, 0.0));
    EXPECT_LT(combat::kShockwaveBand, 24.8);
}

}  // namespace
}  // namespace qv
