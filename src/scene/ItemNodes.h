#pragma once

// The nodes of the world's items: projectiles (lobbed ones with a shadow), pickups (with a
// pulsing glow) and hazards (poison clouds, shockwaves, pulses). Their looks are pure
// functions of the entity and the scene's animation clock t.
//
// Main thread only.

#include <memory>

#include "art/Palette.h"
#include "platform/scene/Node.h"
#include "platform/scene/SpriteNode.h"
#include "world/Entities.h"

namespace qv {

class ProjectileNode : public Node {
public:
    explicit ProjectileNode(const Projectile& projectile);

    // A sprite with the kind's texture and size.
    static std::shared_ptr<SpriteNode> makeSprite(ProjectileKind kind);
    static Size spriteSize(ProjectileKind kind);

    std::shared_ptr<SpriteNode> sprite;
    std::shared_ptr<SpriteNode> shadow;  // lobbed kinds only
    ProjectileKind kindShown;

    void update(const Projectile& projectile, double t);
};

class PickupNode : public Node {
public:
    explicit PickupNode(const Pickup& pickup);

    std::shared_ptr<SpriteNode> sprite;
    std::shared_ptr<SpriteNode> glow;
    const double phase;
    const bool isCoin;
    // The glow pulses around this alpha: bright for keys and rare loot, dim for the rest.
    // Fixed when the node is made, so the pulse cannot drift from one kind to the other.
    const double glowBase;

    // The per-frame look (position, bob, coin spin, glow pulse) without the depth.
    void update(const Pickup& pickup, double t);
};

class HazardNode : public Node {
public:
    explicit HazardNode(const Hazard& hazard);

    std::shared_ptr<SpriteNode> sprite;
    const HazardKind kind;

    void update(const Hazard& hazard, double t);
};

}  // namespace qv
