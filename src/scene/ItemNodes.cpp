/*
 * Builds and animates the sprites of projectiles, pickups and hazards. Each constructor chooses
 * textures, sizes and layering from the entity's kind but leaves the position alone, so a new node
 * needs one update before it stands in the right place. Each update copies the entity's position
 * and works out rotation, scale and alpha afresh from its fields and the clock t, so no animation
 * state builds up between frames. A projectile's update also follows a change of kind.
 */
#include "scene/ItemNodes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "art/Drawing.h"
#include "art/Sprites.h"

namespace qv {

namespace {

// The kinds that get a ground shadow. ProjectileNode::update lists the same two in its switch for
// the arc, so a new lobbed kind has to be added in both places.
bool isLobbed(ProjectileKind kind) { return kind == ProjectileKind::bomb || kind == ProjectileKind::flask; }

struct PickupLook {
    TextureRef texture;
    Size size;
    RGB glow;
    double glowScale = 1;
    double glowAlpha = 0.35;
};

PickupLook pickupLook(const PickupKind& kind) {
    switch (kind.type) {
    case PickupKind::Case::coin: return {Sprites::coin(), {16, 16}, Palette::gold};
    case PickupKind::Case::loot: {
        // Loot that carries no item is shown as a common gem.
        const Rarity rarity = kind.item ? kind.item->rarity : Rarity::common;
        PickupLook look{Sprites::gem(Sprites::gemKey(rarity), rarity), {26, 26}, rgb(rarity)};
        // The alpha of 0.55 also crosses the 0.5 threshold in PickupNode's constructor, which
        // gives these gems the brighter pulse base.
        if (rarity == Rarity::epic || rarity == Rarity::legendary) {
            look.glowScale = 1.5;
            look.glowAlpha = 0.55;
        }
        return look;
    }
    case PickupKind::Case::heart: return {Sprites::heart("heart-full", 30, 28, 1), {24, 22}, Palette::red};
    case PickupKind::Case::potion: return {Sprites::potion("potion", false), {18, 24}, Palette::red};
    case PickupKind::Case::key: return {Sprites::key("key", false), {34, 19}, Palette::gold, 1.6, 0.6};
    }
    return {Sprites::coin(), {16, 16}, Palette::gold};
}

}  // namespace

// ---- Projectiles ----

Size ProjectileNode::spriteSize(ProjectileKind kind) {
    switch (kind) {
    case ProjectileKind::arrow: return {36, 11};
    case ProjectileKind::orb: return {24, 24};
    case ProjectileKind::bossOrb: return {26, 26};
    case ProjectileKind::bomb: return {24, 24};
    case ProjectileKind::flask: return {18, 24};
    case ProjectileKind::reflected: return {26, 26};
    }
    return {36, 11};
}

std::shared_ptr<SpriteNode> ProjectileNode::makeSprite(ProjectileKind kind) {
    return std::make_shared<SpriteNode>(Sprites::projectile(kind), spriteSize(kind));
}

ProjectileNode::ProjectileNode(const Projectile& p) : sprite(makeSprite(p.kind)), kindShown(p.kind) {
    if (isLobbed(p.kind)) {
        shadow = std::make_shared<SpriteNode>(Sprites::shadow(), Size{22, 9});
        shadow->zPosition = -1;
        addChild(shadow);
    }
    addChild(sprite);
}

void ProjectileNode::update(const Projectile& p, double t) {
    // Texture and size are fetched again only when the kind differs from the one shown.
    if (p.kind != kindShown) {
        kindShown = p.kind;
        sprite->texture = Sprites::projectile(p.kind);
        sprite->size = spriteSize(p.kind);
    }
    position = {p.pos.x, p.pos.y};
    switch (p.kind) {
    case ProjectileKind::bomb:
    case ProjectileKind::flask: {
        // A flight time of 0 counts as no progress, which avoids the division and leaves the
        // sprite on the ground. Halfway through the flight the sine is 1: the sprite is 70 points
        // up and the shadow shrinks to 0.6. Past the end, progress is capped at 1 and the height
        // returns to about 0.
        const double progress = p.flightTime > 0 ? p.flightElapsed / p.flightTime : 0;
        const double arc = std::sin(std::min(progress, 1.0) * std::numbers::pi);
        sprite->position = {0, progress > 0 ? 70 * arc : 0};
        sprite->zRotation = 10 * t;
        if (shadow) shadow->setScale(progress > 0 ? 1 - 0.4 * arc : 1);
        break;
    }
    case ProjectileKind::orb:
    case ProjectileKind::bossOrb:
    case ProjectileKind::reflected:
        sprite->zRotation = 6 * t;
        // The id shifts the sine so that orbs do not swell in step; the scale stays between 0.92
        // and 1.08.
        sprite->setScale(1 + 0.08 * std::sin(static_cast<double>(p.id) + 20 * t));
        break;
    case ProjectileKind::arrow:
        // The arrow turns with its velocity: (0, 1) gives a quarter turn, (1, 0) none.
        sprite->zRotation = std::atan2(p.vel.y, p.vel.x);
        break;
    }
}

// ---- Pickups ----

PickupNode::PickupNode(const Pickup& p)
    : phase(static_cast<double>(p.id % 17) * 0.37),
      isCoin(p.kind.type == PickupKind::Case::coin),
      glowBase(pickupLook(p.kind).glowAlpha > 0.5 ? 0.55 : 0.3) {
    const PickupLook look = pickupLook(p.kind);
    sprite = std::make_shared<SpriteNode>(look.texture, look.size);
    glow = std::make_shared<SpriteNode>(Sprites::softGlow(), Size{46, 46});
    glow->color = rgba(look.glow, 1);
    glow->colorBlendFactor = 1;
    glow->blendMode = BlendMode::additive;
    glow->alpha = look.glowAlpha;
    glow->setScale(look.glowScale);
    glow->zPosition = -1;
    addChild(glow);
    addChild(sprite);
}

void PickupNode::update(const Pickup& p, double t) {
    // The phase is 0.37 times the id modulo 17, so pickups with neighbouring ids bob, spin and
    // pulse out of step.
    const double v = phase + t;
    position = {p.pos.x, p.pos.y};
    sprite->position = {0, 6 + 3 * std::sin(4 * v)};
    // The absolute value keeps the spinning coin from being mirrored, and the floor of 0.15 keeps
    // it visible when edge-on.
    if (isCoin) sprite->xScale = std::max(std::abs(std::cos(5 * v)), 0.15);
    // This replaces the alpha set in the constructor: a base of 0.55 swings from 0.45 to 0.65, a
    // base of 0.3 from 0.2 to 0.4.
    glow->alpha = 0.1 * std::sin(3 * v) + glowBase;
}

// ---- Hazards ----

HazardNode::HazardNode(const Hazard& h) : kind(h.kind) {
    switch (h.kind) {
    case HazardKind::poison:
        sprite = std::make_shared<SpriteNode>(Sprites::cloud(), Size{2.3 * h.maxRadius, 2.3 * h.maxRadius});
        break;
    case HazardKind::shockwave:
    case HazardKind::pulse:
        sprite = std::make_shared<SpriteNode>(Sprites::ring(), Size{128, 128});
        sprite->color = rgba(h.kind == HazardKind::shockwave ? Palette::red : Palette::text, 1);
        sprite->colorBlendFactor = 1;
        break;
    }
    sprite->blendMode = BlendMode::additive;
    addChild(sprite);
}

void HazardNode::update(const Hazard& h, double t) {
    position = {h.pos.x, h.pos.y};
    if (kind == HazardKind::poison) {
        // The smallest term wins: the cloud fades in over the first 0.25 of its life and out over
        // the last 0.5. With maxLife 4 and life 3.9 the terms are 7.8, 0.4 and 1, so alpha is
        // 0.36.
        sprite->alpha = 0.9 * std::min({2 * h.life, 4 * (h.maxLife - h.life), 1.0});
        sprite->zRotation = 0.6 * t;
        sprite->setScale(0.95 + 0.05 * std::sin(3 * t));
    } else {
        sprite->setScale(std::max(2 * h.radius / 112, 4.0));
        // Full alpha holds while at least two thirds of the life remain; at one third it is 0.5. A
        // maxLife of 0 gives 0 instead of a division by zero.
        sprite->alpha = h.maxLife > 0 ? std::min(1.5 * h.life / h.maxLife, 1.0) : 0;
    }
}

}  // namespace qv
