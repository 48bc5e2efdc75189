/*
 * Creates the particle bursts, sparks and sword slashes, and ages whatever the pool holds in a
 * single loop. Creators configure a node and pass it to add with a motion and a life; update turns
 * its age into a progress from 0 to 1, and applyMotion turns that into a look. The items stay in
 * order of arrival, which dropping the oldest relies on. Particles animate through their emitter,
 * so for them the pool only decides when the node leaves.
 */
#include "scene/FXSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "art/Drawing.h"
#include "art/Sprites.h"
#include "platform/scene/EmitterNode.h"
#include "platform/scene/SpriteNode.h"

namespace qv {

namespace {

// The settings every pooled particle burst shares; the rest is the caller's.
std::shared_ptr<EmitterNode> oneShotEmitter(RGB colour, int count, TextureRef texture, double x, double y,
                                            const NodeRef& layer) {
    auto e = std::make_shared<EmitterNode>();
    e->particleTexture = std::move(texture);
    e->numParticlesToEmit = count;
    // At this rate the whole count is born within about a sixtieth of a second: 20 particles come
    // at 1200 a second.
    e->particleBirthRate = 60.0 * count;
    e->particleAlpha = 1;
    e->particleColor = rgba(colour, 1);
    e->particleColorBlendFactor = 1;
    e->particleBlendMode = BlendMode::additive;
    e->particlePositionRange = {6, 6};
    e->position = {x, y};
    e->setTargetNode(layer);
    e->zPosition = 40;
    return e;
}

void applyMotion(Node& node, const FXMotion& m, double p, double dt) {
    switch (m.kind) {
    case FXMotion::Kind::floatText:
        // The rise slows to a stop as p nears 1, so a text climbs about half of rise times life:
        // 60 points a second over 0.8 s gives roughly 24. This is the one motion that adds to the
        // node's state; the others set it outright from p.
        node.position.y += m.a * dt * (1 - p);
        // Starts at 1.6 times the pop scale and settles to it over the first 15% of the life.
        node.setScale(p < 0.15 ? m.b * (1 + 0.6 * (1 - p / 0.15)) : m.b);
        node.alpha = p < 0.6 ? 1 : 1 - (p - 0.6) / 0.4;
        break;
    case FXMotion::Kind::ring:
        // Eases out: at half the life the ring has covered three quarters of its growth.
        node.setScale(m.a + (m.b - m.a) * (1 - (1 - p) * (1 - p)));
        node.alpha = m.c * (1 - p);
        break;
    case FXMotion::Kind::fade:
        node.alpha = m.a * (1 - p);
        break;
    case FXMotion::Kind::slash:
        node.zRotation = m.a + m.b * p;
        node.alpha = 1 - p * p;
        node.setScale(0.9 + 0.25 * p);
        break;
    case FXMotion::Kind::emitter:
        break;
    case FXMotion::Kind::ghost:
        node.alpha = 0.45 * (1 - p);
        break;
    }
}

}  // namespace

FXSystem::FXSystem(NodeRef l) : layer(std::move(l)) {}

void FXSystem::add(NodeRef node, FXMotion motion, double life) {
    if (!enabled || !node) return;
    if (items_.size() >= kMaxItems) {
        items_.front().node->removeFromParent();
        items_.erase(items_.begin());
    }
    // The node joins the layer first, because the next line moves the pointer away.
    layer->addChild(node);
    items_.push_back({std::move(node), 0, life, motion});
}

void FXSystem::burst(RGB colour, int count, TextureRef texture, double x, double y, double speed, double lifetime,
                     double scale, double angle, double angleRange, double yAcceleration) {
    // Checked here as well as in add, to avoid building an emitter that would be thrown away.
    if (!enabled) return;
    auto e = oneShotEmitter(colour, count, texture ? std::move(texture) : Sprites::glow(), x, y, layer);
    e->particleLifetime = lifetime;
    e->particleLifetimeRange = 0.5 * lifetime;
    e->emissionAngle = angle;
    e->emissionAngleRange = angleRange;
    e->particleSpeed = speed;
    e->particleSpeedRange = 0.7 * speed;
    // Alpha falls from 1 to 0 in one lifetime; the lower bound keeps a zero lifetime from dividing
    // by zero.
    e->particleAlphaSpeed = -1 / std::max(lifetime, 0.05);
    e->particleScale = scale;
    e->particleScaleRange = 0.5 * scale;
    e->particleScaleSpeed = -scale / std::max(1.2 * lifetime, 0.05);
    e->yAcceleration = yAcceleration;
    // The node must outlast its particles: with a lifetime of 0.5 it stays 0.9 s, while the range
    // adds at most 0.25 s to a particle.
    add(e, FXMotion::emitter(), 1.6 * lifetime + 0.1);
}

void FXSystem::sparks(RGB colour, int count, std::optional<double> direction, double x, double y) {
    if (!enabled) return;
    auto e = oneShotEmitter(colour, count, Sprites::spark(), x, y, layer);
    // The numbers here are burst's formulas worked out for a lifetime of 0.28, a speed of 260 and
    // a scale of 0.55, for example -1 / 0.28 for the alpha speed and 1.6 * 0.28 + 0.1 for the
    // life. Changing one of those three means recomputing what depends on it.
    e->particleLifetime = 0.28;
    e->particleLifetimeRange = 0.14;
    e->emissionAngle = direction.value_or(0);
    e->emissionAngleRange = direction ? 1.2 : 2 * std::numbers::pi;
    e->particleSpeed = 260;
    e->particleSpeedRange = 182;
    e->particleAlphaSpeed = -3.571428571428571;
    e->particleScale = 0.55;
    e->particleScaleRange = 0.275;
    e->particleScaleSpeed = -1.6369047619047619;
    add(e, FXMotion::emitter(), 0.548);
}

void FXSystem::slash(int comboStep, double x, double y, double angle) {
    if (!enabled) return;
    const double side = comboStep == 2 ? 200 : 170;
    auto s = std::make_shared<SpriteNode>(Sprites::slash(), Size{side, side});
    s->blendMode = BlendMode::additive;
    s->position = {x, y};
    s->zPosition = 36;
    if (comboStep == 2) {
        s->color = rgba(Palette::gold, 1);
        s->colorBlendFactor = 0.6;
    }
    // The crescent turns through the angle, starting half a sweep before it. At angle 0, step 1
    // goes from 0.45 to -0.45, reversed like the knight's own swing.
    const double sweep = comboStep == 1 ? -0.9 : 0.9;
    add(s, FXMotion::slash(angle - 0.5 * sweep, sweep), 0.16);
}

void FXSystem::update(double dt) {
    // Survivors slide down over removed items, so one pass removes any number of them and keeps
    // the order.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        const double age = item.age + dt;
        // An effect without a life shows its last look once and goes.
        const double p = item.life > 0 ? std::min(age / item.life, 1.0) : 1.0;
        applyMotion(*item.node, item.motion, p, dt);
        if (item.life <= age) {
            item.node->removeFromParent();
            continue;
        }
        item.age = age;
        // The test avoids moving an item onto itself while nothing has been removed yet.
        if (kept != i) items_[kept] = std::move(item);
        ++kept;
    }
    items_.resize(kept);
}

void FXSystem::clear() {
    for (Item& item : items_) item.node->removeFromParent();
    items_.clear();
}

}  // namespace qv
