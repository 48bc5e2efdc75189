/*
 * Simulates particles step by step and turns the living ones into textured quads. A step moves and
 * ages the particles, removes those at their end, then adds the births that are due. The emitter's
 * placement relative to its target enters only at birth, through toTarget; from then on a particle
 * moves in the target's coordinates. Drawing changes no particle and maps each through the frame
 * it is given.
 */
#include "platform/scene/EmitterNode.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/DrawList.h"

namespace qv {

namespace {

// A birth rate times a frame time lands a hair below the whole number it stands for
// (60 x 12 x (1/60)); such a particle is due now, not a frame later.
constexpr double kDueSlack = 1e-9;

// Leaves out the translation, as velocities and extents turn and stretch with a space but do not
// shift.
Point linearPart(const Transform& t, Point v) { return {t.a * v.x + t.c * v.y, t.b * v.x + t.d * v.y}; }

}  // namespace

void EmitterNode::resetSimulation() {
    particles_.clear();
    pending_ = 0;
    emitted_ = 0;
}

void EmitterNode::advanceSimulationTime(double dt, ParticleRandom& random) {
    // The negated test also turns away a NaN step.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.x += xAcceleration * dt;
        // Velocity changes before position, so a step's acceleration already counts in its move:
        // from rest, -100 over 0.1 s gives velocity -10 and a move of -1.
        p.velocity.y += yAcceleration * dt;
        p.position.x += p.velocity.x * dt;
        p.position.y += p.velocity.y * dt;
        p.alpha += particleAlphaSpeed * dt;
        p.scale += particleScaleSpeed * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    const bool finished = numParticlesToEmit > 0 && emitted_ >= numParticlesToEmit;
    if (finished || !(particleBirthRate > 0) || !std::isfinite(particleBirthRate)) {
        pending_ = 0;
        return;
    }
    // The fraction carries over: 90 a second at 1/60 s adds 1.5, so one is born and 0.5 waits; the
    // next step reaches 2 and two are born.
    pending_ += particleBirthRate * dt;
    if (pending_ < 1 - kDueSlack) return;

    Transform toTarget;
    if (NodeRef target = target_.lock(); target && target.get() != this) {
        Node* root = this;
        while (root->parent()) root = root->parent();
        Node* targetRoot = target.get();
        while (targetRoot->parent()) targetRoot = targetRoot->parent();
        // Goes from the emitter's space up to the root and down into the target's. Without a
        // common root toTarget stays the identity.
        if (root == targetRoot) toTarget = compose(inverted(target->rootTransform()), rootTransform());
    }
    while (pending_ >= 1 - kDueSlack) {
        pending_ -= 1;
        emit(random, toTarget);
        if (numParticlesToEmit > 0 && emitted_ >= numParticlesToEmit) {
            pending_ = 0;
            break;
        }
    }
    // A birth let through by the slack can leave this a hair below zero.
    pending_ = std::max(pending_, 0.0);
}

void EmitterNode::emit(ParticleRandom& random, const Transform& toTarget) {
    // Counted before the lifetime is known, so a particle refused below still uses up one of
    // numParticlesToEmit.
    ++emitted_;
    Particle p;
    p.lifetime = random.around(particleLifetime, particleLifetimeRange);
    const double angle = random.around(emissionAngle, emissionAngleRange);
    const double speed = random.around(particleSpeed, particleSpeedRange);
    p.scale = random.around(particleScale, particleScaleRange);
    p.alpha = random.around(particleAlpha, particleAlphaRange);
    const double dx = random.around(0, particlePositionRange.width);
    const double dy = random.around(0, particlePositionRange.height);
    // Every kept particle has a positive lifetime, which the division by it when drawing needs.
    if (!(p.lifetime > 0)) return;
    p.position = toTarget.apply({dx, dy});
    p.velocity = linearPart(toTarget, {std::cos(angle) * speed, std::sin(angle) * speed});
    particles_.push_back(p);
}

Color EmitterNode::colorAt(double f) const {
    const auto& keys = particleColorSequence;
    if (keys.empty()) return particleColor;
    if (f <= keys.front().time) return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // The first keyframe at or after f ends the span: between keys at 0.2 and 0.6, f = 0.3
        // gives u = 0.25.
        if (f <= keys[i].time) {
            const ColorKeyframe& a = keys[i - 1];
            const ColorKeyframe& b = keys[i];
            const double span = b.time - a.time;
            const double u = span > 0 ? (f - a.time) / span : 1;
            return {a.color.r + (b.color.r - a.color.r) * u, a.color.g + (b.color.g - a.color.g) * u,
                    a.color.b + (b.color.b - a.color.b) * u, a.color.a + (b.color.a - a.color.a) * u};
        }
    }
    return keys.back().color;
}

void EmitterNode::appendParticleDraws(const NodeFrame& space, DrawList& out) const {
    if (!particleTexture || particleTexture->empty() || particles_.empty()) return;
    const double width = particleSize.width > 0 ? particleSize.width : particleTexture->width();
    const double height = particleSize.height > 0 ? particleSize.height : particleTexture->height();
    const Transform& t = space.toScene;
    for (const Particle& p : particles_) {
        const double scale = std::max(p.scale, 0.0);
        // Clamped only here; the stored alpha runs on, so one born at 1.5 and fading by 1 a second
        // stays full for half a second.
        const double alpha = std::clamp(p.alpha, 0.0, 1.0) * space.alpha;
        if (scale == 0 || alpha <= 0) continue;
        const Point c = t.apply(p.position);
        // Half edges from the centre: width 16 at scale 0.5 reaches 4 to each side before the
        // space's own transform.
        const Point ux = linearPart(t, {width * scale / 2, 0});
        const Point uy = linearPart(t, {0, height * scale / 2});
        DrawItem item;
        item.corners = {Point{c.x - ux.x - uy.x, c.y - ux.y - uy.y}, Point{c.x + ux.x - uy.x, c.y + ux.y - uy.y},
                        Point{c.x + ux.x + uy.x, c.y + ux.y + uy.y}, Point{c.x - ux.x + uy.x, c.y - ux.y + uy.y}};
        item.texture = &particleTexture;
        const Color colour = colorAt(p.age / p.lifetime);
        item.color = colour.withAlpha(colour.a * alpha);
        item.colorBlendFactor = particleColorBlendFactor;
        item.blendMode = particleBlendMode;
        item.depth = space.depth;
        // All the particles share one depth and order, so they keep the order they are added in.
        item.order = space.order;
        out.add(item);
    }
}

}  // namespace qv
