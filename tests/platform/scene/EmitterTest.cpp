/*
 * Steps particle emitters by fixed amounts of time and checks births, deaths, motion, colour over
 * a life and the place where particles are drawn. An emitter is advanced either alone, with a
 * ParticleRandom that the test holds, or along with its scene through advanceParticles, after
 * which a DrawList shows where its particles are. No test waits on a clock.
 */
#include <gtest/gtest.h>

#include "SceneFixtures.h"
#include "platform/scene/DrawList.h"
#include "platform/scene/EmitterNode.h"

namespace qv {
namespace {

// The rate is 60 times the count, so a single step of 1/60 s is due the whole burst: a count of 12
// gives 720 a second, thus 12 in that step. A count of 0 sets no limit.
std::shared_ptr<EmitterNode> burst(int count, double lifetime, double lifetimeRange) {
    auto e = std::make_shared<EmitterNode>();
    e->particleTexture = test::solidTexture(4, 4, Color::white());
    e->numParticlesToEmit = count;
    e->particleBirthRate = 60.0 * count;
    e->particleLifetime = lifetime;
    e->particleLifetimeRange = lifetimeRange;
    return e;
}

TEST(Emitter, ABurstLeavesWithinOneFrameAndStopsAtItsCount) {
    ParticleRandom random;
    for (int count : {1, 7, 12, 40}) {
        auto e = burst(count, 1, 0);
        e->advanceSimulationTime(1.0 / 60, random);
        // Rate times step may round to just under a whole number. The last particle may not be
        // held over to the next frame for that, hence the several counts.
        EXPECT_EQ(e->particleCount(), static_cast<std::size_t>(count)) << count;
        for (int i = 0; i < 10; ++i) e->advanceSimulationTime(1.0 / 60, random);
        EXPECT_EQ(e->emittedCount(), count);
    }
}

TEST(Emitter, ContinuousRateEmitsByTime) {
    ParticleRandom random;
    auto e = burst(0, 10, 0);
    // burst(0, ...) leaves the rate at 60 * 0 = 0, so it is set here. Sixty steps of 1/60 s at 30
    // a second make 30, give or take one for rounding.
    e->particleBirthRate = 30;
    for (int i = 0; i < 60; ++i) e->advanceSimulationTime(1.0 / 60, random);
    EXPECT_NEAR(e->emittedCount(), 30, 1);
    e->particleBirthRate = 0;
    for (int i = 0; i < 60; ++i) e->advanceSimulationTime(1.0 / 60, random);
    EXPECT_NEAR(e->emittedCount(), 30, 1);
}

TEST(Emitter, LifetimesStayWithinHalfTheRangeAndParticlesDieOnTime) {
    ParticleRandom random;
    auto e = burst(200, 0.5, 0.25);
    e->advanceSimulationTime(1.0 / 60, random);
    ASSERT_EQ(e->particleCount(), 200u);
    double lo = 1, hi = 0;
    for (const Particle& p : e->particles()) {
        lo = std::min(lo, p.lifetime);
        hi = std::max(hi, p.lifetime);
    }
    // The range is the full width around the middle: 0.5 - 0.25 / 2 = 0.375 and 0.5 + 0.25 / 2 =
    // 0.625.
    EXPECT_GE(lo, 0.375);
    EXPECT_LE(hi, 0.625);
    EXPECT_LT(lo, 0.4);  // the range is used, not just its middle
    EXPECT_GT(hi, 0.6);
    e->advanceSimulationTime(0.36, random);
    EXPECT_GT(e->particleCount(), 0u);
    // This makes 0.63 s since the birth step, past the longest possible life of 0.625 s.
    e->advanceSimulationTime(0.27, random);
    EXPECT_EQ(e->particleCount(), 0u);
}

TEST(Emitter, SpeedsAlphaScaleAndAccelerationApplyLinearly) {
    ParticleRandom random;
    auto e = burst(1, 10, 0);
    e->particleSpeed = 100;
    e->emissionAngle = 0;
    e->particleAlpha = 1;
    e->particleAlphaSpeed = -0.5;
    e->particleScale = 2;
    e->particleScaleSpeed = -1;
    e->yAcceleration = -10;
    // This step gives birth to the particle and must not age it as well. The values below come
    // from the next step of 1 s alone: alpha 1 - 0.5, scale 2 - 1, x 100. If newborns moved too, x
    // would be about 101.7.
    e->advanceSimulationTime(1.0 / 60, random);
    e->advanceSimulationTime(1.0, random);
    const Particle& p = e->particles().at(0);
    EXPECT_NEAR(p.alpha, 0.5, 1e-9);
    EXPECT_NEAR(p.scale, 1, 1e-9);
    EXPECT_NEAR(p.position.x, 100, 1e-9);
    EXPECT_NEAR(p.velocity.y, -10, 1e-9);
}

TEST(Emitter, ColourSequenceIsInterpolatedOverTheLife) {
    EmitterNode e;
    e.particleColorSequence = {{0, {1, 0, 0, 1}}, {0.5, {0, 1, 0, 1}}, {1, {0, 0, 1, 1}}};
    EXPECT_DOUBLE_EQ(e.colorAt(0).r, 1);
    // A quarter of the life is halfway between the stops at 0 and 0.5, so red and green are equal.
    EXPECT_DOUBLE_EQ(e.colorAt(0.25).r, 0.5);
    EXPECT_DOUBLE_EQ(e.colorAt(0.25).g, 0.5);
    EXPECT_DOUBLE_EQ(e.colorAt(0.75).b, 0.5);
    EXPECT_DOUBLE_EQ(e.colorAt(1).b, 1);
}

TEST(Emitter, ParticlesInATargetStayWhereTheyWereBornAndDrawAtItsDepth) {
    Scene scene({200, 200});
    auto ground = std::make_shared<Node>();
    ground->zPosition = 3;
    auto mover = std::make_shared<Node>();
    mover->zPosition = 10;
    scene.addChild(ground);
    scene.addChild(mover);
    auto e = burst(1, 10, 0);
    e->zPosition = -5.5;
    e->position = {0, -6};
    e->setTargetNode(ground);
    mover->position = {50, 50};
    mover->addChild(e);
    scene.advanceParticles(1.0 / 60);
    mover->position = {150, 150};
    scene.advanceParticles(1.0 / 60);
    DrawList list;
    list.build(scene);
    ASSERT_EQ(list.items().size(), 1u);
    const DrawItem& item = list.items()[0];
    // The depth is that of the target, 3, and not the emitter's own 10 - 5.5 = 4.5.
    EXPECT_DOUBLE_EQ(item.depth, 3);
    // The middle of two opposite corners is the particle's centre. It was born at {50, 50 - 6} =
    // {50, 44} and stays there though mover has gone on to {150, 150}.
    EXPECT_NEAR((item.corners[0].x + item.corners[2].x) / 2, 50, 1e-9);
    EXPECT_NEAR((item.corners[0].y + item.corners[2].y) / 2, 44, 1e-9);
}

TEST(Emitter, WithoutATargetParticlesFollowTheEmitter) {
    Scene scene({200, 200});
    auto e = burst(1, 10, 0);
    scene.addChild(e);
    scene.advanceParticles(1.0 / 60);
    // No step runs after this move, yet the particle is drawn at the new place: its position is
    // relative to the emitter.
    e->position = {80, 20};
    DrawList list;
    list.build(scene);
    ASSERT_EQ(list.items().size(), 1u);
    EXPECT_NEAR((list.items()[0].corners[0].x + list.items()[0].corners[2].x) / 2, 80, 1e-9);
}

TEST(Emitter, SameSeedSameParticles) {
    // The random numbers must start afresh with each new scene; a source carried on from the first
    // run would give other positions. Lives are 0.3 s at least and ten steps take 0.17 s, so all
    // 30 particles are still there to compare.
    auto run = [] {
        Scene scene({100, 100});
        auto e = burst(30, 0.4, 0.2);
        e->particleSpeed = 80;
        e->particleSpeedRange = 56;
        e->emissionAngleRange = 6.28;
        scene.addChild(e);
        for (int i = 0; i < 10; ++i) scene.advanceParticles(1.0 / 60);
        std::vector<double> xs;
        for (const Particle& p : e->particles()) xs.push_back(p.position.x);
        return xs;
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace qv
