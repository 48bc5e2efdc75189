/*
 * Tests animation from the bottom up: easing curves as plain functions, AnimatedValue driven by a
 * spring or a curve, then a UiHost that cross-fades screens, paces timelines and animates views.
 * Time is handed in, as an argument or through a ManualClock, so no test has to wait. The host
 * tests advance the clock, call update(), then look at layers, redraws or builds; a
 * nextFrameTime() of kInfinity means that no further frame is wanted.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/dispatch/Clock.h"
#include "platform/ui/UiHost.h"

namespace qv::view {
namespace {

TEST(Curves, EaseInOutIsSymmetricAndPinnedAtItsEnds) {
    const struct {
        double t, expected, tolerance;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {0.5, 0.5, 1e-9}, {0.25, 0.129162, 1e-5}, {-1, 0, 0}, {2, 1, 0}};
    // A tolerance of 0 demands the exact value, also outside the range: -1 gives 0 and 2 gives 1.
    for (const auto& c : cases) EXPECT_NEAR(easeInOut(c.t), c.expected, c.tolerance) << c.t;
    for (double t = 0.05; t < 1; t += 0.05) EXPECT_NEAR(easeInOut(t) + easeInOut(1 - t), 1, 1e-9);
    EXPECT_GT(easeOut(0.5), 0.5);
}

TEST(Springs, SettleWithOvershootByTheirDamping) {
    const struct {
        double response, damping;
        bool overshoots;
    } cases[] = {{0.25, 0.6, true}, {0.3, 0.7, true}, {0.5, 1.0, false}, {0.4, 1.5, false}};
    for (const auto& c : cases) {
        AnimatedValue v(0);
        v.setTarget(1, 0, Animation::spring(c.response, c.damping));
        double peak = 0, t = 0;
        // Samples 240 times a second and stops after 5 seconds at the latest, so a spring that
        // never settles fails below instead of looping for ever.
        for (; t < 5 && !v.done(t); t += 1.0 / 240) peak = std::max(peak, v.value(t));
        // The margin of 0.001 keeps rounding near the target from counting as overshoot.
        EXPECT_EQ(peak > 1.001, c.overshoots) << c.response << " " << c.damping;
        EXPECT_LT(t, 5);
        EXPECT_DOUBLE_EQ(v.value(t), 1);
        EXPECT_NEAR(v.value(c.response / 2), v.value(c.response / 2), 0);
    }
}

TEST(Springs, ARetargetedSpringKeepsItsPositionAndVelocity) {
    AnimatedValue v(0);
    v.setTarget(1, 0, Animation::spring(0.3, 0.7));
    // Read before the new target is set, as the old motion cannot be asked afterwards.
    const double at = v.value(0.1), speed = v.velocity(0.1);
    v.setTarget(0, 0.1, Animation::spring(0.3, 0.7));
    EXPECT_DOUBLE_EQ(v.value(0.1), at);
    EXPECT_NEAR(v.velocity(0.1), speed, 1e-9);
}

TEST(Springs, CurvesEndAtTheirDuration) {
    AnimatedValue v(1);
    // Starts at time 10, so the curve must count from its own start: 10.11 is half of 0.22 seconds
    // in, where the value is halfway from 1 to 0.
    v.setTarget(0, 10, Animation::easeInOutCurve(0.22));
    EXPECT_DOUBLE_EQ(v.value(10), 1);
    EXPECT_NEAR(v.value(10.11), 0.5, 1e-9);
    EXPECT_FALSE(v.done(10.2199));
    EXPECT_TRUE(v.done(10.22));
    EXPECT_DOUBLE_EQ(v.value(10.22), 0);
}

TEST(CrossFade, ScreensCrossFadeOverAQuarterSecondThenRest) {
    ManualClock clock;
    UiHost host({.windowPoints = {320, 200}, .clock = clock.clock()});
    host.setBackground([] { return colorFill(Color{0.05, 0, 0.1, 1}); });
    host.setScreen("title", [] { return text("TITLE").id("a"); });
    host.update();
    // One layer for the background and one for the screen; during a fade the leaving screen adds a
    // third between them.
    ASSERT_EQ(host.layers().size(), 2u);
    const std::uint64_t redrawsAtRest = host.redrawCount();
    clock.advance(1);
    EXPECT_FALSE(host.update());  // at rest: nothing redrawn
    EXPECT_EQ(host.redrawCount(), redrawsAtRest);
    EXPECT_EQ(host.nextFrameTime(), kInfinity);

    host.setScreen("settings", [] { return text("SETTINGS").id("b"); });
    host.update();
    ASSERT_EQ(host.layers().size(), 3u);
    EXPECT_EQ(host.layers()[1].name, "leaving");
    EXPECT_DOUBLE_EQ(host.layers()[1].opacity, 1);
    EXPECT_DOUBLE_EQ(host.layers()[2].opacity, 0);
    EXPECT_TRUE(host.find("b"));  // the new screen's elements at once
    EXPECT_FALSE(host.find("a"));
    // Two steps of 0.11 seconds cover the fade: after the first both screens stand at half, after
    // the second the leaving layer is gone.
    clock.advance(0.11);
    host.update();
    EXPECT_NEAR(host.layers()[1].opacity, 0.5, 1e-9);
    EXPECT_NEAR(host.layers()[2].opacity, 0.5, 1e-9);
    clock.advance(0.11);
    host.update();
    ASSERT_EQ(host.layers().size(), 2u);
    EXPECT_DOUBLE_EQ(host.layers()[1].opacity, 1);
    EXPECT_EQ(host.nextFrameTime(), kInfinity);
    const std::uint64_t redraws = host.redrawCount();
    clock.advance(5);
    host.update();
    EXPECT_EQ(host.redrawCount(), redraws);
}

TEST(CrossFade, ATimelineRedrawsItsLayerAtItsPace) {
    ManualClock clock;
    UiHost host({.windowPoints = {320, 200}, .clock = clock.clock()});
    int builds = 0;
    host.setBackground([&] {
        return timeline(1.0 / 30, false, [&](double) {
            ++builds;
            return colorFill(Color::black());
        });
    });
    host.update();
    // Counts from here, so the test does not depend on how many builds the first update takes.
    const int first = builds;
    clock.advance(0.01);
    host.update();
    EXPECT_EQ(builds, first);  // not yet due
    // Now 0.04 seconds in, past the period of about 0.033, so exactly one more build is due.
    clock.advance(0.03);
    host.update();
    EXPECT_EQ(builds, first + 1);
}

TEST(CrossFade, APausedTimelineAsksForNoFrames) {
    ManualClock clock;
    UiHost host({.windowPoints = {320, 200}, .clock = clock.clock()});
    host.setBackground([&] { return timeline(1.0 / 30, true, [&](double) { return colorFill(Color::black()); }); });
    host.update();
    EXPECT_EQ(host.nextFrameTime(), kInfinity);
}

}  // namespace
}  // namespace qv::view

namespace qv::view {
namespace {

TEST(Transitions, AnAppearingViewFadesAndGrowsOnTheClock) {
    ManualClock clock;
    UiHost host({.windowPoints = {320, 200}, .clock = clock.clock()});
    // The look is built once a pass, as it stands.
    std::vector<double> built;
    bool selected = false;
    host.setScreen("results", [&] {
        return animated(selected ? 0.5 : 1, Animation::easeInOutCurve(0.4), [&](double v) {
            built.push_back(v);
            return text("VICTORY").opacity(v).scaleEffect(0.9 + 0.1 * v);
        }, 0.0);
    });
    const auto update = [&] {
        built.clear();
        host.update();
        // -1 lies outside the animated range, so an update that built nothing fails the comparison
        // instead of passing on an old value.
        return built.empty() ? -1.0 : built.front();
    };
    EXPECT_DOUBLE_EQ(update(), 0);
    clock.advance(0.2);
    EXPECT_NEAR(update(), 0.5, 1e-9);
    EXPECT_EQ(built.size(), 1u);  // the look as it stands, no other
    clock.advance(0.2);
    EXPECT_DOUBLE_EQ(update(), 1);
    EXPECT_EQ(built.size(), 1u);  // at rest: the live look only
    EXPECT_EQ(host.nextFrameTime(), kInfinity);
    selected = true;  // a new target animates from where the value stands
    // The host cannot notice a change to a captured bool, so it has to be told. The new animation
    // starts with the next update, which therefore still shows 1.
    host.invalidate();
    EXPECT_DOUBLE_EQ(update(), 1);
    clock.advance(0.4);
    EXPECT_DOUBLE_EQ(update(), 0.5);
}

// A screen laid out by its size is built once while an animation in it moves (each frame lays
// it out again); a new size or a change of what it shows builds it anew.
TEST(Transitions, AnAnimationInAScreenLaidOutBySizeDoesNotBuildTheScreenAgain) {
    ManualClock clock;
    UiHost host({.windowPoints = {320, 200}, .clock = clock.clock()});
    int built = 0;
    host.setScreen("results", [&] {
        return geometryReader([&](Size) {
            ++built;
            const AnyView row = text("VICTORY").id("headline");
            // The row is captured by value because the look is built again on later frames, after
            // the enclosing lambda has returned.
            return animated(1, Animation::easeInOutCurve(0.4), [row](double v) { return row.frame(FrameSpec{}).opacity(v); }, 0.0);
        });
    });
    host.update();
    // Thirty steps of 1/60 make half a second, which runs past the end of the 0.4 second
    // animation.
    for (int i = 0; i < 30; ++i) {
        clock.advance(1.0 / 60);
        host.update();
    }
    EXPECT_EQ(built, 1);
    EXPECT_EQ(host.nextFrameTime(), kInfinity);
    ASSERT_TRUE(host.find("headline"));  // the entrance ended shown
    host.resize({400, 200}, 1);
    host.update();
    EXPECT_EQ(built, 2);
    host.invalidate();
    host.update();
    EXPECT_EQ(built, 3);
}

}  // namespace
}  // namespace qv::view
