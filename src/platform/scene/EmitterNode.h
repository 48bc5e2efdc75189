#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/canvas/Color.h"
#include "platform/canvas/Texture.h"
#include "platform/scene/Node.h"
#include "platform/scene/ParticleRandom.h"

namespace qv {

// A colour at a time of a particle's life (0 at birth, 1 at its end).
struct ColorKeyframe {
    double time = 0;
    Color color;
};

// A particle as it stands: in the target node's space once born (or the emitter's own
// space when there is no target).
struct Particle {
    Point position;
    Point velocity;
    double age = 0;
    double lifetime = 0;
    double scale = 1;
    double alpha = 1;
};

// Emits textured particles. Every "range" is uniform in ± range / 2 around its value; the
// per-second speeds (alpha, scale) and accelerations apply linearly over a particle's life.
// A birth rate emits continuously; with `numParticlesToEmit` above 0 it stops after that
// many. Particles are drawn oldest first.
//
// With a target node, a particle lives in the target's space once born: it stays where it
// was born when the emitter moves on, and it is drawn at the target's depth (just after the
// target's own children) with the target's alpha. Without one it follows the emitter.
//
// The scene advances every emitter in its tree once per frame by the real frame time, with
// the scene's presentation random generator.
class EmitterNode : public Node {
public:
    TextureRef particleTexture;
    // The particle's size at scale 1; zero takes the texture's point size.
    Size particleSize;
    int numParticlesToEmit = 0;  // 0: no end
    double particleBirthRate = 0;  // particles a second
    double particleLifetime = 1;
    double particleLifetimeRange = 0;
    double particleSpeed = 0;
    double particleSpeedRange = 0;
    double emissionAngle = 0;  // radians, counter-clockwise from +x
    double emissionAngleRange = 0;
    double particleScale = 1;
    double particleScaleRange = 0;
    double particleScaleSpeed = 0;
    double particleAlpha = 1;
    double particleAlphaRange = 0;
    double particleAlphaSpeed = 0;
    double xAcceleration = 0;
    double yAcceleration = 0;
    Size particlePositionRange;
    Color particleColor = Color::white();
    double particleColorBlendFactor = 0;
    // When not empty, the particle's colour over its life, linear between keyframes (sorted
    // by time); it replaces `particleColor`.
    std::vector<ColorKeyframe> particleColorSequence;
    BlendMode particleBlendMode = BlendMode::normal;

    void setTargetNode(const NodeRef& target) { target_ = target; }
    NodeRef targetNode() const { return target_.lock(); }

    // Ages, moves and emits; normally called by the scene.
    void advanceSimulationTime(double dt, ParticleRandom& random);
    // Forgets every particle and every emission so far.
    void resetSimulation();

    const std::vector<Particle>& particles() const { return particles_; }
    std::size_t particleCount() const { return particles_.size(); }
    // Particles emitted since the last reset.
    int emittedCount() const { return emitted_; }

    // The colour of a particle at a fraction of its life.
    Color colorAt(double lifeFraction) const;

    // Particles are drawn by the scene's draw list (at the target's place in the tree).
    void appendParticleDraws(const NodeFrame& space, DrawList& out) const;

private:
    void emit(ParticleRandom& random, const Transform& toTarget);

    std::weak_ptr<Node> target_;
    std::vector<Particle> particles_;
    double pending_ = 0;
    int emitted_ = 0;
};

}  // namespace qv
