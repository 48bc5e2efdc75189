/*
 * Turns the state of the world into one input per step. update is the entry point: it records the
 * room, ages the timers, then picks one branch: wriggle free, dodge, fight the chosen target, or
 * head for the next objective. The movement helpers meet in steer, which walks straight when the
 * way is clear and otherwise follows a cached grid route from findPath. Walking steps end in
 * checkStuck, which can schedule a short random walk that later steps carry out first. Timers,
 * route and random generator live in the object, so update has to be called once per step, in
 * order.
 */
#include "world/Autopilot.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "world/GameWorld.h"

namespace qv {
namespace {

// Squared lengths are enough to rank distances and spare the square root.
double squaredDistance(Vec2 a, Vec2 b) {
    const Vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

// Away from the line on the player's side; counter-clockwise when exactly on it.
Vec2 sideways(Vec2 offset, Vec2 heading) {
    // The cross product tells the side. With offset (1, 0) and heading (0, 1) it is 1, so the
    // result is (1, 0), further out on the side where the player already stands.
    if (offset.x * heading.y - offset.y * heading.x > 0) return {heading.y, -heading.x};
    return {-heading.y, heading.x};
}

bool blocksAt(const GameWorld& world, Vec2 point) {
    const TileCoord c = cellOf(point);
    return world.isBlocked(c.x, c.y);
}

bool isMoving(Vec2 move) { return std::abs(move.x) >= 1e-9 || std::abs(move.y) >= 1e-9; }

}  // namespace

// The remaining fields keep the header's starting values, which force work on first use:
// strafeTimer at 0 draws a strafe side on the first active step, and the empty path makes the
// first routed steer call search.
Autopilot Autopilot::init(Style style) {
    Autopilot a;
    a.style = style;
    a.rng = SeededRandom::fromState(0x9553D2544035C494ULL, 0xDA05902F0EEFA9A7ULL, 0x3B740EF73FDDB2B5ULL,
                                    0x73E65BD594CD9215ULL);
    return a;
}

InputIntent Autopilot::update(const GameWorld& world) {
    // Both records are taken before the early return below, so they are kept up during transitions
    // and after the outcome as well. Only repeats in a row are dropped: going back to an earlier
    // room adds it again.
    if (world.roomIndex == world.dungeon.bossRoom) reachedBossRoom = true;
    if (roomsEntered.empty() || roomsEntered.back() != world.roomIndex) roomsEntered.push_back(world.roomIndex);

    InputIntent input;
    // Returns a neutral input with the timers frozen and no random draw.
    if (world.outcome || world.transition) return input;

    repathTimer -= kStepDt;
    strafeTimer -= kStepDt;
    // Both styles pass through here, and the interval is drawn before the side. Adding, dropping
    // or reordering a draw shifts all later ones and so changes the run.
    if (strafeTimer <= 0) {
        strafeTimer = 0.9 + 0.9 * rng.nextDouble();
        strafeSign = rng.nextInt(100) < 50 ? 1 : -1;
    }

    const Player& player = world.player;
    // The passive style walks at its target but sets no attack, special, dodge or potion.
    if (style == Style::passive) {
        if (unstickTimer > 0) {
            unstickTimer -= kStepDt;
            input.move = unstickDir;
            return input;
        }
        if (auto target = pickTarget(world)) {
            input.move = steer(world, target->pos, std::nullopt, true);
        } else {
            seekObjective(world, input);
        }
        checkStuck(world, isMoving(input.move));
        return input;
    }

    // Decided ahead of the branches below, so the potion press survives whichever of them returns.
    if (player.hp <= 2 && player.potions > 0) input.potionPressed = true;
    // Wriggling free outranks dodging and fighting: the direction is held until the timer runs
    // out, while attacks go on at the target whatever its distance. checkStuck is skipped, so
    // lastPos stays where the bot got stuck.
    if (unstickTimer > 0) {
        unstickTimer -= kStepDt;
        input.move = unstickDir;
        if (auto target = pickTarget(world)) {
            input.aim = (target->pos - player.pos).normalized();
            input.attack = true;
        }
        return input;
    }
    if (player.dodgeCooldown <= 0) {
        if (auto away = evadeVector(world)) {
            input.move = *away;
            input.dodgePressed = true;
            return input;
        }
    }
    if (auto target = pickTarget(world)) {
        fight(world, *target, input);
    } else {
        seekObjective(world, input);
    }
    checkStuck(world, isMoving(input.move));
    return input;
}

// The nearest enemy that has finished spawning, the earlier in the list on a tie. The boss is
// preferred even when somewhat farther: with an enemy at 100, a boss at 150 wins (25000 > 22500),
// one at 160 does not (25000 < 25600).
std::optional<Autopilot::Target> Autopilot::pickTarget(const GameWorld& world) const {
    const Vec2 at = world.player.pos;
    std::optional<Target> best;
    double bestD2 = 0;
    for (const Enemy& e : world.enemies) {
        if (!e.alive || e.spawnTimer > 0) continue;
        const double d2 = squaredDistance(e.pos, at);
        if (!best || d2 < bestD2) {
            best = Target{e.pos, e.vel, e.radius, false};
            bestD2 = d2;
        }
    }
    if (world.boss && world.boss->alive && world.boss->state != BossState::intro) {
        const double bossD2 = squaredDistance(world.boss->pos, at);
        if (!best || 2.5 * bestD2 > bossD2) best = Target{world.boss->pos, world.boss->vel, world.boss->radius, true};
    }
    return best;
}

// With direct set, any goal passed in is replaced by the cell of the point, and the grid is used
// only when the straight way is blocked. Otherwise the route leads to the given goal cell.
Vec2 Autopilot::steer(const GameWorld& world, Vec2 point, std::optional<Cell> goal, bool direct) {
    const Vec2 at = world.player.pos;
    if (direct) {
        if (world.isPathClear(at, point, 18)) return (point - at).normalized();
        const TileCoord c = cellOf(point);
        goal = Cell{c.x, c.y};
    }
    const Cell goalCell = goal.value_or(Cell{});
    // The route is reused until the room or goal cell changes or half a second has passed. An
    // empty route is searched again on each call. Only update ages repathTimer.
    if (pathRoom != world.roomIndex || goalCell.x != pathGoalX || goalCell.y != pathGoalY || repathTimer <= 0 ||
        path.empty()) {
        const TileCoord start = cellOf(at);
        path = findPath(world, Cell{start.x, start.y}, goalCell);
        pathGoalX = goalCell.x;
        pathGoalY = goalCell.y;
        pathRoom = world.roomIndex;
        repathTimer = 0.5;
    }
    // Waypoints closer than 16 points count as reached. Once the route is used up, or if none was
    // found, the bot heads straight for the exact point.
    while (!path.empty()) {
        const Vec2 waypoint = cellCentre(path.front().x, path.front().y);
        if (distance(waypoint, at) >= 16) return (waypoint - at).normalized();
        path.erase(path.begin());
    }
    return (point - at).normalized();
}

// Breadth-first search giving the cells after the start up to and including the goal. The result
// is empty when start and goal are equal, the start is out of range or the goal cannot be reached.
// A diagonal counts as one step, so the route has the fewest moves, not necessarily the shortest
// length.
std::vector<Autopilot::Cell> Autopilot::findPath(const GameWorld& world, Cell start, Cell goal) const {
    // The range reaches one cell past the wall ring, because seekObjective uses the cell beyond a
    // door as its goal.
    constexpr int kMinX = -1, kMaxX = 15, kMinY = -1, kMaxY = 9;
    constexpr int kWidth = kMaxX - kMinX + 1;
    constexpr int kHeight = kMaxY - kMinY + 1;
    auto inRange = [](Cell c) { return c.x >= kMinX && c.x <= kMaxX && c.y >= kMinY && c.y <= kMaxY; };
    // Numbers the cells row by row: (0, 0) becomes 1 + 17 * 1 = 18. The walk back below reverses
    // it: 18 % 17 - 1 = 0 and 18 / 17 - 1 = 0.
    auto slot = [](Cell c) { return (c.x - kMinX) + kWidth * (c.y - kMinY); };
    if (!inRange(start) || start == goal) return {};

    const Room& room = world.currentRoom();
    // The goal may be entered even if blocked, so a target on a solid cell still gets a route. A
    // door cell is exempt only when the goal lies directly behind it; other routes treat it by the
    // world's own rule.
    auto canEnter = [&](Cell c) {
        if (c == goal) return true;
        for (const Door& door : room.doors) {
            const TileCoord cell = doorCell(door.direction);
            const GridStep step = gridStep(door.direction);
            if (c.x == cell.x && c.y == cell.y && goal.x == cell.x + step.dx && goal.y == cell.y + step.dy) return true;
        }
        return !world.isBlocked(c.x, c.y);
    };

    static constexpr int kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    std::vector<int> parent(kWidth * kHeight, -2);  // -2: not reached; -1: the start
    std::vector<Cell> queue;
    queue.reserve(kWidth * kHeight);
    queue.push_back(start);
    parent[static_cast<std::size_t>(slot(start))] = -1;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const Cell c = queue[head];
        if (c == goal) {
            std::vector<Cell> route;
            // Stops at the start before using its parent of -1, which is no slot. The cells are
            // gathered goal first, hence the reversed copy.
            for (Cell at = c; !(at == start);) {
                route.push_back(at);
                const int p = parent[static_cast<std::size_t>(slot(at))];
                at = Cell{p % kWidth + kMinX, p / kWidth + kMinY};
            }
            return {route.rbegin(), route.rend()};
        }
        for (const auto& s : kSteps) {
            const Cell n{c.x + s[0], c.y + s[1]};
            if (!inRange(n) || parent[static_cast<std::size_t>(slot(n))] != -2 || !canEnter(n)) continue;
            // A diagonal needs both cells beside it open, otherwise the route would cut across a
            // solid corner.
            if (s[0] != 0 && s[1] != 0 && !(canEnter(Cell{c.x + s[0], c.y}) && canEnter(Cell{c.x, c.y + s[1]}))) continue;
            parent[static_cast<std::size_t>(slot(n))] = slot(c);
            queue.push_back(n);
        }
    }
    return {};
}

// Takes the first goal that applies: wait for foes not yet targetable, fetch a pickup, open the
// chest, then travel toward the key or boss room. If nothing applies, the move stays zero.
void Autopilot::seekObjective(const GameWorld& world, InputIntent& input) {
    const Player& player = world.player;
    const Room& room = world.currentRoom();

    // update comes here only when pickTarget found nothing, so whoever is alive is still spawning
    // or in the boss intro. The bot waits for them near the middle of the room.
    bool anyAlive = world.boss && world.boss->alive;
    for (const Enemy& e : world.enemies) anyAlive = anyAlive || e.alive;
    if (anyAlive) {
        if (distance(player.pos, kRoomCentre) <= 80) return;
        const TileCoord centre = cellOf(kRoomCentre);
        // Picks the floor cell closest to the centre, since the centre cell itself may not be
        // floor. Ties go to the lower row, then the smaller column.
        std::optional<Vec2> spot;
        int bestD2 = 0;
        for (int y = 1; y <= 7; ++y) {
            for (int x = 1; x <= 13; ++x) {
                if (room.tileAt(x, y) != kTileFloor) continue;
                const int dx = x - centre.x, dy = y - centre.y;
                const int d2 = dx * dx + dy * dy;
                if (!spot || d2 < bestD2) {
                    spot = cellCentre(x, y);
                    bestD2 = d2;
                }
            }
        }
        input.move = steer(world, spot.value_or(kRoomCentre), std::nullopt, true);
        return;
    }

    const Pickup* nearest = nullptr;
    double nearestD2 = 0;
    for (const Pickup& p : world.pickups) {
        if (p.collected) continue;
        // Hearts at full health and potions at the limit are passed over, so they cannot draw the
        // bot away from the chest or the way onward.
        if (p.kind.type == PickupKind::Case::heart && player.hp >= player.maxHP) continue;
        if (p.kind.type == PickupKind::Case::potion && player.potions >= player.maxPotions) continue;
        const double d2 = squaredDistance(p.pos, player.pos);
        if (!nearest || d2 < nearestD2) {
            nearest = &p;
            nearestD2 = d2;
        }
    }
    if (nearest) {
        input.move = steer(world, nearest->pos, std::nullopt, true);
        return;
    }

    if (world.chest && !world.chest->opened && !world.combatLocked) {
        input.move = steer(world, world.chest->pos, std::nullopt, true);
        return;
    }

    const bool towardBoss = world.hasKey || world.bossDoorUnlocked;
    const int goalRoom = towardBoss ? world.dungeon.bossRoom : world.dungeon.keyRoom;
    const auto rooms = world.dungeon.path(world.roomIndex, goalRoom, towardBoss);
    // Fewer than two rooms means there is no next room to walk to.
    if (!rooms || rooms->size() < 2) return;
    const Door* exit = nullptr;
    for (const Door& door : room.doors) {
        if (door.toRoom == (*rooms)[1]) {
            exit = &door;
            break;
        }
    }
    if (!exit) return;
    const TileCoord cell = doorCell(exit->direction);
    const GridStep step = gridStep(exit->direction);
    // Aims past the door, not at it, so that the bot walks right through. For a door cell in
    // column 14 with a step of +1 this is column 15, the last one findPath covers.
    const Cell beyond{cell.x + step.dx, cell.y + step.dy};
    input.move = steer(world, cellCentre(beyond.x, beyond.y), beyond, false);
    input.aim = Vec2(step.dx, step.dy);
}

// Keeps a preferred distance with a band of 50 either way. For the archer's 250 that means closing
// in beyond 300, backing off below 200 and circling in between. The knight does not back off.
void Autopilot::fight(const GameWorld& world, const Target& target, InputIntent& input) {
    const Player& player = world.player;
    const Vec2 d = target.pos - player.pos;
    const double dist = d.length();
    Vec2 side, fwd;
    // Right on top of the target both directions stay zero, which avoids dividing by zero.
    if (dist > 1e-9) {
        side = Vec2(-d.y, d.x) / dist;
        fwd = d / dist;
    }

    double keep = 0;
    Vec2 aimPoint = target.pos;
    switch (player.playerClass) {
        case PlayerClass::knight: keep = target.radius + 40; break;
        case PlayerClass::archer:
            keep = 250;
            // Leads the target by the distance it covers in dist / 660 seconds: at 330 points that
            // is half a second, so a velocity of (100, 0) moves the aim 50 points ahead.
            aimPoint = target.pos + target.vel * (dist / 660);
            break;
        case PlayerClass::alchemist: keep = 200; break;
    }
    input.aim = (aimPoint - player.pos).normalized();
    input.aimDistance = distance(aimPoint, player.pos);

    const bool ranged = player.playerClass != PlayerClass::knight;
    const bool sight = world.hasLineOfSight(player.pos, target.pos);
    if (!sight || dist > keep + 50) {
        input.move = steer(world, target.pos, std::nullopt, true);
    } else if (ranged && dist < keep - 50) {
        // Backs away at a slant, or slides purely sideways when the spot 48 points along is
        // blocked.
        const Vec2 v = (side * strafeSign * 0.6 - fwd).normalized();
        input.move = blocksAt(world, player.pos + 48 * v) ? side * strafeSign : v;
    } else {
        Vec2 m = side * strafeSign;
        if (blocksAt(world, player.pos + 48 * m)) {
            // The flip is stored, so the bot keeps to the new side on later steps until the strafe
            // timer draws again.
            strafeSign = -strafeSign;
            m = -m;
        }
        // The knight's forward share makes him spiral inward instead of circling at a fixed
        // distance.
        input.move = ranged ? 0.8 * m : (0.4 * m + 0.6 * fwd).normalized();
    }

    switch (player.playerClass) {
        case PlayerClass::knight:
            input.attack = dist < target.radius + 88;
            if (!input.attack) {
                // Out of striking range, the knight turns from the target to face an approaching
                // shot, replacing the aim set above.
                if (auto shot = incomingShot(world, 150)) {
                    input.special = true;
                    input.aim = (*shot - player.pos).normalized();
                }
            }
            break;
        case PlayerClass::archer: {
            input.attack = sight;
            if (sight && player.specialCooldown <= 0) {
                int spawned = 0;
                // Counts spawned enemies in the whole room, seen or not; the special waits for two
                // of them unless the target is the boss.
                for (const Enemy& e : world.enemies) spawned += e.alive && e.spawnTimer <= 0 ? 1 : 0;
                input.specialPressed = target.isBoss || spawned >= 2;
            }
            break;
        }
        case PlayerClass::alchemist:
            input.attack = dist < 270;
            input.specialPressed = player.specialCooldown <= 0 && dist < 240;
            break;
    }
}

// Checks shots, chargers, the boss's dash and shockwaves in that order, and the first match
// decides the direction, even if a later threat is closer.
std::optional<Vec2> Autopilot::evadeVector(const GameWorld& world) const {
    const Vec2 at = world.player.pos;
    for (const Projectile& shot : world.projectiles) {
        if (!shot.alive || !shot.hostile) continue;
        const Vec2 f = at - shot.pos;
        if (f.length() >= 110) continue;
        const Vec2 e = shot.vel.normalized();
        // Splits the offset into distance along the flight and sideways miss. A shot of radius 8
        // at the origin flying at (300, 0) toward a player at (60, 10) gives along 60, miss 10 and
        // 0.2 s to arrive, so the dodge goes to (0, 1).
        const double along = f.dot(e);
        if (along <= 0) continue;
        const double miss = (f - along * e).length();
        const double speed = shot.vel.length();
        // Below a speed of 1 the distance itself is compared, which avoids dividing by almost
        // zero.
        const bool soon = speed >= 1 ? along / speed < 0.3 : along < 0.3;
        if (miss < shot.radius + 22 && soon) return sideways(f, e);
    }
    for (const Enemy& enemy : world.enemies) {
        if (!enemy.alive || enemy.spawnTimer > 0 || enemy.kind != EnemyKind::charger ||
            enemy.state != EnemyState::charging) {
            continue;
        }
        const Vec2 a = at - enemy.pos;
        if (a.length() < 170 && enemy.lockedDir.dot(a.normalized()) > 0.8) return sideways(a, enemy.lockedDir);
    }
    if (world.boss && world.boss->alive && world.boss->state == BossState::dashing) {
        const Vec2 a = at - world.boss->pos;
        if (a.length() < 230 && world.boss->dashDir.dot(a.normalized()) > 0.7) return sideways(a, world.boss->dashDir);
    }
    for (const Hazard& h : world.hazards) {
        if (!h.alive || h.kind != HazardKind::shockwave || !h.hostile || h.hitPlayer) continue;
        // Just outside the ring the dodge goes inward, through the wave, as running outward would
        // stay ahead of a growing ring only for a while.
        const double outside = distance(at, h.pos) - h.radius;
        if (outside > 0 && outside < 34) return (h.pos - at).normalized();
    }
    return std::nullopt;
}

// Returns the first match in list order, not the nearest. The dot product limit of 0.75 accepts
// flight within about 41 degrees of the line to the player.
std::optional<Vec2> Autopilot::incomingShot(const GameWorld& world, double radius) const {
    const Vec2 at = world.player.pos;
    for (const Projectile& shot : world.projectiles) {
        if (!shot.alive || !shot.hostile) continue;
        if (distance(shot.pos, at) >= radius) continue;
        if (shot.vel.normalized().dot((at - shot.pos).normalized()) > 0.75) return shot.pos;
    }
    return std::nullopt;
}

// Intending to move but covering under 0.8 points since the last check adds to the timer; other
// steps drain it gradually, so one good step does not erase a long jam. Standing still on purpose
// does not count.
void Autopilot::checkStuck(const GameWorld& world, bool moving) {
    const Vec2 at = world.player.pos;
    if (moving && distance(at, lastPos) < 0.8) {
        stuckTimer += kStepDt;
    } else {
        stuckTimer = std::max(0.0, stuckTimer - 1.0 / 30.0);
    }
    lastPos = at;
    if (stuckTimer > 0.8) {
        stuckTimer = 0;
        unstickTimer = 0.35;
        const double theta = 2 * std::numbers::pi * rng.nextDouble();
        unstickDir = Vec2(std::cos(theta), std::sin(theta));
        // Dropping the route makes the next routed steer call search from wherever the random walk
        // ends.
        path.clear();
    }
}

}  // namespace qv
