/*
 * Changes the world's state, runs display frames and checks what the nodes then show. A frame
 * takes the time passed, which drives countdowns and fades, and optionally a clock value, which
 * drives the sine pulses. The display remembers values from the frame before, so several tests run
 * one frame to set a baseline before they change anything. Most expected numbers are written as
 * the formula that yields them.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "HudFixture.h"
#include "art/Sprites.h"

namespace qv {
namespace {

// Asks for the picture the display is expected to hold, at the 30 by 28 size of scale 1, so that
// texture references can be compared.
TextureRef heart(const char* key, double fill) { return Sprites::heart(key, 30, 28, fill); }

// A heart stands for two health points, filled from the left. Health 5 gives 2, 2 and 1 points, so
// full, full and half; health below zero shows the same as zero.
TEST(HudHearts, ShowFullHalfAndEmptyForEveryHealth) {
    const struct {
        std::int64_t hp;
        const char* keys[3];
    } cases[] = {
        {6, {"heart-full", "heart-full", "heart-full"}},   {5, {"heart-full", "heart-full", "heart-half"}},
        {4, {"heart-full", "heart-full", "heart-empty"}},  {3, {"heart-full", "heart-half", "heart-empty"}},
        {1, {"heart-half", "heart-empty", "heart-empty"}}, {0, {"heart-empty", "heart-empty", "heart-empty"}},
        {-2, {"heart-empty", "heart-empty", "heart-empty"}},
    };
    for (const auto& c : cases) {
        HudFixture f;
        f.world.player.hp = c.hp;
        f.frame();
        for (int i = 0; i < 3; ++i) {
            const std::string key = c.keys[i];
            const double fill = key == "heart-full" ? 1 : key == "heart-half" ? 0.5 : 0;
            EXPECT_EQ(f.hud->hearts[i]->texture, heart(c.keys[i], fill)) << c.hp << " heart " << i;
        }
    }
}

TEST(HudHearts, AFragileRunStartsOnHalfAHeartAndThrobs) {
    HudFixture f(PlayerClass::knight, false, std::nullopt, true);
    f.frame(1.0 / 60, 0.25);
    EXPECT_EQ(f.hud->hearts[0]->texture, heart("heart-half", 0.5));
    EXPECT_EQ(f.hud->hearts[1]->texture, heart("heart-empty", 0));
    // The clock is 0.25, so the heart's sine runs at 6 × 0.25 = 1.5 and the red overlay's at 5 ×
    // 0.25 = 1.25. The absolute value means the heart only swells and never shrinks below its
    // size.
    EXPECT_NEAR(f.hud->hearts[0]->xScale, 1 + 0.12 * std::abs(std::sin(1.5)), 1e-12);
    EXPECT_EQ(f.hud->hearts[1]->xScale, 1);
    EXPECT_NEAR(f.hud->lowHealthOverlay->alpha, 0.18 + 0.12 * std::sin(1.25), 1e-12);
}

// A rise in health since the last frame starts a pulse of 0.35 s, from which the same frame
// already takes its 1/60. The first frame has nothing to compare with, so health 2 there is a
// baseline. The 21 further frames last 0.35 s, enough to use up the rest.
TEST(HudHearts, AHealPulsesEveryHeartButTheFirstFrameDoesNot) {
    HudFixture f;
    f.world.player.hp = 2;
    f.frame();
    EXPECT_EQ(f.hud->heartPulse, 0);
    f.world.player.hp = 4;
    f.frame(1.0 / 60, 0);
    EXPECT_NEAR(f.hud->hearts[2]->xScale, 1 + 0.8 * (0.35 - 1.0 / 60), 1e-12);
    EXPECT_NEAR(f.hud->hearts[2]->xScale, 1.267, 1e-3);
    for (int i = 0; i < 21; ++i) f.frame();
    EXPECT_EQ(f.hud->hearts[0]->xScale, 1);
}

// The row is capped at six however high the maximum is. With two potions, indexes 0 and 1 are full
// and the rest are dimmed empties, spaced 21 apart.
TEST(HudPotions, ShowAtMostSixFlasksFullThenEmpty) {
    HudFixture f;
    f.world.player.maxPotions = 8;
    f.world.player.potions = 2;
    f.frame();
    ASSERT_EQ(f.hud->potions.size(), 6u);
    EXPECT_EQ(f.hud->potions[1]->texture, Sprites::potion("potion", false));
    EXPECT_EQ(f.hud->potions[1]->alpha, 1);
    EXPECT_EQ(f.hud->potions[2]->texture, Sprites::potion("potion-empty", true));
    EXPECT_EQ(f.hud->potions[2]->alpha, 0.55);
    EXPECT_NEAR(f.hud->potions[5]->position.x, 30 + 21 * 5, 1e-9);
}

TEST(HudPotions, ARisingMaximumAddsAFlaskOnTheRight) {
    HudFixture f;
    f.world.player.maxPotions = 3;
    f.frame();
    ASSERT_EQ(f.hud->potions.size(), 3u);
    // Keeping the first node shows that a change of the maximum adds or removes flasks at the
    // right end and does not rebuild the row.
    const auto first = f.hud->potions[0];
    f.world.player.maxPotions = 4;
    f.frame();
    ASSERT_EQ(f.hud->potions.size(), 4u);
    EXPECT_EQ(f.hud->potions[0], first);
    EXPECT_NEAR(f.hud->potions[3]->position.x, 30 + 63, 1e-9);
    EXPECT_EQ(f.hud->potions[3]->parent(), f.hud.get());
    f.world.player.maxPotions = 1;
    f.frame();
    EXPECT_EQ(f.hud->potions.size(), 1u);
    EXPECT_EQ(f.hud->potions[0], first);
    EXPECT_EQ(f.hud->potions.back()->parent(), f.hud.get());
}

// The bob needs the key held and the boss door still locked. At clock 0.3 the sine's argument is 5
// × 0.3 = 1.5, so a scale of exactly 1 means no bob and not a zero crossing.
TEST(HudKey, DimUntilHeldThenBobsUntilTheDoorOpens) {
    HudFixture f;
    f.frame(1.0 / 60, 0.3);
    EXPECT_EQ(f.hud->keyIcon->texture, Sprites::key("key-dim", true));
    EXPECT_EQ(f.hud->keyIcon->alpha, 0.4);
    EXPECT_EQ(f.hud->keyIcon->xScale, 1);
    f.world.hasKey = true;
    f.frame(1.0 / 60, 0.3);
    EXPECT_EQ(f.hud->keyIcon->texture, Sprites::key("key", false));
    EXPECT_EQ(f.hud->keyIcon->alpha, 1);
    EXPECT_NEAR(f.hud->keyIcon->xScale, 1 + 0.08 * std::sin(1.5), 1e-12);
    f.world.bossDoorUnlocked = true;
    f.frame(1.0 / 60, 0.3);
    EXPECT_EQ(f.hud->keyIcon->xScale, 1);
}

TEST(HudTimer, ChangesTheLabelOnlyWhenTheTextChanges) {
    HudFixture f;
    f.world.elapsed = 1.234;
    f.frame();
    EXPECT_EQ(f.hud->timerLabel->text, "00:01.23");
    EXPECT_EQ(f.hud->lastTimerText, "00:01.23");
    // A label whose text is left alone keeps its measured text: nothing is laid out again.
    f.hud->timerLabel->text = "sentinel";
    // 1.238 still truncates to 00:01.23, so the planted text survives. This also shows that the
    // display compares with its own last text and not with the label's.
    f.world.elapsed = 1.238;
    f.frame();
    EXPECT_EQ(f.hud->timerLabel->text, "sentinel");
    f.world.elapsed = 1.24;
    f.frame();
    EXPECT_EQ(f.hud->timerLabel->text, "00:01.24");
}

TEST(HudScore, CountsUpTowardTheLiveScoreAndCoinsPop) {
    HudFixture f;
    f.frame();
    EXPECT_EQ(f.hud->scoreLabel->text, "0");
    EXPECT_EQ(f.hud->coinPulse, 0);
    f.world.stats.coins = 150;
    f.world.stats.roomsCleared = 2;
    // A coin is worth 10 and a cleared room 250, so 150 coins and 2 rooms give 2000.
    EXPECT_EQ(HUDNode::liveScore(f.world), 1500 + 500);
    // In 0.05 s the shown score covers half the gap, from 0 to 1000. The coin pulse starts at 0.25
    // and loses the same 0.05, leaving 0.2 for the icon's scale of 1.32.
    f.frame(0.05);
    EXPECT_EQ(f.hud->displayedScore, 0.5 * 2000);
    EXPECT_EQ(f.hud->scoreLabel->text, "1,000");
    EXPECT_EQ(f.hud->coinLabel->text, "150");
    EXPECT_EQ(f.hud->coinPulse, 0.25 - 0.05);
    EXPECT_NEAR(f.hud->coinIcon->yScale, 1 + 1.6 * 0.2, 1e-12);
    // The count went from one digit to three, so the icon has to move left with the wider label.
    EXPECT_NEAR(f.hud->coinIcon->position.x, 738 - f.hud->coinLabel->frame().width - 14, 1e-9);
    for (int i = 0; i < 120; ++i) f.frame();
    // The comparison is exact: the count must land on the live score, not just come close to it.
    EXPECT_EQ(f.hud->displayedScore, 2000);
    EXPECT_EQ(f.hud->scoreLabel->text, "2,000");
}

TEST(HudHint, ShowsFourteenSecondsInTheEntranceAndFadesElsewhere) {
    HudFixture f;
    f.frame(1);
    EXPECT_EQ(f.hud->hintTimer, 13);
    EXPECT_EQ(f.hud->hintLabel->alpha, 1);
    // Leaving the entrance cuts the 13 s left down to 2, and this frame takes 0.5 of them. The
    // hint fades over its last 1.5 s, so 0.75 s left gives alpha 0.5, and at zero the label is
    // hidden.
    f.world.roomIndex = f.world.dungeon.rooms[0].doors[0].toRoom;
    f.frame(0.5);
    EXPECT_EQ(f.hud->hintTimer, 1.5);
    f.frame(0.75);
    EXPECT_NEAR(f.hud->hintLabel->alpha, 0.5, 1e-12);
    EXPECT_FALSE(f.hud->hintLabel->isHidden);
    f.frame(0.75);
    EXPECT_TRUE(f.hud->hintLabel->isHidden);
    HudFixture none(PlayerClass::knight, false, std::nullopt);
    EXPECT_TRUE(none.hud->hintLabel->isHidden);
    EXPECT_EQ(none.hud->hintTimer, 0);
}

// A room change darkens over 0.23 s and clears by 0.46 s, so 0.115 s is half dark. The end-of-run
// fade settles below full, at 0.55 for death and 0.25 for victory. The clock is 0, which removes
// the sine and leaves the low-health overlay at its base of 0.18. Each case gets a fresh fixture,
// so no fade carries over.
TEST(HudOverlays, FollowHurtTransitionsAndTheOutcome) {
    const struct {
        const char* what;
        std::function<void(HudFixture&)> setUp;
        double fade;
        double lowHealth;
    } cases[] = {
        {"calm", [](HudFixture&) {}, 0, 0},
        {"transition darkening", [](HudFixture& f) { f.world.transition = RoomTransition{0, 1, Direction::north, 0.115, false}; }, 0.5, 0},
        {"transition dark", [](HudFixture& f) { f.world.transition = RoomTransition{0, 1, Direction::north, 0.23, true}; }, 1, 0},
        {"transition clear", [](HudFixture& f) { f.world.transition = RoomTransition{0, 1, Direction::north, 0.46, true}; }, 0, 0},
        {"death begins", [](HudFixture& f) { f.world.player.hp = 0; f.world.outcome = RunOutcome::death; f.world.outcomeTime = 0.5; }, 0.3, 0},
        {"death settled", [](HudFixture& f) { f.world.player.hp = 0; f.world.outcome = RunOutcome::death; f.world.outcomeTime = 1.5; }, 0.55, 0},
        {"victory settled", [](HudFixture& f) { f.world.outcome = RunOutcome::victory; f.world.outcomeTime = 1.5; }, 0.25, 0},
        {"low health", [](HudFixture& f) { f.world.player.hp = 2; }, 0, 0.18},
    };
    for (const auto& c : cases) {
        HudFixture f;
        c.setUp(f);
        f.frame(1.0 / 60, 0);
        EXPECT_NEAR(f.hud->fadeOverlay->alpha, c.fade, 1e-12) << c.what;
        EXPECT_NEAR(f.hud->lowHealthOverlay->alpha, c.lowHealth, 1e-12) << c.what;
    }
    HudFixture death;
    death.world.outcome = RunOutcome::death;
    death.frame();
    EXPECT_TRUE(sameColour(death.hud->fadeOverlay->color, Palette::background));
    HudFixture victory;
    victory.world.outcome = RunOutcome::victory;
    victory.frame();
    EXPECT_TRUE(sameColour(victory.hud->fadeOverlay->color, Palette::backgroundRaised));
}

// The flash fades by 2.2 a second, so 0.1 s takes 0.22. The low-health overlay does not vanish on
// healing but falls by 1 a second, here by 0.1.
TEST(HudOverlays, HurtFlashAndVignetteFadeWithRealTime) {
    HudFixture f;
    f.hud->hurtFlash = 0.55;
    f.frame(0.1);
    EXPECT_NEAR(f.hud->hurtOverlay->alpha, 0.55 - 0.22, 1e-12);
    f.world.player.hp = 1;
    f.frame(0.1, 0.1);
    f.world.player.hp = 6;
    const double before = f.hud->lowHealthOverlay->alpha;
    f.frame(0.1);
    EXPECT_NEAR(f.hud->lowHealthOverlay->alpha, before - 0.1, 1e-12);
    // The run decided, low health no longer pulses.
    f.world.player.hp = 1;
    f.world.outcome = RunOutcome::death;
    // Ten seconds is far more than the remaining fade needs, so an alpha above zero could only
    // come from the pulse still running.
    f.frame(10);
    EXPECT_EQ(f.hud->lowHealthOverlay->alpha, 0);
}

// The bar stays for a boss that is alive or has no health left. A boss that is not alive but still
// has 5 health matches neither, and the bar hides.
TEST(HudBossBar, ShowsOnlyWithABossAndStaysAfterItFalls) {
    HudFixture f;
    f.frame();
    EXPECT_TRUE(f.hud->bossBar->isHidden);
    f.world.boss = Boss::init({480, 288});
    f.world.boss->state = BossState::idle;
    f.frame();
    EXPECT_FALSE(f.hud->bossBar->isHidden);
    f.world.boss->alive = false;
    f.world.boss->hp = 0;
    f.frame();
    EXPECT_FALSE(f.hud->bossBar->isHidden);
    EXPECT_EQ(f.hud->bossBar->fill->size.width, 0);
    f.world.boss->hp = 5;  // gone some other way
    f.frame();
    EXPECT_TRUE(f.hud->bossBar->isHidden);
}

TEST(HudBanner, ShowBannerSetsTextsColourAndStartsThePopIn) {
    HudFixture f;
    f.hud->showBanner("ROOM CLEARED", std::nullopt, Palette::lime, 1.1);
    const BannerNode& b = *f.hud->banner;
    EXPECT_EQ(b.title->text, "ROOM CLEARED");
    EXPECT_EQ(b.shadow->text, "ROOM CLEARED");
    EXPECT_TRUE(b.subtitle->isHidden);
    EXPECT_TRUE(sameColour(b.title->fontColor, Palette::lime));
    EXPECT_EQ(b.strip->colorBlendFactor, 1);
    EXPECT_TRUE(b.active);
    EXPECT_FALSE(b.isHidden);
    EXPECT_EQ(b.alpha, 0);
    EXPECT_DOUBLE_EQ(b.xScale, 1.35);
    f.hud->showBanner("KEY", std::string("The vault opens"), Palette::gold, 1.4);
    EXPECT_FALSE(b.subtitle->isHidden);
    EXPECT_EQ(b.subtitle->text, "The vault opens");
}

}  // namespace
}  // namespace qv
