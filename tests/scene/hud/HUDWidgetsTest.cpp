/*
 * Drives the boss bar, the banner and the special meter by hand and checks the sizes, colours and
 * opacities they end up with. The bar and the meter are laid out on their own and then fed a Boss
 * or a Player through update, while the banner is reached through a HudFixture and started with
 * showBanner. Time passes just as the dt handed to update, so each expected value can be worked
 * out from a rate or a duration. Layout comes before update, because the widths are fractions of
 * the laid-out length.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "HudFixture.h"
#include "art/Sprites.h"

namespace qv {
namespace {

// The idle state keeps the intro fade out of the result, so the fill depends on hp alone.
Boss fightingBoss(double hp) {
    Boss b = Boss::init({480, 288});
    b.state = BossState::idle;
    b.hp = hp;
    return b;
}

// At this length a fill width reads as hp / 170 * 450, so 85 hp gives 225.
struct BossBarFixture {
    BossBarFixture() { bar.layout(450, 1); }
    BossBarNode bar;
};

TEST(BossBar, FillsWithHealthAndTheTrailShrinksAfterAHit) {
    BossBarFixture f;
    f.bar.update(fightingBoss(85), 0, 1.0 / 60);
    EXPECT_DOUBLE_EQ(f.bar.fill->size.width, 225);
    // The trail starts full and loses 0.35 of the bar per second, but stops at the fill. One frame
    // leaves it at about 0.994, far above the floor of 0.5.
    EXPECT_DOUBLE_EQ(f.bar.trail->size.width, 450 * std::max(0.5, 1 - 0.35 / 60));
    // 120 frames could take off 0.7, more than the half there is to lose, so the trail comes to
    // rest on the fill.
    for (int i = 0; i < 120; ++i) f.bar.update(fightingBoss(85), 0, 1.0 / 60);
    EXPECT_DOUBLE_EQ(f.bar.trailFraction, 0.5);
    f.bar.update(fightingBoss(60), 0, 0.2);
    EXPECT_DOUBLE_EQ(f.bar.fill->size.width, 60.0 / 170 * 450);
    // 0.2 s takes off 0.07 and leaves 0.43, still above the new fill of about 0.353.
    EXPECT_DOUBLE_EQ(f.bar.trailFraction, 0.5 - 0.07);
    // Another 0.3 s would reach 0.325, below the fill, so this step checks the clamp.
    f.bar.update(fightingBoss(60), 0, 0.3);
    EXPECT_DOUBLE_EQ(f.bar.trailFraction, 60.0 / 170);  // about 0.42 s from one half down
    // Overkill must give an empty bar, not a negative width.
    f.bar.update(fightingBoss(-20), 0, 0);
    EXPECT_EQ(f.bar.fill->size.width, 0);
}

TEST(BossBar, FadesAndFillsInDuringTheIntro) {
    // The expected alpha is 1 - introTimer / 2.2, held within 0 and 1: 1.1 gives 0.5, while 3
    // would give -0.36 and -1 would give 1.45 without the clamp.
    const struct {
        double introTimer;
        double alpha;
    } cases[] = {{2.2, 0}, {3, 0}, {1.1, 0.5}, {0, 1}, {-1, 1}};
    for (const auto& c : cases) {
        BossBarFixture f;
        Boss b = Boss::init({480, 288});
        b.state = BossState::intro;
        f.bar.update(b, c.introTimer, 0);
        EXPECT_DOUBLE_EQ(f.bar.alpha, c.alpha) << c.introTimer;
        EXPECT_DOUBLE_EQ(f.bar.fill->size.width, c.alpha * 450) << c.introTimer;
    }
    BossBarFixture after;
    after.bar.update(fightingBoss(170), 2.2, 0);  // the intro over, the timer no longer counts
    EXPECT_EQ(after.bar.alpha, 1);
}

TEST(BossBar, PhasesRecolourTheFillAndLabel) {
    BossBarFixture f;
    // Before the first update the label has no "/3". Phase 1 is therefore part of the loop below:
    // the first update must write the label and colour even for the opening phase.
    EXPECT_EQ(f.bar.phaseLabel->text, "PHASE 1");
    EXPECT_TRUE(sameColour(f.bar.fill->color, Palette::red));
    for (int phase : {1, 2, 3}) {
        Boss b = fightingBoss(100);
        b.phase = phase;
        f.bar.update(b, 0, 0);
        const RGB main = Sprites::bossPalette(phase).main;
        EXPECT_EQ(f.bar.shownPhase, phase);
        EXPECT_EQ(f.bar.phaseLabel->text, "PHASE " + std::to_string(phase) + "/3");
        EXPECT_TRUE(sameColour(f.bar.fill->color, main)) << phase;
        EXPECT_TRUE(sameColour(f.bar.phaseLabel->fontColor, main)) << phase;
    }
    Boss shielded = fightingBoss(100);
    shielded.phase = 3;
    shielded.invuln = 0.5;
    f.bar.update(shielded, 0, 0);
    EXPECT_EQ(f.bar.fill->alpha, 0.55);
    shielded.invuln = 0;
    f.bar.update(shielded, 0, 0);
    EXPECT_EQ(f.bar.fill->alpha, 1);
}

TEST(BossBar, LayoutPlacesTheBarTicksAndLabels) {
    BossBarNode bar;
    bar.layout(450, 1);
    EXPECT_EQ(bar.frameTextureKey(), "boss-frame-450-12");
    // The backing reaches 3 points past each end of the 450-point bar, which is centred on x = 0,
    // so its left edge is at -225 - 3.
    EXPECT_DOUBLE_EQ(bar.back->size.width, 456);
    EXPECT_DOUBLE_EQ(bar.back->position.x, -228);
    // The frame reaches 5 points past the 450 by 12 bar on each side, and its picture has two
    // pixels per point.
    EXPECT_DOUBLE_EQ(bar.frameNode->size.width, 460);
    EXPECT_DOUBLE_EQ(bar.frameNode->size.height, 22);
    EXPECT_EQ(bar.frameNode->texture->bitmap().width(), 920);
    // Ticks are measured from the bar's left edge at -225, which puts them at 72 and -76.5.
    EXPECT_DOUBLE_EQ(bar.ticks[0]->position.x, 0.66 * 450 - 225);
    EXPECT_DOUBLE_EQ(bar.ticks[1]->position.x, 0.33 * 450 - 225);
    EXPECT_DOUBLE_EQ(bar.nameLabel->position.y, 18);
    EXPECT_DOUBLE_EQ(bar.phaseLabel->position.x, 225);
    EXPECT_TRUE(bar.isHidden);
}

TEST(BossBar, KeepsOneFramePictureThroughAnyNumberOfSizes) {
    BossBarNode bar;
    // Counted after construction, so that anything the constructor caches does not disturb the
    // comparison at the end.
    const auto cached = Sprites::textureCache().size();
    bar.layout(450, 1);
    // A weak reference, so that the test does not itself keep the first picture alive.
    const std::weak_ptr<const Texture> first = bar.frameNode->texture;
    bar.layout(450.7, 1);  // the same whole width: the same picture
    EXPECT_EQ(bar.frameNode->texture, first.lock());
    // The key takes whole numbers: the last height is 12 * 699 / 450 = 18.64 and is written as 18.
    for (int w = 300; w < 700; ++w) bar.layout(w, w / 450.0);
    EXPECT_EQ(bar.frameTextureKey(), "boss-frame-699-18");
    EXPECT_EQ(Sprites::textureCache().size(), cached);
    // Nothing else holds the old pictures: they are gone.
    EXPECT_TRUE(first.expired());
}

TEST(Banner, PopsInHoldsFadesAndReturns) {
    HudFixture f;
    f.hud->showBanner("WAVE", std::nullopt, Palette::cyan, 1.1);
    BannerNode& b = *f.hud->banner;
    const Point rest = b.position;
    // Each dt adds to the banner's age. Pop-in lasts 0.18, the hold is the 1.1 passed above and
    // the fade takes 0.35, which makes 1.63 in all.
    const struct {
        double dt;
        double alpha;
        double scale;
        bool active;
    } steps[] = {
        {0.09, 0.5, 1.175, true},   // half way into the pop-in
        {0.09, 1, 1, true},         // 0.18: the hold
        {1.1, 1 - 0, 1, true},      // 1.28: the fade begins
        {0.175, 0.5, 1, true},      // half faded
        {0.2, 0.5, 1, false},       // past 1.63: gone, back at rest
    };
    for (const auto& s : steps) {
        b.update(s.dt);
        // Once the banner has ended, its alpha and scale are not checked, so those columns of the
        // last row carry no expectation.
        if (s.active) {
            EXPECT_NEAR(b.alpha, s.alpha, 1e-9) << b.age;
            EXPECT_NEAR(b.xScale, s.scale, 1e-9) << b.age;
            EXPECT_NEAR(b.strip->alpha, 0.32 * s.alpha, 1e-9);
        }
        EXPECT_EQ(b.active, s.active) << b.age;
    }
    EXPECT_TRUE(b.isHidden);
    EXPECT_EQ(b.position.x, rest.x);
    EXPECT_EQ(b.position.y, rest.y);
}

TEST(Banner, DriftsUpWhileFadingAndARestartPopsInAgain) {
    HudFixture f;
    f.hud->showBanner("A", std::nullopt, Palette::cyan, 0);
    BannerNode& b = *f.hud->banner;
    const double y0 = b.position.y;
    b.update(0.1);
    // With no hold the fade begins at 0.18, so this second step, ending at 0.2, is the one that
    // moves the banner.
    b.update(0.1);
    EXPECT_NEAR(b.position.y, y0 + 3, 1e-9);
    f.hud->showBanner("B", std::nullopt, Palette::cyan, 1);
    EXPECT_EQ(b.age, 0);
    EXPECT_EQ(b.alpha, 0);
    EXPECT_NEAR(b.position.y, y0 + 3, 1e-9);  // restarts where it stands
}

TEST(SpecialMeter, ChargesPerClass) {
    // Fill is 1 - cooldown / full cooldown, clamped at both ends, with 2.4 for the archer and 4.5
    // for the alchemist. The class colour and the bright label appear just when the meter is full.
    const struct {
        PlayerClass cls;
        double cooldown;
        double fill;
        RGB colour;
        RGB label;
    } cases[] = {
        {PlayerClass::archer, 0, 1, Palette::lime, Palette::text},
        {PlayerClass::archer, 0.8, 2.0 / 3, Palette::textDim, Palette::textDim},
        {PlayerClass::archer, 2.4, 0, Palette::textDim, Palette::textDim},
        {PlayerClass::archer, 9, 0, Palette::textDim, Palette::textDim},
        {PlayerClass::alchemist, 0, 1, Palette::magenta, Palette::text},
        {PlayerClass::alchemist, 1.5, 1 - 1.5 / 4.5, Palette::textDim, Palette::textDim},
        {PlayerClass::alchemist, -1, 1, Palette::magenta, Palette::text},
    };
    for (const auto& c : cases) {
        SpecialMeterNode meter;
        meter.layout(1);
        Player p;
        p.playerClass = c.cls;
        p.specialCooldown = c.cooldown;
        meter.update(p);
        EXPECT_NEAR(meter.fill->size.width, c.fill * 104, 1e-9) << c.cooldown;
        EXPECT_TRUE(sameColour(meter.fill->color, c.colour)) << c.cooldown;
        EXPECT_TRUE(sameColour(meter.label->fontColor, c.label)) << c.cooldown;
    }
    SpecialMeterNode knight;
    knight.layout(1);
    Player p;
    // A running cooldown must not drain the knight's meter.
    p.specialCooldown = 1;
    knight.update(p);
    EXPECT_EQ(knight.fill->size.width, 104);
    EXPECT_TRUE(sameColour(knight.fill->color, Palette::cyan));
}

TEST(SpecialMeter, NamesTheClassSpecial) {
    // The temporary fixture lives until the end of the whole statement, so the label is still
    // there when it is compared.
    EXPECT_EQ(HudFixture(PlayerClass::knight).hud->specialMeter->label->text, "SHIELD");
    EXPECT_EQ(HudFixture(PlayerClass::archer).hud->specialMeter->label->text, "MULTISHOT");
    EXPECT_EQ(HudFixture(PlayerClass::alchemist).hud->specialMeter->label->text, "ACID FLASK");
}

}  // namespace
}  // namespace qv
