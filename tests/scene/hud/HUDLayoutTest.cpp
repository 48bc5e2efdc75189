/*
 * Checks where the heads-up display puts its parts. The fixture builds a display for a 900 by 500
 * scene, and tests lay it out again with other sizes or insets. Absolute positions are pinned at
 * scale 1, and a parameterised test then derives the same positions from the scale.
 */
#include <gtest/gtest.h>

#include "HudFixture.h"

namespace qv {
namespace {

void expectAt(const Node& node, double x, double y) {
    EXPECT_NEAR(node.position.x, x, 1e-9);
    EXPECT_NEAR(node.position.y, y, 1e-9);
}

// At scale 1 the top row is 500 - 6 - 26 = 468, the left edge 14 + 20 = 34 and the right edge 900
// - 14 - 22 = 864. The other top elements are offsets from these, such as the pause button at 864
// - 2.
TEST(HudLayout, PlacesEveryElementOfA900By500Scene) {
    HudFixture f(PlayerClass::archer);
    f.frame();  // brings the flasks
    const HUDNode& h = *f.hud;
    EXPECT_EQ(h.ui, 1);
    expectAt(*h.hearts[0], 34, 468);
    expectAt(*h.hearts[1], 68, 468);
    expectAt(*h.hearts[2], 102, 468);
    expectAt(*h.potions[0], 30, 436);
    expectAt(*h.keyIcon, 150, 468);
    expectAt(*h.timerPlate, 450, 454);
    expectAt(*h.timerLabel, 450, 470);
    expectAt(*h.titleLabel, 450, 449);
    expectAt(*h.roomLabel, 450, 435);
    expectAt(*h.pauseButton, 862, 468);
    expectAt(*h.scoreLabel, 830, 472);
    expectAt(*h.scoreCaption, 830, 455);
    expectAt(*h.coinLabel, 738, 471);
    expectAt(*h.minimap, 836, 390);
    EXPECT_EQ(h.minimap->size.width, 92);
    expectAt(*h.bossBar, 450, 38);
    EXPECT_EQ(h.bossBar->width, 450);
    expectAt(*h.banner, 450, 310);
    expectAt(*h.specialMeter, 86, 30);
    expectAt(*h.hintLabel, 450, 30);
    EXPECT_EQ(h.fadeOverlay->size.width, 900);
    EXPECT_EQ(h.hurtOverlay->size.height, 500);
    // The coin sits left of its count.
    EXPECT_NEAR(h.coinIcon->position.x, 738 - h.coinLabel->frame().width - 14, 1e-9);
}

// The meter needs both an archer and no touch controls. The last two fixtures separate the causes:
// a knight lacks it even without touch controls, an archer shows it.
TEST(HudLayout, TouchControlsMoveTheBossBarUpAndHideTheMeter) {
    HudFixture f(PlayerClass::archer, true);
    expectAt(*f.hud->bossBar, 450, 418);
    EXPECT_TRUE(f.hud->specialMeter->isHidden);
    HudFixture knight(PlayerClass::knight);
    EXPECT_TRUE(knight.hud->specialMeter->isHidden);
    HudFixture archer(PlayerClass::archer);
    EXPECT_FALSE(archer.hud->specialMeter->isHidden);
}

struct SizeCase {
    Size size;
    double ui;
};

class HudLayoutAtSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(HudLayoutAtSize, ScalesEveryMeasureByUi) {
    const auto [size, ui] = GetParam();
    HudFixture f;
    f.hud->layout(size, {});
    const HUDNode& h = *f.hud;
    EXPECT_NEAR(h.ui, ui, 1e-12);
    const double row = size.height - 6 * ui - 26 * ui;
    const double left = 14 * ui + 20 * ui;
    const double right = size.width - 14 * ui - 22 * ui;
    expectAt(*h.hearts[2], left + 68 * ui, row);
    EXPECT_NEAR(h.hearts[0]->size.width, 30 * ui, 1e-9);
    expectAt(*h.pauseButton, right - 2 * ui, row);
    expectAt(*h.timerPlate, size.width / 2, row - 14 * ui);
    EXPECT_NEAR(h.timerLabel->fontSize, 22 * ui, 1e-9);
    expectAt(*h.minimap, right - 28 * ui, row - 78 * ui);
    // Both limits occur among the sizes: at 640 by 360 half the width, 320, is below 520 × 0.72 =
    // 374.4, while at 1920 by 1080 the 754 from the scale is below 960.
    EXPECT_NEAR(h.bossBar->width, std::min(520 * ui, size.width / 2), 1e-9);
    expectAt(*h.banner, size.width / 2, 0.62 * size.height);
    EXPECT_NEAR(h.banner->strip->size.width, 620 * ui, 1e-9);
}

// The expected scale is the smaller of width / 900 and height / 500, held between 0.72 and 1.45.
// For 900 by 300 that is 0.6, raised to 0.72; for 1000 by 500 the height decides.
INSTANTIATE_TEST_SUITE_P(Sizes, HudLayoutAtSize,
                         ::testing::Values(SizeCase{{1280, 720}, 1280.0 / 900}, SizeCase{{960, 600}, 960.0 / 900},
                                           SizeCase{{1920, 1080}, 1.45}, SizeCase{{1280, 800}, 1280.0 / 900},
                                           SizeCase{{640, 360}, 0.72}, SizeCase{{2560, 1600}, 1.45},
                                           SizeCase{{900, 300}, 0.72}, SizeCase{{1000, 500}, 1}));

// An inset replaces a margin only when larger. A top inset of 3 loses to 6, while 20 gives 500 -
// 20 - 26 = 454; a left inset of 40 beats 14 and gives 40 + 20 = 60.
TEST(HudLayout, InsetsPushInwardOnlyPastTheMargins) {
    HudFixture f;
    f.hud->layout({900, 500}, {3, 10, 5, 10});
    expectAt(*f.hud->hearts[0], 34, 468);
    expectAt(*f.hud->pauseButton, 862, 468);
    f.hud->layout({900, 500}, {20, 40, 30, 50});
    expectAt(*f.hud->hearts[0], 60, 454);
    expectAt(*f.hud->pauseButton, 826, 454);
    expectAt(*f.hud->bossBar, 450, 60);
}

TEST(HudLayout, EveryLayoutClearsTheMinimapSignature) {
    HudFixture f;
    f.frame();
    EXPECT_FALSE(f.hud->minimapSignature.empty());
    f.hud->layout({1280, 720}, {});
    EXPECT_TRUE(f.hud->minimapSignature.empty());
    f.frame();
    // One redraw came from the first frame and one from the frame after the layout, whose cleared
    // signature no longer matched.
    EXPECT_EQ(f.hud->minimapRedraws, 2);
    EXPECT_NEAR(f.hud->minimap->texture->width(), 92 * 1280.0 / 900, 1e-9);
}

}  // namespace
}  // namespace qv
