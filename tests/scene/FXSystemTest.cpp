/*
 * Tests the effect pool on bare nodes, without a game scene. Adding, updating and clearing must
 * keep the item list and the layer's children in step, and a disabled pool must touch neither.
 * Time moves only through update(), so each test chooses the exact age at which a curve or an
 * ending is read.
 */
#include <cmath>
#include <memory>
#include <numbers>

#include <gtest/gtest.h>

#include "platform/scene/EmitterNode.h"
#include "platform/scene/SpriteNode.h"
#include "scene/FXSystem.h"

namespace qv {
namespace {

// The layer is declared before the pool because the pool is built from it. add() hands back a
// reference of its own, so a test can still examine a node after the pool has dropped it.
struct Pool {
    NodeRef layer = std::make_shared<Node>();
    FXSystem fx{layer};
    NodeRef add(FXMotion motion, double life) {
        auto node = std::make_shared<Node>();
        fx.add(node, motion, life);
        return node;
    }
};

// The loop starts at 1 because the first effect is already in, which fills the pool to 220. One
// more pushes out the oldest during add() itself, with no update in between.
TEST(FXSystem, TheTwoHundredAndTwentyFirstEffectDropsTheOldestAtOnce) {
    Pool p;
    const NodeRef first = p.add(FXMotion::fade(1), 5);
    for (int i = 1; i < 220; ++i) p.add(FXMotion::fade(1), 5);
    EXPECT_EQ(p.fx.items().size(), 220u);
    EXPECT_EQ(first->parent(), p.layer.get());
    const NodeRef newest = p.add(FXMotion::fade(1), 5);
    EXPECT_EQ(p.fx.items().size(), 220u);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(p.fx.items().back().node, newest);
    EXPECT_EQ(p.layer->children().size(), 220u);
}

// After 0.1 of 0.16 the progress is 0.625, so alpha is 0.8 times 0.375, or 0.3. The second update
// reaches age 0.2; progress is held at 1, and the motion is applied before the node is removed.
TEST(FXSystem, AnEffectIsRemovedOnTheUpdateThatReachesItsLifeAfterItsLastMotion) {
    Pool p;
    const NodeRef node = p.add(FXMotion::fade(0.8), 0.16);
    p.fx.update(0.1);
    ASSERT_EQ(p.fx.items().size(), 1u);
    EXPECT_NEAR(node->alpha, 0.8 * (1 - 0.1 / 0.16), 1e-12);
    p.fx.update(0.1);
    EXPECT_TRUE(p.fx.items().empty());
    EXPECT_EQ(node->parent(), nullptr);
    EXPECT_EQ(node->alpha, 0);  // the motion ran with progress 1
}

TEST(FXSystem, MotionsFollowTheirCurves) {
    struct Case {
        const char* what;
        FXMotion motion;
        double at;  // fraction of a life of 1 s
        double scale;
        double alpha;
    };
    // The ring at half its life has covered 0.75 of its way, 1 minus 0.5 squared, so its scale is
    // 0.3 + 1.1 * 0.75 = 1.125. The ghost's alpha is half of 0.45.
    const Case cases[] = {
        {"float text pops at its start", FXMotion::floatText(40, 1), 0.0001, 1.6, 1},
        {"float text settles after 15 %", FXMotion::floatText(40, 1), 0.15, 1, 1},
        {"float text fully visible until 60 %", FXMotion::floatText(40, 1), 0.6, 1, 1},
        {"float text gone at its end", FXMotion::floatText(40, 1), 1, 1, 0},
        {"ring fast start, slow end", FXMotion::ring(0.3, 1.4, 1), 0.5, 0.3 + 1.1 * 0.75, 0.5},
        {"ghost fades from 0.45", FXMotion::ghost(), 0.5, 1, 0.225},
        {"slash grows and fades", FXMotion::slash(0, 0.9), 0.5, 1.025, 0.75},
    };
    for (const Case& c : cases) {
        Pool p;
        const NodeRef node = p.add(c.motion, 1);
        p.fx.update(c.at);
        // The scale gets a wider tolerance because the pop is read just after its start, when it
        // may already be slightly below 1.6.
        EXPECT_NEAR(node->xScale, c.scale, 2e-3) << c.what;
        EXPECT_NEAR(node->alpha, c.alpha, 1e-9) << c.what;
    }
}

// One step moves the text by speed times frame time times the share of life left after the step:
// 50 * 0.5 * 0.5 = 12.5. Using the share before the step would give 25.
TEST(FXSystem, FloatTextRisesByTheFrameTimeSlowingToItsEnd) {
    Pool p;
    const NodeRef node = p.add(FXMotion::floatText(50, 1), 1);
    p.fx.update(0.5);
    EXPECT_NEAR(node->position.y, 50 * 0.5 * 0.5, 1e-12);
}

// Clearing must also detach the nodes from the layer; the test's own reference to the first one
// shows that its parent is gone.
TEST(FXSystem, ClearEmptiesThePoolAndALaterAddStartsAFreshOne) {
    Pool p;
    const NodeRef a = p.add(FXMotion::fade(1), 1);
    p.fx.sparks({1, 0, 0}, 8, std::nullopt, 10, 10);
    p.fx.clear();
    EXPECT_TRUE(p.fx.items().empty());
    EXPECT_TRUE(p.layer->children().empty());
    EXPECT_EQ(a->parent(), nullptr);
    p.add(FXMotion::fade(1), 1);
    EXPECT_EQ(p.fx.items().size(), 1u);
    EXPECT_EQ(p.fx.items().front().age, 0);
}

// Goes through the plain add as well as the ready-made effects, since none of them may get past
// the switch.
TEST(FXSystem, ADisabledPoolAddsNothing) {
    Pool p;
    p.fx.enabled = false;
    p.add(FXMotion::fade(1), 1);
    p.fx.burst({1, 1, 1}, 5, nullptr, 0, 0, 100, 0.4, 1, 0, 6.28, 0);
    p.fx.sparks({1, 1, 1}, 5, 1.0, 0, 0);
    p.fx.slash(2, 0, 0, 0);
    EXPECT_TRUE(p.fx.items().empty());
    EXPECT_TRUE(p.layer->children().empty());
}

// Without a direction the sparks cover the full circle; with one they are centred on it with a
// range of 1.2.
TEST(FXSystem, SparksScatterAllAroundOrWithinTheirDirection) {
    Pool p;
    p.fx.sparks({1, 1, 1}, 6, std::nullopt, 0, 0);
    p.fx.sparks({1, 1, 1}, 6, 0.5, 0, 0);
    ASSERT_EQ(p.fx.items().size(), 2u);
    const auto& all = dynamic_cast<const EmitterNode&>(*p.fx.items()[0].node);
    const auto& aimed = dynamic_cast<const EmitterNode&>(*p.fx.items()[1].node);
    EXPECT_NEAR(all.emissionAngleRange, 2 * std::numbers::pi, 1e-12);
    EXPECT_EQ(aimed.emissionAngle, 0.5);
    EXPECT_EQ(aimed.emissionAngleRange, 1.2);
    EXPECT_EQ(aimed.numParticlesToEmit, 6);
    EXPECT_EQ(aimed.particleBirthRate, 360);
    EXPECT_EQ(aimed.targetNode(), p.layer);
    EXPECT_NEAR(p.fx.items()[1].life, 0.548, 1e-12);
}

// Particles of 0.5 give 0.5 * 1.6 + 0.1 = 0.9 for the whole effect. Passing no texture must still
// leave the emitter with one.
TEST(FXSystem, BurstLivesOnePointSixOfItsParticlesPlusATenth) {
    Pool p;
    p.fx.burst({1, 1, 1}, 10, nullptr, 3, 4, 100, 0.5, 1, 0, 1, -50);
    ASSERT_EQ(p.fx.items().size(), 1u);
    EXPECT_NEAR(p.fx.items()[0].life, 0.9, 1e-12);
    const auto& e = dynamic_cast<const EmitterNode&>(*p.fx.items()[0].node);
    EXPECT_TRUE(e.particleTexture);
    EXPECT_EQ(e.zPosition, 40);
    EXPECT_EQ(e.yAcceleration, -50);
}

// Step 1 sweeps the other way, and step 2 is larger and tinted. At half its life the slash must
// point exactly along the swing angle of 1.0, whichever way it turns.
TEST(FXSystem, TheSlashTurnsThroughItsSweepCentredOnTheSwing) {
    struct Case {
        int step;
        double size;
        double sweep;
        double blend;
    };
    for (const Case c : {Case{0, 170, 0.9, 0}, Case{1, 170, -0.9, 0}, Case{2, 200, 0.9, 0.6}}) {
        Pool p;
        p.fx.slash(c.step, 0, 0, 1.0);
        const auto& s = dynamic_cast<const SpriteNode&>(*p.fx.items()[0].node);
        EXPECT_EQ(s.size.width, c.size) << c.step;
        EXPECT_EQ(s.colorBlendFactor, c.blend) << c.step;
        p.fx.update(0.08);  // half its life
        EXPECT_NEAR(s.zRotation, 1.0, 1e-12) << c.step;
        EXPECT_NEAR(p.fx.items()[0].motion.b, c.sweep, 1e-12) << c.step;
    }
}

}  // namespace
}  // namespace qv
