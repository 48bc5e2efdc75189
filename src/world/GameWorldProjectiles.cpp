// Shots in flight, clouds and rings, pickups on the floor, the chest, and what a kill leaves.
//
// Hits call back into the shared combat operations, and those may append to the lists being
// walked (a boss hit adds a pulse ring, a kill adds pickups). So every walk goes by index over
// the count taken when it began and looks its entity up again after each such call.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "world/CombatRules.h"
#include "world/GameWorld.h"

namespace qv {

namespace {

// Linear search through the ids this shot has already struck. A piercing shot overlaps the same
// body for several steps, and without this record it would hurt that body again in each of them.
bool hasHit(const Projectile& shot, std::int64_t id) {
    return std::find(shot.hitIDs.begin(), shot.hitIDs.end(), id) != shot.hitIDs.end();
}

// A pickup flung from a point: the angle is drawn first, then the speed.
Pickup flungPickup(GameWorld& world, PickupKind kind, Vec2 position) {
    // Both draws come from the world's own generator, so a draw added, dropped or swapped here
    // shifts the random results that follow and a recorded run no longer replays the same. A speed
    // draw of 0.5 gives 90 + 65 = 155.
    const double angle = combat::kTwoPi * world.rng.nextDouble();
    const double speed = 90 + 130 * world.rng.nextDouble();
    Pickup pickup;
    pickup.id = world.newEntityID();
    pickup.kind = std::move(kind);
    pickup.pos = position;
    pickup.vel = Vec2{std::cos(angle), std::sin(angle)} * speed;
    pickup.age = 0;
    pickup.collected = false;
    return pickup;
}

}  // namespace

// Expects a unit vector in dir, since both the 16 unit head start and the velocity scale with its
// length. At speed 200 the 4.5 second life lets the orb cover about 900 units before it expires.
void GameWorld::spawnHostileOrb(ProjectileKind kind, Vec2 origin, Vec2 dir, double speed) {
    Projectile p;
    p.id = newEntityID();
    p.kind = kind;
    p.hostile = true;
    p.pos = origin + 16 * dir;
    p.vel = dir * speed;
    p.radius = kind == ProjectileKind::bossOrb ? 9 : 8;
    p.damage = 1;
    p.life = 4.5;
    p.pierce = 0;
    p.alive = true;
    projectiles.push_back(std::move(p));
}

// Moves each shot by one of two rules: bombs and flasks glide to a fixed target and act on
// landing, the rest fly by velocity and are tested against tiles and bodies. Spent shots are only
// marked dead here, never erased, so indexes held during the walk stay valid.
void GameWorld::updateProjectiles(double dt) {
    const std::size_t count = projectiles.size();
    for (std::size_t i = 0; i < count; ++i) {
        Projectile& shot = projectiles[i];
        if (!shot.alive) continue;

        if (shot.kind == ProjectileKind::bomb || shot.kind == ProjectileKind::flask) {
            shot.flightElapsed += dt;
            // Position is interpolated from start to target, so walls and bodies on the way are
            // ignored. With 0.3 of a 0.6 second flight gone, t is 0.5 and the shot is halfway; the
            // cap at 1 keeps a late step from overshooting.
            double t = shot.flightElapsed / shot.flightTime;
            if (t <= 0) t = 0;
            t = std::min(t, 1.0);
            shot.pos = shot.start + (shot.target - shot.start) * t;
            if (shot.flightElapsed >= shot.flightTime) {
                // Mark the shot dead and copy its values before acting: the blast may append to
                // the projectile list, and a reallocation would leave the reference dangling.
                shot.alive = false;
                const Vec2 target = shot.target;
                const double blastRadius = shot.blastRadius;
                const double damage = shot.damage;
                if (shot.kind == ProjectileKind::bomb) {
                    explode(target, blastRadius, damage);
                } else {
                    Hazard cloud;
                    cloud.id = newEntityID();
                    cloud.kind = HazardKind::poison;
                    cloud.pos = target;
                    cloud.radius = blastRadius;
                    cloud.maxRadius = blastRadius;
                    cloud.life = 4;
                    cloud.maxLife = 4;
                    // A flask's damage is a rate per second here, unlike a bomb's, which is dealt
                    // at once. The zero tick timer below makes the cloud bite on its first update.
                    cloud.damagePerSecond = damage;
                    cloud.hostile = false;
                    cloud.tickTimer = 0;
                    cloud.hitPlayer = false;
                    cloud.alive = true;
                    hazards.push_back(cloud);
                    events.push_back(event::PoisonCloud{target, blastRadius});
                }
            }
            continue;
        }

        // Life runs out before the move, so a shot makes no last move and lands no last hit in the
        // step it expires.
        shot.life -= dt;
        if (shot.life <= 0) {
            shot.alive = false;
            continue;
        }
        shot.pos += shot.vel * dt;
        // Only the centre's cell counts, once a step; a door cell stops a shot even when open.
        const TileCoord cell = cellOf(shot.pos);
        // The room test comes first so that the door and tile lookups are not asked about a cell
        // outside the room.
        const bool open = isInsideRoom(cell.x, cell.y) && !doorAtCell(cell.x, cell.y) &&
                          currentRoom().tileAt(cell.x, cell.y) == kTileFloor;
        if (open) {
            if (shot.hostile) {
                projectileHitsPlayer(shot);
            } else {
                playerProjectileHits(shot);
            }
        } else {
            shot.alive = false;
            events.push_back(event::ProjectileBlocked{shot.pos, shot.hostile});
        }
    }
}

// Settles a hostile shot against the player in a fixed order: a miss, then the shield, then
// invulnerability, then damage. Because the shield is tested first, a shielding player reflects a
// shot even while iframes are running.
void GameWorld::projectileHitsPlayer(Projectile& shot) {
    if (outcome) return;
    const Vec2 d = shot.pos - player.pos;
    const double reach = shot.radius + combat::kPlayerShotRadius;
    if (!(d.lengthSquared() < reach * reach)) return;

    // What counts is where the shot stands as seen from the player, not the way it is flying. The
    // absolute value opens the window equally to both sides of the aim.
    if (player.isShielding && std::fabs(combat::angleFromAim(d, player.aim)) < combat::kShieldWindow) {
        // Back toward the nearest fighter, measured from the player; the boss only wins when
        // strictly nearer than every enemy.
        std::optional<Vec2> target;
        // This start value is never compared: while no target is set, the first test already
        // accepts the candidate.
        double best = 0;
        for (const Enemy& e : enemies) {
            if (!e.alive || e.spawnTimer > 0) continue;
            const double d2 = (e.pos - player.pos).lengthSquared();
            if (!target || d2 < best) {
                target = e.pos;
                best = d2;
            }
        }
        if (boss && boss->alive) {
            const double d2 = (boss->pos - player.pos).lengthSquared();
            if (!target || d2 < best) target = boss->pos;
        }
        // The target is chosen by distance from the player, but the new course starts at the shot.
        // With nobody to aim at, the shot goes back the way it came.
        const Vec2 dir = target ? (*target - shot.pos).normalized() : (-shot.vel).normalized();
        shot.kind = ProjectileKind::reflected;
        shot.hostile = false;
        // Reflection speeds a shot up by 1.6 with a floor of 440: one arriving at 200 would reach
        // 320 and is raised to 440, one arriving at 300 leaves at 480.
        shot.vel = dir * std::max(1.6 * shot.vel.length(), 440.0);
        shot.damage = 3;
        shot.life = 1.6;
        // The shot now counts as the player's and starts with a clean hit list. It is first tested
        // against enemies in the next update, since this step's test was the one against the
        // player.
        shot.hitIDs.clear();
        events.push_back(event::ProjectileReflected{shot.pos});
        return;
    }

    // A dodging player lets the shot fly on through.
    if (player.iframes > 0) return;
    // Turning the reference into an index works only for an element of the projectiles list. The
    // index still finds the shot if damagePlayer makes the list grow, and the shot is then spent
    // whatever that call decided.
    const std::size_t index = static_cast<std::size_t>(&shot - projectiles.data());
    const Vec2 from = shot.pos;
    damagePlayer(combat::shotHalfHearts(shot.damage), from);
    projectiles[index].alive = false;
}

// Tests one shot against the enemies in list order and then the boss. Pierce counts the further
// bodies a shot may pass through: with pierce 2 it strikes three, the third finding 0 left and
// ending it. Several overlapping bodies can be struck in the same step. The reference must point
// into projectiles.
void GameWorld::playerProjectileHits(Projectile& shotRef) {
    const std::size_t index = static_cast<std::size_t>(&shotRef - projectiles.data());
    const std::size_t enemyCount = enemies.size();
    for (std::size_t j = 0; j < enemyCount; ++j) {
        Projectile& shot = projectiles[index];
        Enemy& e = enemies[j];
        if (!e.alive || e.spawnTimer > 0 || hasHit(shot, e.id)) continue;
        const double reach = shot.radius + e.radius;
        if (!((shot.pos - e.pos).lengthSquared() < reach * reach)) continue;
        // The id is noted before the damage call, while the reference is still certain to be
        // valid; afterwards the shot is fetched again by index.
        shot.hitIDs.push_back(e.id);
        const double strength = shot.kind == ProjectileKind::reflected ? 300 : 170;
        damageEnemy(e, shot.damage, shot.vel.normalized(), strength, true);
        Projectile& after = projectiles[index];
        if (after.pierce <= 0) {
            after.alive = false;
            return;
        }
        after.pierce -= 1;
    }

    Projectile& shot = projectiles[index];
    if (!boss || !boss->alive || hasHit(shot, kBossHitID)) return;
    const double reach = shot.radius + combat::kBossRadius;
    if (!((shot.pos - boss->pos).lengthSquared() < reach * reach)) return;
    shot.hitIDs.push_back(kBossHitID);
    // A boss that takes no hits still goes into the hit list and still uses up pierce, so a
    // blocked shot stops or passes just like one that wounds.
    if (boss->takesHits()) {
        const double damage = shot.damage;
        const Vec2 dir = shot.vel.normalized();
        damageBoss(true, damage, dir);
    } else {
        events.push_back(event::ProjectileBlocked{shot.pos, false});
    }
    Projectile& after = projectiles[index];
    if (after.pierce <= 0) {
        after.alive = false;
    } else {
        after.pierce -= 1;
    }
}

// Damages enemies first, then the boss, then clears hostile shots. An enemy counts when its edge
// is in reach: with radii 60 and 12 its centre must be closer than 72. Its damage depends on
// distance through blastDamage, while the boss takes the full amount.
void GameWorld::explode(Vec2 centre, double radius, double damage) {
    events.push_back(event::Explosion{centre, radius});
    const std::size_t enemyCount = enemies.size();
    for (std::size_t i = 0; i < enemyCount; ++i) {
        Enemy& e = enemies[i];
        if (!e.alive || e.spawnTimer > 0) continue;
        const double d = (e.pos - centre).length();
        if (!(d < e.radius + radius)) continue;
        damageEnemy(e, combat::blastDamage(damage, d, radius), (e.pos - centre).normalized(), 420, true);
    }
    if (boss && boss->alive && (boss->pos - centre).length() < combat::kBossRadius + radius) {
        damageBoss(true, damage, (boss->pos - centre).normalized());
    }
    // This walk only sets flags and calls nothing that could grow the list, so references are
    // enough. Coming last, it also clears hostile shots that the damage calls above may have added
    // within the radius.
    for (Projectile& shot : projectiles) {
        if (shot.hostile && shot.alive && (shot.pos - centre).length() < radius) shot.alive = false;
    }
}

// Ages each hazard, then applies its kind's effect. One whose life ends this step is marked dead
// before it can act, and ring radii are worked out afresh from the remaining life instead of being
// accumulated.
void GameWorld::updateHazards(double dt) {
    const std::size_t count = hazards.size();
    for (std::size_t i = 0; i < count; ++i) {
        Hazard& h = hazards[i];
        if (!h.alive) continue;
        h.life -= dt;
        if (h.life <= 0) {
            h.alive = false;
            continue;
        }
        switch (h.kind) {
            case HazardKind::poison: {
                h.tickTimer -= dt;
                // The cloud stops biting once the run is decided; its timer runs on below 0.
                if (h.tickTimer > 0 || outcome) break;
                // The timer is set, not added to, so time overshot is dropped and a cloud bites at
                // most once per step. At 8 damage per second each bite deals 2.
                h.tickTimer = 0.25;
                // Copies are needed because damaging the boss can append a ring to hazards and
                // invalidate h in the middle of the bite.
                const Vec2 centre = h.pos;
                const double cloudRadius = h.radius;
                const double tick = h.damagePerSecond * 0.25;
                const std::size_t enemyCount = enemies.size();
                for (std::size_t j = 0; j < enemyCount; ++j) {
                    Enemy& e = enemies[j];
                    if (!e.alive || e.spawnTimer > 0) continue;
                    // Only half the enemy's radius counts, so grazing the cloud is not enough:
                    // with enemy radius 12 and cloud radius 50 the centre must be closer than 56.
                    if (!((e.pos - centre).length() < e.radius * 0.5 + cloudRadius)) continue;
                    // The slow outlasts the 0.25 second gap between bites, so an enemy that stays
                    // in the cloud does not speed up in between.
                    e.slowTimer = 0.35;
                    damageEnemy(e, tick, {0, 0}, 0, false);
                }
                if (boss && boss->alive && (boss->pos - centre).length() < cloudRadius + 23) {
                    damageBoss(false, tick, {0, 0});
                }
                break;
            }
            case HazardKind::shockwave: {
                h.radius = combat::ringRadius(h.life, h.maxLife, h.maxRadius);
                // Invulnerability skips the test without setting hitPlayer, so the same ring can
                // still catch the player once iframes run out. Only the band around the ring's
                // edge hurts; standing well inside it does not.
                if (!h.hostile || h.hitPlayer || player.iframes > 0) break;
                if (std::fabs((player.pos - h.pos).length() - h.radius) < combat::kShockwaveBand) {
                    // Once a ring has caught the player it never hurts again, even when the
                    // hit was refused.
                    h.hitPlayer = true;
                    const Vec2 from = h.pos;
                    damagePlayer(1, from);
                }
                break;
            }
            case HazardKind::pulse:
                h.radius = combat::ringRadius(h.life, h.maxLife, h.maxRadius);
                break;
        }
    }
}

// Rolls coins, heart, potion and loot in that order, each from the shared generator, so the order
// is part of what makes a run repeatable. A minion leaves at most one coin and stops there.
void GameWorld::spawnDrops(const Enemy& enemy) {
    const Vec2 at = enemy.pos;
    const bool minion = enemy.isMinion;
    const bool elite = enemy.elite;

    std::int64_t coins = 0;
    if (minion) {
        coins = rng.nextInt(100) < 50 ? 1 : 0;
    } else if (elite) {
        // Elites give 5 to 8 coins and ordinary enemies 1 to 3. Each coin is a separate pickup
        // worth 1 and uses up its own two fling draws.
        coins = 5 + rng.nextInt(4);
    } else {
        coins = 1 + rng.nextInt(3);
    }
    for (std::int64_t c = 0; c < coins; ++c) pickups.push_back(flungPickup(*this, PickupKind::coin(1), at));
    if (minion) return;

    if (rng.nextInt(100) < (elite ? 30 : 8)) scatterPickup(PickupKind::heart(), at);
    if (rng.nextInt(100) < (elite ? 15 : 3)) scatterPickup(PickupKind::potion(), at);

    // Ordinary enemies go on for rolls 0 to 4, a 5 in 100 chance. An elite skips the draw
    // altogether, so the two kinds use up different numbers of draws.
    if (!elite && rng.nextInt(100) > 4) return;
    static constexpr std::array<std::int64_t, 4> kEliteWeights{0, 60, 32, 8};
    // Each row adds up to 100 and is indexed by the numeric value of Rarity, so the two orders
    // must agree. Elites never roll index 0; an ordinary enemy that drops loot gets index 3 once
    // in 100.
    static constexpr std::array<std::int64_t, 4> kNormalWeights{70, 24, 5, 1};
    const std::size_t rarityIndex = rng.weightedIndex(elite ? kEliteWeights : kNormalWeights);
    const auto& pool = LootItem::pool(static_cast<Rarity>(rarityIndex));
    const std::int64_t itemIndex = rng.nextInt(static_cast<std::int64_t>(pool.size()));
    scatterPickup(PickupKind::loot(pool[static_cast<std::size_t>(itemIndex)]), at);
}

void GameWorld::scatterPickup(const PickupKind& kind, Vec2 position) {
    pickups.push_back(flungPickup(*this, kind, position));
}

// Pulls wanted pickups toward the player, slows the others and collects those in reach. The
// distance is taken before the move and serves both tests, so collection goes by where the pickup
// stood when the step began.
void GameWorld::updatePickups(double dt) {
    const double magnetRange = 100 + player.magnetBonus;
    // The floor at 0 matters for long steps: past about 0.22 seconds the factor would turn
    // negative and throw pickups backwards. A step of 0.1 keeps 55 percent of the speed.
    const double friction = std::max(0.0, 1 - 4.5 * dt);
    const double accelerationCap = combat::kPickupAccelerationCap * dt;
    const std::size_t count = pickups.size();
    for (std::size_t i = 0; i < count; ++i) {
        Pickup& pk = pickups[i];
        if (pk.collected) continue;
        pk.age += dt;
        bool wanted = true;
        // Asked afresh for each pickup, so a heart that fills the player up leaves the next one
        // lying in the same step. Unwanted ones are neither pulled nor collected.
        if (pk.kind.type == PickupKind::Case::potion) wanted = player.potions < player.maxPotions;
        if (pk.kind.type == PickupKind::Case::heart) wanted = player.hp < player.maxHP;
        const double c = (pk.pos - player.pos).length();

        if (pk.age > 0.3 && c < magnetRange && wanted) {
            pk.vel = combat::accelerateToward(pk.vel, (player.pos - pk.pos).normalized() * 430, accelerationCap);
        } else {
            pk.vel *= friction;
        }
        pk.pos = moveCircle(pk.pos, combat::kPickupRadius, pk.vel * dt, SolidRule::pickup);

        // Collection opens at 0.25 seconds, a little before the pull at 0.3, so a pickup flung
        // right at the player can be taken without being drawn in.
        if (pk.age > 0.25 && c < 34 && wanted) collectPickup(pk);
    }
}

// Marks the pickup first, so later walks skip it, then applies its effect. A loot pickup must
// carry an item, since it is dereferenced unchecked.
void GameWorld::collectPickup(Pickup& pickup) {
    pickup.collected = true;
    switch (pickup.kind.type) {
        case PickupKind::Case::loot: {
            const LootItem& item = *pickup.kind.item;
            player.applyLoot(item);
            stats.loot[static_cast<std::size_t>(rawValue(item.rarity))] += 1;
            events.push_back(event::LootCollected{item, pickup.pos});
            break;
        }
        case PickupKind::Case::heart:
            player.hp = std::min(player.hp + 2, player.maxHP);
            events.push_back(event::HeartCollected{pickup.pos});
            break;
        case PickupKind::Case::potion:
            player.potions = std::min(player.potions + 1, player.maxPotions);
            events.push_back(event::PotionCollected{pickup.pos});
            break;
        case PickupKind::Case::key:
            hasKey = true;
            // The key is noted on the current room as well as on the run, just as openNearbyChest
            // notes an opened chest.
            roomStates[static_cast<std::size_t>(roomIndex)].keyCollected = true;
            events.push_back(event::KeyCollected{pickup.pos});
            break;
        case PickupKind::Case::coin:
            stats.coins += pickup.kind.coins;
            events.push_back(event::CoinCollected{pickup.pos});
            break;
    }
}

// Opens the chest once, and only when combat is not locking the room. The loot, six coins and a
// potion on rolls 0 to 49 are flung out as pickups, so the player still has to collect them.
void GameWorld::openNearbyChest() {
    if (!chest || chest->opened || combatLocked) return;
    if (!((player.pos - chest->pos).length() < combat::kChestReach)) return;
    chest->opened = true;
    roomStates[static_cast<std::size_t>(roomIndex)].chestOpened = true;
    const Vec2 at = chest->pos;
    const LootItem item = chest->item;
    events.push_back(event::ChestOpened{at, item.rarity});
    scatterPickup(PickupKind::loot(item), at);
    for (int c = 0; c < 6; ++c) pickups.push_back(flungPickup(*this, PickupKind::coin(1), at));
    if (rng.nextInt(100) <= 49) scatterPickup(PickupKind::potion(), at);
}

}  // namespace qv
