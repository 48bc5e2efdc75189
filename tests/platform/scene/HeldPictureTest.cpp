#include <gtest/gtest.h>

#include <cstdlib>

#include "SceneFixtures.h"
#include "platform/scene/HeldPicture.h"

namespace qv::test {
namespace {

// The window's picture held over what is drawn next: whole, it is all that shows whatever the
// scene has become; fading, the two blend at its opacity; held again mid-fade, the blend on
// view is what is held.
TEST(HeldPicture, HoldsWhatWasShownAndBlendsItOverWhatIsDrawn) {
    Stage stage({40, 30}, Color{0.2, 0.4, 0.6, 1});
    auto square = colourSprite(Color{1, 0, 0, 1}, {10, 10}, {10, 10});
    stage.scene->addChild(square);
    HeldPicture& held = stage.target.heldPicture();
    const Bitmap before = stage.draw();
    ASSERT_TRUE(held.hold(*stage.scene, 1));

    // The scene changes: while held whole, the frame is still the one before.
    square->removeFromParent();
    stage.scene->backgroundColor = Color{0, 0, 0, 1};
    EXPECT_TRUE(stage.draw().samePixels(before));

    struct Case {
        int x, yUp;
        Bitmap::Rgba was;  // held; what is drawn now is black there
    };
    const Case cases[] = {{10, 10, {255, 0, 0, 255}}, {30, 20, {51, 102, 153, 255}}};
    held.setOpacity(0.25);
    const Bitmap quarter = stage.draw();
    for (const Case& c : cases) {
        const Bitmap::Rgba p = probe(quarter, c.x, c.yUp);
        EXPECT_NEAR(p.r, 0.25 * c.was.r, 1.5) << c.x;
        EXPECT_NEAR(p.g, 0.25 * c.was.g, 1.5) << c.x;
        EXPECT_NEAR(p.b, 0.25 * c.was.b, 1.5) << c.x;
    }

    // Held again while fading: the quarter blend on view is the new held picture, whole.
    ASSERT_TRUE(held.hold(*stage.scene, 1));
    EXPECT_EQ(held.opacity(), 1);
    stage.scene->backgroundColor = Color{1, 1, 1, 1};
    for (const Case& c : cases) {
        const Bitmap::Rgba p = probe(stage.draw(), c.x, c.yUp);
        EXPECT_NEAR(p.r, 0.25 * c.was.r, 1.5) << c.x;
    }

    held.release();
    EXPECT_FALSE(held.holds());
    const Bitmap::Rgba white = probe(stage.draw(), 30, 20);
    EXPECT_EQ(white.r, 255);
    EXPECT_EQ(white.b, 255);
}

// The texture of a picture forgotten or let go is drawn into again for the next one: what is
// held is always the scene as it stands when it is held, never what that texture showed before.
TEST(HeldPicture, APictureForgottenOrLetGoIsNeverShownAgain) {
    Stage stage({40, 30}, Color{0.2, 0.4, 0.6, 1});
    auto square = colourSprite(Color{1, 0, 0, 1}, {10, 10}, {10, 10});
    stage.scene->addChild(square);
    HeldPicture& held = stage.target.heldPicture();
    stage.draw();
    held.makeReady(*stage.scene, 1);
    held.forgetReady();

    const auto holdsTheSceneAsItStands = [&](const char* what) {
        SCOPED_TRACE(what);
        const Bitmap expected = stage.draw();
        ASSERT_TRUE(held.hold(*stage.scene, 1));
        square->position = {25, 20};  // moved after the hold: the held picture still shows it where it was
        EXPECT_TRUE(stage.draw().samePixels(expected));
        held.release();
    };
    square->position = {30, 15};
    stage.scene->backgroundColor = Color{0, 0.5, 0, 1};
    holdsTheSceneAsItStands("after a picture kept ready was forgotten");
    square->removeFromParent();
    stage.scene->backgroundColor = Color{0.9, 0.9, 0.1, 1};
    holdsTheSceneAsItStands("after a picture held was let go");
}

}  // namespace
}  // namespace qv::test
