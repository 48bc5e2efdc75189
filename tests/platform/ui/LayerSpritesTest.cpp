#include <gtest/gtest.h>

#include "platform/dispatch/Clock.h"
#include "platform/scene/SpriteNode.h"
#include "platform/ui/Controls.h"
#include "platform/ui/LayerSprites.h"

namespace qv::view {
namespace {

TEST(LayerSprites, ShowLayersAndUploadOnlyNewPictures) {
    ManualClock clock;
    UiHost host({.windowPoints = {320, 200}, .clock = clock.clock()});
    host.setBackground([] { return colorFill(Color::black()); });
    host.setScreen("title", [] { return vstack({button([] {}, text("GO").padding(10)).id("go")}); });
    host.update();
    LayerSprites sprites;
    sprites.show(host.layers(), host.windowPoints());
    // The backdrop over the window, and the button, a picture of its own over its place.
    ASSERT_EQ(sprites.node()->children().size(), 2u);
    EXPECT_EQ(sprites.texturesMade(), 2u);
    const auto* backdrop = dynamic_cast<const SpriteNode*>(sprites.node()->children()[0].get());
    ASSERT_NE(backdrop, nullptr);
    EXPECT_DOUBLE_EQ(backdrop->position.x, 160);
    EXPECT_DOUBLE_EQ(backdrop->position.y, 100);
    EXPECT_DOUBLE_EQ(backdrop->size.width, 320);
    const auto* go = dynamic_cast<const SpriteNode*>(sprites.node()->children()[1].get());
    ASSERT_NE(go, nullptr);
    const Rect frame = host.find("go")->rect;
    EXPECT_EQ(go->name, "screen:#go");
    EXPECT_NEAR(go->position.x, frame.midX(), 1);
    EXPECT_NEAR(go->position.y, 200 - frame.midY(), 1);
    EXPECT_GT(go->size.width, 0);
    EXPECT_LE(go->size.width, frame.width);

    clock.advance(1);
    host.update();
    sprites.show(host.layers(), host.windowPoints());
    EXPECT_EQ(sprites.texturesMade(), 2u);  // at rest

    // A press that does not change the label's look uploads nothing.
    host.pointer(PointerPhase::down, {frame.midX(), frame.midY()});
    host.update();
    sprites.show(host.layers(), host.windowPoints());
    EXPECT_EQ(sprites.texturesMade(), 2u);

    host.setScreen("settings", [] { return text("S"); });
    host.update();
    clock.advance(0.11);
    host.update();
    sprites.show(host.layers(), host.windowPoints());
    // The leaving button fades out as the new screen fades in, with the textures it had.
    ASSERT_EQ(sprites.node()->children().size(), 3u);
    EXPECT_EQ(sprites.node()->children()[1]->name, "leaving:#go");
    EXPECT_NEAR(sprites.node()->children()[1]->alpha, 0.5, 1e-9);
    EXPECT_NEAR(sprites.node()->children()[2]->alpha, 0.5, 1e-9);
    EXPECT_EQ(sprites.texturesMade(), 3u);
    clock.advance(0.2);
    host.update();
    sprites.show(host.layers(), host.windowPoints());
    EXPECT_EQ(sprites.node()->children().size(), 2u);
}

}  // namespace
}  // namespace qv::view

namespace qv::view {
namespace {

// An interface with nothing drawn (the game screen while the run plays) costs the window no
// texture and no blend; once something shows, its layer does too.
TEST(LayerSprites, ALayerWithNothingDrawnIsNotShown) {
    ManualClock clock;
    UiHost host({.windowPoints = {320, 200}, .clock = clock.clock()});
    bool shown = false;
    host.setScreen("playing", [&shown] {
        return zstack({colorFill(Color::black(0)).id("gameView"), shown ? text("PAUSED").id("title") : emptyView()});
    });
    host.update();
    LayerSprites sprites;
    sprites.show(host.layers(), host.windowPoints());
    ASSERT_EQ(sprites.node()->children().size(), 1u);
    const auto* layer = dynamic_cast<const SpriteNode*>(sprites.node()->children()[0].get());
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isHidden);
    EXPECT_EQ(layer->texture, nullptr);
    EXPECT_EQ(sprites.texturesMade(), 0u);

    const struct {
        bool shown;
        std::uint64_t textures;  // made so far
    } steps[] = {{true, 1}, {false, 1}, {true, 2}};
    for (const auto& step : steps) {
        shown = step.shown;
        host.invalidate();
        host.update();
        sprites.show(host.layers(), host.windowPoints());
        EXPECT_EQ(layer->isHidden, !step.shown);
        EXPECT_EQ(layer->texture != nullptr, step.shown);
        EXPECT_EQ(sprites.texturesMade(), step.textures);
    }
}

}  // namespace
}  // namespace qv::view
