#include <gtest/gtest.h>

#include "platform/dispatch/Clock.h"
#include "platform/scene/SpriteNode.h"
#include "platform/ui/Controls.h"
#include "platform/ui/LayerSprites.h"

namespace qv::view {
namespace {

TEST(LayerSprites, ShowLayersAndUploadOnlyChangedPictures) {
    ManualClock clock;
    UiHost host({.windowPoints = {320, 200}, .clock = clock.clock()});
    host.setBackground([] { return colorFill(Color::black()); });
    host.setScreen("title", [] { return button([] {}, text("GO").padding(10)).id("go"); });
    host.update();
    LayerSprites sprites;
    sprites.show(host.layers(), host.windowPoints());
    ASSERT_EQ(sprites.node()->children().size(), 2u);
    EXPECT_EQ(sprites.texturesMade(), 2u);
    const auto* screen = dynamic_cast<const SpriteNode*>(sprites.node()->children()[1].get());
    ASSERT_NE(screen, nullptr);
    EXPECT_DOUBLE_EQ(screen->position.x, 160);
    EXPECT_DOUBLE_EQ(screen->position.y, 100);
    EXPECT_DOUBLE_EQ(screen->size.width, 320);

    clock.advance(1);
    host.update();
    sprites.show(host.layers(), host.windowPoints());
    EXPECT_EQ(sprites.texturesMade(), 2u);  // at rest

    host.pointer(PointerPhase::down, host.find("go")->center());
    host.update();
    sprites.show(host.layers(), host.windowPoints());
    EXPECT_EQ(sprites.texturesMade(), 3u);  // only the screen changed

    host.setScreen("settings", [] { return text("S"); });
    host.update();
    clock.advance(0.11);
    host.update();
    sprites.show(host.layers(), host.windowPoints());
    ASSERT_EQ(sprites.node()->children().size(), 3u);
    EXPECT_NEAR(sprites.node()->children()[1]->alpha, 0.5, 1e-9);
    EXPECT_NEAR(sprites.node()->children()[2]->alpha, 0.5, 1e-9);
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
