#pragma once

// The three animated characters of a run: the player (weapon, shield, aim marker, trail),
// the enemies (spawn rune, attack telegraph, elite aura) and the boss (a core orbited by six
// shards, dash telegraph, slam warning ring). Every pose, flash and telegraph is a pure
// function of the entity and the scene's animation clock t, so the nodes keep no timers.
//
// Main thread only.

#include <memory>
#include <vector>

#include "art/Palette.h"
#include "platform/scene/EmitterNode.h"
#include "platform/scene/Node.h"
#include "platform/scene/SpriteNode.h"
#include "world/Entities.h"
#include "world/RunConfig.h"

namespace qv {

using SpriteRef = std::shared_ptr<SpriteNode>;

class PlayerNode : public Node {
public:
    // The trail's particles are born into `trailTarget` (the scene's ground layer).
    PlayerNode(PlayerClass cls, TrailStyle trail, const NodeRef& trailTarget);

    SpriteRef body;
    SpriteRef weapon;
    SpriteRef shield;  // knight only
    SpriteRef shadow;
    SpriteRef aimMarker;
    std::shared_ptr<EmitterNode> trail;  // none for the plain trail
    const PlayerClass cls;

    void update(const Player& player, double t);
};

class EnemyNode : public Node {
public:
    explicit EnemyNode(const Enemy& enemy);

    SpriteRef body;
    SpriteRef shadow;
    SpriteRef spawnRing;
    SpriteRef telegraph;
    SpriteRef aura;  // elites only
    const EnemyKind kind;
    const double baseSize;

    void update(const Enemy& enemy, double playerX, double playerY, double t);
};

class BossNode : public Node {
public:
    BossNode();

    SpriteRef core;
    std::vector<SpriteRef> shards;
    SpriteRef shadow;
    SpriteRef telegraph;
    SpriteRef warningRing;
    int phaseShown = 1;

    void update(const Boss& boss, double introTimer, double t);
};

// The colour of a class's aim marker and effects.
RGB classColour(PlayerClass cls);

}  // namespace qv
