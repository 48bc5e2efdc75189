/*
 * Renders autopilot runs of a fixed seed offscreen and checks the resulting pixels. Both tests go
 * through one helper that plays a run to a given step and returns the picture. One compares two
 * renders byte for byte, the other samples single pixels.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "SceneFixture.h"

#include "art/Palette.h"
#include "platform/scene/OffscreenTarget.h"
#include "scene/RunScene.h"

namespace qv {
namespace {

Bitmap frameOfRun(std::uint64_t seed, PlayerClass cls, std::int64_t steps, Size size) {
    RunConfig config;
    config.seed = seed;
    config.playerClass = cls;
    auto scene = makeAutopilotScene(config, SceneOptions{}, contextServices());
    scene->presentIn(size);
    // The last argument grows with the step count: 420 for 90 steps, and still 60 for 0.
    runFramesUntilStep(*scene, steps, steps * 4 + 60);
    auto target = OffscreenTarget::create(static_cast<int>(size.width), static_cast<int>(size.height));
    return target->render(*scene, 1);
}

TEST(SceneFrame, TheSameRunAtTheSameStepDrawsTheSameBytes) {
    const Bitmap a = frameOfRun(1, PlayerClass::archer, 90, {320, 180});
    const Bitmap b = frameOfRun(1, PlayerClass::archer, 90, {320, 180});
    // Equal sizes must hold before memcmp, which would otherwise read past the shorter picture.
    ASSERT_EQ(a.byteCount(), b.byteCount());
    EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.byteCount()));
}

TEST(SceneFrame, TheBackdropCoversTheViewBehindTheWorld) {
    const Bitmap frame = frameOfRun(1, PlayerClass::knight, 0, {320, 180});
    // The backdrop is lighter than the bare background at the view's centre and reaches the
    // corners of a view wider than the world.
    const auto centre = frame.straightPixel(160, 90);
    // Adding 0.5 before the cast rounds the colour to the nearest byte instead of cutting it down.
    const int bg = static_cast<int>(Palette::background.b * 255 + 0.5);
    EXPECT_GT(centre.b, bg);
    EXPECT_EQ(frame.straightPixel(0, 0).a, 255);
}

}  // namespace
}  // namespace qv
