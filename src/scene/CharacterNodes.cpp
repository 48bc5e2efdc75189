/*
 * Constructors build the sprites once, with sizes, anchors and blend modes that then stay put; the
 * update methods overwrite position, rotation, scale, alpha and tint from the entity they are
 * given. Child offsets are relative to the node, which itself stands at the entity's position, and
 * small zPosition differences decide which part covers which. Sprites keep whatever was last
 * written, so a branch that changes a property needs a counterpart that puts it back. Optional
 * parts (shield, trail, aura) stay null when a character has none and are tested before use.
 */
#include "scene/CharacterNodes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "art/Drawing.h"
#include "art/Palette.h"
#include "art/Sprites.h"

namespace qv {

namespace {

SpriteRef sprite(TextureRef texture, Size size, double z) {
    auto s = std::make_shared<SpriteNode>(std::move(texture), size);
    s->zPosition = z;
    return s;
}

// The colour's own alpha is fixed at 1, so how strongly the tint shows rests on the factor alone.
void tint(SpriteNode& s, RGB colour, double factor) {
    s.color = rgba(colour, 1);
    s.colorBlendFactor = factor;
}

}  // namespace

RGB classColour(PlayerClass cls) {
    switch (cls) {
    case PlayerClass::knight: return Palette::cyan;
    case PlayerClass::archer: return Palette::lime;
    case PlayerClass::alchemist: return Palette::magenta;
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new class lacks a case.
    return Palette::cyan;
}

// ---- Player ----

PlayerNode::PlayerNode(PlayerClass c, TrailStyle trailStyle, const NodeRef& trailTarget) : cls(c) {
    body = sprite(Sprites::player(c), {56, 56}, 0.002);
    body->position = {0, 10};
    shadow = sprite(Sprites::shadow(), {40, 16}, -5);
    shadow->position = {0, -14};
    switch (c) {
    case PlayerClass::knight:
        weapon = sprite(Sprites::sword(), {58, 15}, 0.003);
        // The anchor lies about 7 points in from the left edge (0.12 of 58), so a rotation swings
        // the sword about that point and not about its middle.
        weapon->anchorPoint = {0.12, 0.5};
        break;
    case PlayerClass::archer:
        weapon = sprite(Sprites::bow(), {20, 46}, 0.003);
        weapon->anchorPoint = {0.3, 0.5};
        break;
    case PlayerClass::alchemist:
        weapon = sprite(Sprites::bomb(), {20, 20}, 0.003);
        break;
    }
    // This depth lasts only until the first update, which moves the shield between 0.005, in front
    // of the body, and 0.001, behind it.
    if (c == PlayerClass::knight) shield = sprite(Sprites::shield(), {26, 31}, 0.004);
    aimMarker = sprite(Sprites::chevron(), {12, 12}, -4.9);
    aimMarker->alpha = 0.55;
    tint(*aimMarker, classColour(c), 1);

    addChild(shadow);
    addChild(aimMarker);
    addChild(body);
    addChild(weapon);
    if (shield) addChild(shield);

    const auto colours = colors(trailStyle);
    // A style without colours gets no emitter at all, not one that emits nothing.
    if (!colours.empty()) {
        trail = std::make_shared<EmitterNode>();
        trail->particleTexture = Sprites::glow();
        // Nothing is born before the first update, which sets the real rate from the player's
        // speed.
        trail->particleBirthRate = 0;
        trail->particleLifetime = 0.55;
        trail->particleLifetimeRange = 0.2;
        trail->particleSpeed = 12;
        trail->particleSpeedRange = 10;
        trail->emissionAngleRange = 2 * std::numbers::pi;
        trail->particleAlpha = 0.9;
        // From 0.9 the alpha reaches zero after about 0.56 s, close to the 0.55 s lifetime, so a
        // typical particle fades out rather than popping away.
        trail->particleAlphaSpeed = -1.6;
        trail->particleScale = 0.7;
        trail->particleScaleSpeed = -1.1;
        trail->particleColorBlendFactor = 1;
        trail->particleBlendMode = BlendMode::additive;
        const double n = static_cast<double>(colours.size());
        for (std::size_t i = 0; i < colours.size(); ++i) {
            // Key positions spread evenly from 0 to 1: three colours land at 0, 0.5 and 1. A
            // single colour would divide zero by zero without the lower bound of 1.
            trail->particleColorSequence.push_back({static_cast<double>(i) / std::max(n - 1, 1.0), rgba(colours[i], 1)});
        }
        trail->position = {0, -6};
        trail->zPosition = -5.5;
        trail->setTargetNode(trailTarget);
        addChild(trail);
    }
}

void PlayerNode::update(const Player& p, double t) {
    const Vec2 a = p.aim;
    const double s = std::hypot(p.vel.x, p.vel.y);
    // Speeds up to 25 count as standing, so a little leftover drift does not set off the walking
    // bounce.
    const bool moving = s > 25;
    const bool dodging = p.dodgeTimer > 0;
    const double aimAngle = std::atan2(a.y, a.x);

    position = {p.pos.x, p.pos.y};
    // The picture turns left only when the aim is clearly left; a nearly vertical aim keeps it
    // facing right.
    const double f = a.x < -0.05 ? -1 : 1;
    // Walking hops between 0 and 3 points, never below the ground line thanks to the absolute
    // value; standing sways gently between -1 and 1.
    double b = moving ? 3 * std::abs(std::sin(12 * t)) : std::sin(3 * t);
    if (dodging) {
        // Progress runs from 0 to 1 as the timer falls from 0.3 to 0, which makes one full roll:
        // at 0.15 the body is half way round. The sign turns it clockwise when dodging right and
        // counterclockwise when dodging left.
        const double progress = 1 - p.dodgeTimer / 0.3;
        body->yScale = 0.82;
        body->zRotation = p.dodgeDir.x >= 0 ? -2 * std::numbers::pi * progress : 2 * std::numbers::pi * progress;
        b = 0;
    } else {
        body->yScale = 1;
        body->zRotation = 0;
    }
    body->position = {0, 10 + b};
    // sin(24t) repeats as often as the hop's |sin(12t)|, so the width pulses once per hop.
    const double q = moving && !dodging ? 1 + 0.03 * std::sin(24 * t) : 1;
    body->xScale = f * q;

    if (p.invuln > 0) {
        // The parity of the count flips 18 times a second, which gives nine blinks a second while
        // the player is invulnerable.
        const auto n = static_cast<long long>(std::floor(18 * t));
        alpha = n % 2 != 0 ? 1.0 : 0.35;
    } else {
        alpha = 1;
    }
    body->color = Color::white();
    body->colorBlendFactor = p.hitFlash > 0 ? 0.85 : 0;

    aimMarker->position = {36 * a.x, 36 * a.y + 4};
    aimMarker->zRotation = aimAngle;
    aimMarker->isHidden = dodging;

    switch (cls) {
    case PlayerClass::archer: {
        weapon->zRotation = aimAngle;
        // The bow is held 4 points closer while more than 0.18 of the attack cooldown remains,
        // then slides back out.
        const double r = p.attackCooldown > 0.18 ? 12 : 16;
        weapon->position = {r * a.x, b + r * a.y + 8};
        weapon->isHidden = dodging;
        break;
    }
    case PlayerClass::alchemist:
        weapon->zRotation = 0.2 * std::sin(5 * t);
        weapon->position = {18 * a.x, b + 14 * a.y + 8};
        // The bomb is gone from the hand while more than 0.35 of the cooldown remains and
        // reappears for the rest of it.
        weapon->isHidden = dodging || p.attackCooldown > 0.35;
        break;
    case PlayerClass::knight:
        if (p.swingTimer > 0) {
            // The swing lasts 0.18 s and is centred on the aim: theta goes from half an arc before
            // it to half an arc after. With the aim at 0, combo step 2 sweeps from -1.3 to 1.3,
            // while step 1 runs its arc of 2.0 backwards, from 1 to -1.
            const double progress = 1 - p.swingTimer / 0.18;
            const double arc = p.swingCombo == 2 ? 2.6 : 2.0;
            const double direction = p.swingCombo == 1 ? -1 : 1;
            const double theta = aimAngle + (progress - 0.5) * arc * direction;
            weapon->zRotation = theta;
            weapon->position = {6 * std::cos(theta), 6 * std::sin(theta) + 8};
        } else {
            // At rest the blade is turned 0.9 radians off the aim, clockwise on the right and
            // counterclockwise on the left, so that a level aim lowers the point on both sides.
            weapon->zRotation = a.x >= 0 ? aimAngle - 0.9 : aimAngle + 0.9;
            weapon->position = {8 * a.x, 4 + b};
        }
        weapon->isHidden = dodging;
        break;
    }

    if (shield) {
        if (p.isShielding) {
            shield->position = {22 * a.x, 22 * a.y + 8};
            // The quarter turn makes the side that faces up at zero rotation face along the aim.
            shield->zRotation = aimAngle - std::numbers::pi / 2;
            shield->setScale(1.2);
            shield->alpha = 1;
            shield->zPosition = 0.005;
        } else {
            // A lowered shield hangs on the side away from the facing and behind the body, whose
            // depth is 0.002. It is hidden through alpha during a dodge, so the raised branch has
            // to set alpha back to 1.
            shield->position = {f > 0 ? -12.0 : 12.0, b + 8};
            shield->zRotation = 0;
            shield->setScale(0.75);
            shield->alpha = dodging ? 0 : 0.9;
            shield->zPosition = 0.001;
        }
    }

    // The rate grows with speed: 200 gives 70 particles a second, and the cap of 120 is reached at
    // 400. A player standing still leaves a thin trickle of 6.
    if (trail) trail->particleBirthRate = moving || dodging ? std::min(0.25 * s + 20, 120.0) : 6;
}

// ---- Enemies ----

EnemyNode::EnemyNode(const Enemy& e) : kind(e.kind), baseSize(2.9 * e.radius) {
    const double r = e.radius;
    body = sprite(Sprites::enemy(e.kind, e.elite), {baseSize, baseSize}, 0.002);
    shadow = sprite(Sprites::shadow(), {2.2 * r, 0.9 * r}, -5);
    shadow->position = {0, -0.8 * r};
    spawnRing = sprite(Sprites::rune(), {4 * r, 4 * r}, -5.5);
    spawnRing->blendMode = BlendMode::additive;
    if (e.elite) tint(*spawnRing, Palette::gold, 1);
    telegraph = sprite(Sprites::telegraph(), {320, 22}, -4.8);
    // Anchored at the middle of its left edge, the bar starts at the enemy and reaches outwards
    // along its rotation.
    telegraph->anchorPoint = {0, 0.5};
    telegraph->blendMode = BlendMode::additive;
    telegraph->isHidden = true;
    if (e.elite) {
        aura = sprite(Sprites::ring(), {3.2 * r, 3.2 * r}, -4.9);
        tint(*aura, Palette::gold, 1);
        aura->alpha = 0.45;
        aura->blendMode = BlendMode::additive;
    }
    addChild(shadow);
    addChild(spawnRing);
    addChild(telegraph);
    if (aura) addChild(aura);
    addChild(body);
}

void EnemyNode::update(const Enemy& e, double playerX, double playerY, double t) {
    // The seed shifts the clock, so enemies with different seeds do not wobble in step.
    const double u = t + e.animSeed;
    position = {e.pos.x, e.pos.y};

    if (e.spawnTimer > 0) {
        // k climbs from 0 to 1 as the timer falls from 0.85 to 0; the clamp holds it at 0 for a
        // longer timer. Half way, the rune stands at scale 0.8 and the body at 0.65.
        const double k = std::clamp(1 - e.spawnTimer / 0.85, 0.0, 1.0);
        spawnRing->isHidden = false;
        spawnRing->zRotation = 3 * u;
        spawnRing->alpha = 0.5 * k + 0.4;
        spawnRing->setScale(0.4 * k + 0.6);
        body->alpha = 0.8 * k;
        body->setScale(0.7 * k + 0.3);
        shadow->alpha = k;
        telegraph->isHidden = true;
        // Nothing below runs while spawning, so the code after this point must undo the faded body
        // and shadow and hide the rune.
        return;
    }

    spawnRing->isHidden = true;
    body->alpha = 1;
    shadow->alpha = 1;

    // The neutral pose; the switch changes only what a kind and state do differently.
    double x = 1, y = 1, ox = 0, oy = 8;
    // Empty for kinds that never turn, whose rotation is then left alone. The charger starts from
    // 0, which straightens it again after the stunned wobble.
    std::optional<double> rotation;
    const EnemyState st = e.state;
    switch (kind) {
    case EnemyKind::chaser:
        if (st == EnemyState::windup) {
            x = 1.15, y = 0.85;
        } else if (st == EnemyState::lunge) {
            x = 0.85, y = 1.2;
        } else {
            x = 1 + 0.08 * std::sin(9 * u), y = 1 - 0.08 * std::sin(9 * u);
        }
        break;
    case EnemyKind::ranged:
        if (st == EnemyState::aiming) x = y = 1.12;
        oy = 14 + 5 * std::sin(3 * u);
        break;
    case EnemyKind::charger:
        rotation = 0;
        if (st == EnemyState::stunned) {
            oy = 6;
            rotation = 0.12 * std::sin(12 * u);
        } else if (st == EnemyState::charging) {
            x = 1.12, y = 0.9;
        } else if (st == EnemyState::windup) {
            x = 1.08, y = 0.92;
            ox = 2.5 * std::sin(80 * u);
        }
        break;
    }
    // The mirror goes by where the player stands, not by the locked charge direction, and comes
    // last so that it keeps the squash already chosen.
    if (playerX < e.pos.x) x = -x;
    body->xScale = x;
    body->yScale = y;
    body->position = {ox, oy};
    if (rotation) body->zRotation = *rotation;

    const bool warning = st == EnemyState::windup || st == EnemyState::aiming;
    body->color = warning ? rgba(Palette::red, 1) : Color::white();
    // A hit flash outranks the warning pulse, which swings between 0.10 and 0.60.
    body->colorBlendFactor = e.hitFlash > 0 ? 0.9 : warning ? 0.35 + 0.25 * std::sin(30 * u) : 0;

    if (aura) {
        aura->zRotation = 1.5 * u;
        aura->alpha = 0.35 + 0.15 * std::sin(4 * u);
    }

    if (kind == EnemyKind::ranged && st == EnemyState::aiming) {
        telegraph->isHidden = false;
        // The ranged aim line follows the player from frame to frame, at half the bar's length
        // (160 points).
        telegraph->zRotation = std::atan2(playerY - e.pos.y, playerX - e.pos.x);
        telegraph->alpha = 0.35;
        telegraph->xScale = 0.5;
    } else if (kind == EnemyKind::charger && st == EnemyState::windup) {
        telegraph->isHidden = false;
        // The charger's bar shows the direction it has locked, at the full 320 points, so it does
        // not follow a player who steps aside.
        telegraph->zRotation = std::atan2(e.lockedDir.y, e.lockedDir.x);
        telegraph->alpha = 0.5 + 0.4 * std::sin(25 * u);
        telegraph->xScale = 1;
    } else {
        telegraph->isHidden = true;
    }
}

// ---- Boss ----

BossNode::BossNode() {
    // The first textures must match the starting value of phaseShown, because the update swaps
    // them only when the phase differs from it.
    core = sprite(Sprites::bossCore(Sprites::bossCoreKey(1), 1), {124, 124}, 0.003);
    shadow = sprite(Sprites::shadow(), {120, 40}, -5);
    shadow->position = {0, -46};
    telegraph = sprite(Sprites::telegraph(), {520, 70}, -4.8);
    telegraph->anchorPoint = {0, 0.5};
    telegraph->blendMode = BlendMode::additive;
    telegraph->isHidden = true;
    warningRing = sprite(Sprites::ring(), {220, 220}, -4.8);
    tint(*warningRing, Palette::red, 1);
    warningRing->blendMode = BlendMode::additive;
    warningRing->isHidden = true;
    addChild(shadow);
    addChild(telegraph);
    addChild(warningRing);
    // Six shards fit the spacing of a sixth of a turn in the update; another count needs another
    // spacing there.
    for (int i = 0; i < 6; ++i) {
        shards.push_back(sprite(Sprites::bossShard(1), {22, 40}, 0.002));
        addChild(shards.back());
    }
    addChild(core);
}

void BossNode::update(const Boss& boss, double introTimer, double t) {
    position = {boss.pos.x, boss.pos.y};
    if (boss.phase != phaseShown) {
        phaseShown = static_cast<int>(boss.phase);
        core->texture = Sprites::bossCore(Sprites::bossCoreKey(phaseShown), phaseShown);
        for (const SpriteRef& s : shards) s->texture = Sprites::bossShard(phaseShown);
    }
    const BossState st = boss.state;
    // Grows from 0 to 1 over the 2.2 s intro and is 1 in other states. With 1.1 s left the core is
    // half opaque and, before its pulse, at 0.6 of its size.
    const double k = st == BossState::intro ? std::clamp(1 - introTimer / 2.2, 0.0, 1.0) : 1.0;

    const double e = st == BossState::slamWindup ? 1.15 + 0.05 * std::sin(30 * t) : 1;
    core->setScale((0.8 * k + 0.2) * (1 + 0.04 * std::sin(4 * t)) * e);
    core->alpha = k;
    core->position = {0, 18 + 6 * std::sin(2 * t)};
    core->zRotation = st == BossState::dashing ? 14 * t : 0.08 * std::sin(0.8 * t);
    core->color = Color::white();
    core->colorBlendFactor = boss.hitFlash > 0 ? 0.8 : st == BossState::phaseShift ? 0.5 + 0.4 * std::sin(20 * t) : 0;

    const double w = boss.phase == 3 ? 3.2 : boss.phase == 2 ? 2.2 : 1.4;
    // The shards draw in from 78 to 52 points during a slam windup; in the intro they spread out
    // from the centre.
    const double R = st == BossState::slamWindup ? 52 * k : 78 * k;
    for (std::size_t i = 0; i < shards.size(); ++i) {
        SpriteNode& s = *shards[i];
        const double phi = static_cast<double>(i) * std::numbers::pi / 3 + w * t;
        // The orbit is flattened to three quarters of its height and centred 18 points up, around
        // the core's resting height.
        s.position = {R * std::cos(phi), 0.75 * R * std::sin(phi) + 18};
        s.zRotation = phi - std::numbers::pi / 2;
        s.alpha = k;
        // Shards on the upper half of the orbit go behind the core (0.003) and those on the lower
        // half in front, which makes the flat ellipse read as a tilted circle.
        s.zPosition = std::sin(phi) > 0 ? 0.001 : 0.004;
    }

    if (st == BossState::dashWindup) {
        telegraph->isHidden = false;
        telegraph->zRotation = std::atan2(boss.dashDir.y, boss.dashDir.x);
        telegraph->alpha = 0.45 + 0.35 * std::sin(28 * t);
    } else {
        telegraph->isHidden = true;
    }
    warningRing->isHidden = st != BossState::slamWindup;
    if (st == BossState::slamWindup) {
        warningRing->setScale(1 + 0.06 * std::sin(20 * t));
        warningRing->alpha = 0.6;
    }
    alpha = boss.alive ? 1 : 0;
}

}  // namespace qv
