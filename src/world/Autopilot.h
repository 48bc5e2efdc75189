#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "world/Entities.h"
#include "world/SeededRandom.h"
#include "world/Vec2.h"

namespace qv {

class GameWorld;

// A bot that plays a run by itself: once per step it reads the world (never changing it) and
// gives the step's input in place of the player's devices. Its only randomness is its own
// generator, started from the same fixed state every run, so the run it plays is fixed by the
// run's configuration and its style.
class Autopilot {
public:
    enum class Style { normal, passive };

    struct Target {
        Vec2 pos;
        Vec2 vel;
        double radius = 0;
        bool isBoss = false;
    };

    struct Cell {
        int x = 0;
        int y = 0;
        friend constexpr bool operator==(Cell, Cell) = default;
    };

    static Autopilot init(Style style);

    InputIntent update(const GameWorld& world);

    // The steps of a decision, public for tests.
    std::optional<Target> pickTarget(const GameWorld& world) const;
    Vec2 steer(const GameWorld& world, Vec2 point, std::optional<Cell> goal, bool direct);
    void seekObjective(const GameWorld& world, InputIntent& input);
    void fight(const GameWorld& world, const Target& target, InputIntent& input);
    void checkStuck(const GameWorld& world, bool moving);
    std::optional<Vec2> evadeVector(const GameWorld& world) const;
    std::optional<Vec2> incomingShot(const GameWorld& world, double radius) const;
    std::vector<Cell> findPath(const GameWorld& world, Cell start, Cell goal) const;

    Style style = Style::normal;
    SeededRandom rng;
    double strafeSign = 1;
    double strafeTimer = 0;
    double stuckTimer = 0;
    Vec2 lastPos;
    double unstickTimer = 0;
    Vec2 unstickDir;
    std::vector<Cell> path;  // next waypoint first
    int pathGoalX = -99;
    int pathGoalY = -99;
    std::int64_t pathRoom = -1;
    double repathTimer = 0;
    bool reachedBossRoom = false;
    std::vector<std::int64_t> roomsEntered;
};

}  // namespace qv
