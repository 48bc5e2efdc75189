/*
 * Feeds touches to the on-screen stick and buttons and checks the layout, the InputIntent that
 * sample builds and the look that update gives them. touchBegan binds a touch id to a button or to
 * the stick, touchMoved steers the stick or drags the aim, and touchEnded lets go. sample turns
 * that state into intent and uses up pending presses, so the order and number of sample calls
 * matter. Layout must run first, because hit testing and stick travel use the positions and radii
 * it sets.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "HudFixture.h"
#include "art/Sprites.h"
#include "scene/hud/TouchControlsNode.h"

namespace qv {
namespace {

using Button = TouchControlsNode::Button;

// Removes all enemies and the boss after building the world, so auto-aim finds just the targets a
// test puts in. The default size and ui scale of 1.2 are what the literal positions in the tests
// rest on.
struct TouchFixture {
    explicit TouchFixture(PlayerClass cls = PlayerClass::archer, Size size = {1280, 720}, HUDInsets insets = {},
                          double ui = 1.2)
        : world(HudFixture::makeWorld(cls, false)), controls(cls) {
        controls.layout(size, insets, ui);
        world.enemies.clear();
        world.boss.reset();
    }
    GameWorld world;
    TouchControlsNode controls;
};

TEST(TouchLayout, PlacesStickAndButtonsFromSizeInsetsAndUi) {
    TouchFixture f;
    const auto& c = f.controls;
    // The side margin of 19.2 plus 80 * 1.2 gives 115.2, the bottom margin of 12 plus 76 * 1.2
    // gives 103.2, and the stick radius is 58 * 1.2.
    EXPECT_NEAR(c.restCenter.x, 115.2, 1e-9);
    EXPECT_NEAR(c.restCenter.y, 103.2, 1e-9);
    EXPECT_NEAR(c.stickRadius, 69.6, 1e-9);
    EXPECT_NEAR(c.base->size.width, 2.1 * 69.6, 1e-9);
    EXPECT_NEAR(c.knob->size.width, 0.95 * 69.6, 1e-9);
    // Buttons are measured from the right and bottom edges, with offsets and radii that grow with
    // ui. The attack button's 74.4, 79.2 and 60 are 62, 66 and 50 times 1.2.
    const struct {
        Button b;
        double x, y, r;
    } places[] = {
        {Button::attack, 1280 - 19.2 - 74.4, 12 + 79.2, 60},
        {Button::special, 1280 - 19.2 - 158 * 1.2, 12 + 148 * 1.2, 34 * 1.2},
        {Button::dodge, 1280 - 19.2 - 182 * 1.2, 12 + 44 * 1.2, 34 * 1.2},
        {Button::potion, 1280 - 19.2 - 66 * 1.2, 12 + 182 * 1.2, 27 * 1.2},
    };
    for (const auto& p : places) {
        const auto& v = c.view(p.b);
        EXPECT_NEAR(v.center.x, p.x, 1e-9);
        EXPECT_NEAR(v.center.y, p.y, 1e-9);
        EXPECT_NEAR(v.radius, p.r, 1e-9);
        EXPECT_NEAR(v.ring->size.width, 2 * p.r, 1e-9);
        // Icons are drawn for a radius of 34 and scaled to the button, so the attack icon grows by
        // 60 / 34, about 1.76.
        EXPECT_NEAR(v.icon->xScale, p.r / 34, 1e-12);
    }
    EXPECT_NEAR(c.view(Button::potion).label->position.x, 0.72 * 27 * 1.2, 1e-9);
    EXPECT_NEAR(c.view(Button::potion).label->fontSize, 12 * 1.2, 1e-9);
    EXPECT_EQ(c.zPosition, 90);

    // The left inset of 40 takes the place of the side margin instead of adding to it: 40 + 80 * 1
    // = 120.
    TouchFixture inset(PlayerClass::knight, {900, 500}, {0, 40, 0, 0}, 1);
    EXPECT_NEAR(inset.controls.restCenter.x, 120, 1e-9);
}

TEST(TouchLayout, ColoursFollowTheClass) {
    for (PlayerClass cls : kAllPlayerClasses) {
        TouchControlsNode c(cls);
        const RGB colour = TouchControlsNode::classColour(cls);
        // Compares texture identity: asking again for the same colour must return the shared
        // picture.
        EXPECT_EQ(c.knob->texture, TouchControlsNode::knobTexture(colour));
        EXPECT_EQ(c.view(Button::attack).ring->texture, TouchControlsNode::buttonTexture(colour));
        EXPECT_EQ(c.view(Button::potion).ring->texture, TouchControlsNode::buttonTexture(Palette::red));
        EXPECT_TRUE(Sprites::textureCache().contains(Sprites::touchKnobKey(colour)));
    }
    EXPECT_EQ(TouchControlsNode::buttonIcon(Button::special, PlayerClass::archer)->children().size(), 3u);
    EXPECT_EQ(TouchControlsNode::buttonIcon(Button::attack, PlayerClass::archer)->children().size(), 2u);
}

TEST(TouchButtons, HitAreasAreTheButtonCircles) {
    TouchFixture f;
    const auto& c = f.controls;
    const auto& attack = c.view(Button::attack);
    // The attack radius is 60. Along the diagonal an offset of 42 is 59.4 away and hits, while 43
    // is 60.8 away and misses, though both would fall inside a square hit box. The potion point,
    // 32 below its centre, is just within that button's 32.4.
    const struct {
        Point at;
        std::optional<Button> hit;
    } cases[] = {
        {attack.center, Button::attack},
        {{attack.center.x + 59.9, attack.center.y}, Button::attack},
        {{attack.center.x + 60.1, attack.center.y}, std::nullopt},
        {{attack.center.x + 42, attack.center.y + 42}, Button::attack},
        {{attack.center.x + 43, attack.center.y + 43}, std::nullopt},
        {c.view(Button::dodge).center, Button::dodge},
        {c.view(Button::special).center, Button::special},
        {{c.view(Button::potion).center.x, c.view(Button::potion).center.y - 32}, Button::potion},
        {{640, 360}, std::nullopt},
    };
    for (const auto& k : cases) EXPECT_EQ(c.buttonAt(k.at), k.hit) << k.at.x << "," << k.at.y;
}

TEST(TouchButtons, APressIsDeliveredOnceAndHoldingLastsUntilRelease) {
    TouchFixture f;
    auto& c = f.controls;
    // The first argument identifies the finger; each finger keeps its own button until it is
    // lifted.
    c.touchBegan(7, c.view(Button::dodge).center);
    c.touchBegan(8, c.view(Button::potion).center);
    InputIntent first = c.sample(f.world);
    EXPECT_TRUE(first.dodgePressed);
    EXPECT_TRUE(first.potionPressed);
    EXPECT_FALSE(first.attack);
    // The press was used up by the first sample, although the finger is still down and held stays
    // true.
    InputIntent second = c.sample(f.world);
    EXPECT_FALSE(second.dodgePressed);
    EXPECT_TRUE(c.held[TouchControlsNode::index(Button::dodge)]);
    c.touchEnded(7);
    EXPECT_FALSE(c.held[TouchControlsNode::index(Button::dodge)]);
    c.touchBegan(9, c.view(Button::attack).center);
    InputIntent attacking = c.sample(f.world);
    EXPECT_TRUE(attacking.attack);
    // Attack follows the held state instead of a single press, so it repeats in each sample.
    EXPECT_TRUE(c.sample(f.world).attack);
    EXPECT_FALSE(attacking.pausePressed);
}

TEST(TouchStick, TravelsWithinItsRadiusAndIgnoresTheDeadZone) {
    // Equals 58 * 1.2, the stick radius at the fixture's default scale; the two must change
    // together.
    const double r = 69.6;
    // Movement is the offset divided by the radius, cut to length 1. The dead zone does not
    // rescale what lies beyond it: at 0.12 of the radius the output jumps from 0 to 0.12. The
    // diagonal case shows that length is limited, not each axis.
    const struct {
        double dx, dy;
        double mx, my;
    } cases[] = {
        {0, 0, 0, 0},
        {0.1 * r, 0, 0, 0},                 // inside the dead zone
        {0.12 * r, 0, 0.12, 0},             // at its edge it moves
        {0.5 * r, 0, 0.5, 0},
        {0, -r, 0, -1},
        {3 * r, 0, 1, 0},                   // beyond the travel: full, the knob at the rim
        {2 * r, 2 * r, std::sqrt(0.5), std::sqrt(0.5)},
    };
    for (const auto& k : cases) {
        TouchFixture f;
        auto& c = f.controls;
        const Point at{200, 200};
        c.touchBegan(1, at);
        ASSERT_EQ(c.stickTouch, 1);
        // The stick moves its centre to where the finger lands, so the offsets count from there
        // and not from the resting place.
        EXPECT_EQ(c.stickCenter.x, 200);
        c.touchMoved(1, {at.x + k.dx, at.y + k.dy});
        EXPECT_NEAR(c.move.x, k.mx, 1e-9) << k.dx << "," << k.dy;
        EXPECT_NEAR(c.move.y, k.my, 1e-9) << k.dx << "," << k.dy;
        EXPECT_LE(std::hypot(c.knob->position.x - at.x, c.knob->position.y - at.y), r + 1e-9);
        EXPECT_NEAR(c.sample(f.world).move.x, k.mx, 1e-9);
        // Lifting the finger must zero the movement as well as send the stick home, or the player
        // would keep walking.
        c.touchEnded(1);
        EXPECT_EQ(c.move.x, 0);
        EXPECT_EQ(c.stickCenter.x, c.restCenter.x);
        EXPECT_EQ(c.knob->position.x, c.restCenter.x);
    }
}

TEST(TouchStick, TheRightHalfDoesNotTakeTheStickAndASecondTouchDoesNotStealIt) {
    TouchFixture f;
    auto& c = f.controls;
    // A point in the right half that is clear of the buttons, so no control takes this touch.
    c.touchBegan(1, {900, 500});
    EXPECT_FALSE(c.stickTouch);
    c.touchBegan(2, {100, 100});
    c.touchBegan(3, {300, 300});
    EXPECT_EQ(c.stickTouch, 2);
    // The centre staying at 100 shows that the third touch did not move the stick either.
    EXPECT_EQ(c.stickCenter.x, 100);
}

TEST(TouchAim, AttackAutoAimsAtTheNearestSpawnedEnemyWithinRange) {
    TouchFixture f;
    f.world.player.pos = {100, 100};
    Enemy far;
    far.pos = {400, 100};
    Enemy nearButSpawning;
    nearButSpawning.pos = {120, 100};
    nearButSpawning.spawnTimer = 0.5;
    Enemy near;
    near.pos = {100, 250};
    // Distances from the player are 300, 20 and 150. The nearest is still spawning and is passed
    // over, so the aim goes straight up to the one at 150, which comes last in the list.
    f.world.enemies = {far, nearButSpawning, near};
    auto& c = f.controls;
    EXPECT_FALSE(c.sample(f.world).aimDistance);  // nothing held: no aim
    c.touchBegan(1, c.view(Button::attack).center);
    InputIntent i = c.sample(f.world);
    ASSERT_TRUE(i.aimDistance);
    EXPECT_DOUBLE_EQ(*i.aimDistance, 150);
    EXPECT_DOUBLE_EQ(i.aim.y, 1);
    f.world.enemies = {far};
    f.world.enemies[0].pos = {800, 100};  // 700 away: out of reach
    EXPECT_FALSE(c.sample(f.world).aimDistance);
    // The boss competes with the enemies as a target. Unlike InputRouter::autoAim, which gives no
    // aim at a distance of 1 or less, the touch controls accept 0.5.
    f.world.boss = Boss::init({100, 99.5});
    i = c.sample(f.world);
    ASSERT_TRUE(i.aimDistance);  // closer than a point still counts
    EXPECT_DOUBLE_EQ(*i.aimDistance, 0.5);
}

TEST(TouchAim, DraggingTheAttackButtonAimsByHand) {
    TouchFixture f;
    auto& c = f.controls;
    Enemy e;
    // An enemy straight above would pull auto-aim to (0, 1), so a result of (-1, 0) can come just
    // from the drag.
    e.pos = f.world.player.pos + Vec2{0, 100};
    f.world.enemies = {e};
    const Point start = c.view(Button::attack).center;
    c.touchBegan(1, start);
    c.touchMoved(1, {start.x + 10, start.y});  // a small wobble does not aim
    EXPECT_FALSE(c.aimOverride);
    // A drag of 10 points is ignored and one of 30 takes over, so the threshold lies between them.
    c.touchMoved(1, {start.x - 30, start.y});
    ASSERT_TRUE(c.aimOverride);
    InputIntent i = c.sample(f.world);
    EXPECT_DOUBLE_EQ(i.aim.x, -1);
    // A hand-made aim has a direction but no target, hence no distance.
    EXPECT_FALSE(i.aimDistance);
    c.touchEnded(1);
    EXPECT_FALSE(c.aimOverride);
}

TEST(TouchUpdate, ShowsCooldownsAndPotions) {
    // The value 1.25 is exact in binary and must show as 1.2, so rounding halves up would fail
    // here. The knight's special shows neither a number nor dimming while its cooldown runs, and
    // zero potions dims the icon but still prints 0.
    const struct {
        PlayerClass cls;
        double special;
        double dodge;
        std::int64_t potions;
        const char* specialLabel;
        double specialAlpha;
        double dodgeAlpha;
        double potionAlpha;
    } cases[] = {
        {PlayerClass::archer, 1.25, 0, 2, "1.2", 0.3, 1, 1},
        {PlayerClass::archer, 1.1, 0.2, 1, "1.1", 0.3, 0.35, 1},
        {PlayerClass::archer, 0, 0, 0, "", 1, 1, 0.3},
        {PlayerClass::alchemist, 4.5, 0, 3, "4.5", 0.3, 1, 1},
        {PlayerClass::knight, 2, 0, 1, "", 1, 1, 1},
    };
    for (const auto& k : cases) {
        TouchControlsNode c(k.cls);
        Player p;
        p.playerClass = k.cls;
        p.specialCooldown = k.special;
        p.dodgeCooldown = k.dodge;
        p.potions = k.potions;
        c.update(p);
        EXPECT_EQ(c.view(Button::special).label->text, k.specialLabel);
        EXPECT_EQ(c.view(Button::special).icon->alpha, k.specialAlpha);
        EXPECT_EQ(c.view(Button::dodge).icon->alpha, k.dodgeAlpha);
        EXPECT_EQ(c.view(Button::potion).label->text, std::to_string(k.potions));
        EXPECT_EQ(c.view(Button::potion).icon->alpha, k.potionAlpha);
        EXPECT_EQ(c.view(Button::attack).label->text, "");
    }
}

TEST(TouchUpdate, HeldControlsBrightenAndShrink) {
    TouchFixture f;
    auto& c = f.controls;
    c.update(f.world.player);
    EXPECT_EQ(c.base->alpha, 0.28);
    EXPECT_EQ(c.knob->alpha, 0.4);
    c.touchBegan(1, {200, 200});
    c.touchBegan(2, c.view(Button::attack).center);
    // Touches change state alone; the new opacity and scale are checked after update has applied
    // them.
    c.update(f.world.player);
    EXPECT_EQ(c.base->alpha, 0.55);
    EXPECT_EQ(c.knob->alpha, 0.85);
    EXPECT_EQ(c.view(Button::attack).node->xScale, 0.92);
    EXPECT_EQ(c.view(Button::attack).ring->alpha, 1);
    EXPECT_EQ(c.view(Button::dodge).node->xScale, 1);
    EXPECT_EQ(c.view(Button::dodge).ring->alpha, 0.8);
}

TEST(TouchReset, ForgetsEveryTouchAndPress) {
    TouchFixture f;
    auto& c = f.controls;
    c.touchBegan(1, {200, 200});
    c.touchMoved(1, {260, 200});
    c.touchBegan(2, c.view(Button::attack).center);
    // A drag of 40 sets the aim override, so reset has something to clear there too.
    c.touchMoved(2, {c.view(Button::attack).center.x - 40, c.view(Button::attack).center.y});
    c.touchBegan(3, c.view(Button::special).center);
    c.reset();
    EXPECT_FALSE(c.stickTouch);
    EXPECT_TRUE(c.buttonTouches.empty());
    EXPECT_FALSE(c.aimOverride);
    EXPECT_EQ(c.knob->position.x, c.restCenter.x);
    // No sample ran before the reset, so the attack and special presses were still waiting; they
    // must be dropped, not delivered late.
    const InputIntent i = c.sample(f.world);
    EXPECT_EQ(i.move.x, 0);
    EXPECT_FALSE(i.attack || i.special || i.specialPressed || i.dodgePressed || i.potionPressed);
    // A finger lifted after the reset changes nothing.
    c.touchEnded(2);
    EXPECT_FALSE(c.held[0]);
}

TEST(TouchSample, BeforeAnyInputIsEmpty) {
    TouchFixture f;
    const InputIntent i = f.controls.sample(f.world);
    EXPECT_EQ(i.move.x, 0);
    EXPECT_EQ(i.move.y, 0);
    EXPECT_FALSE(i.aimDistance);
    EXPECT_FALSE(i.attack || i.special || i.dodgePressed || i.potionPressed || i.pausePressed);
}

}  // namespace
}  // namespace qv
