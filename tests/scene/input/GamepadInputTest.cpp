/*
 * Drives a GamepadInput with hand-built pad states and checks the intent that each poll returns:
 * movement, aim, held actions and press edges. A callback hands the reader whatever pad holds at
 * that moment, so a test edits pad, polls, and looks at the result. The reader carries previous
 * from one poll to the next and measures presses against it, so the number and order of polls
 * matter wherever a press is expected.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "InputFixtures.h"
#include "scene/input/InputRouter.h"

namespace qv {
namespace {

using namespace inputtest;

struct Gamepad : ::testing::Test {
    GamepadInput reader;
    std::optional<GamepadState> pad = GamepadState{};
    GameWorld world = emptyWorld();

    void SetUp() override {
        // Copies pad at the time of the poll, so a later edit, or a reset to no controller,
        // reaches the next poll without a new callback.
        reader.controller = [this] { return pad; };
    }
};

struct StickMoveCase {
    const char* name;
    GamepadState::Axes stick;
    GamepadState::Axes dpad;
    Vec2 expect;
};

TEST_F(Gamepad, TheLeftStickMovesAndTheDpadStandsInWhileItRests) {
    const double h = std::sqrt(0.5);
    // The dead zone goes by length: {0.1, 0.1} is about 0.14 long and is ignored, while 0.2
    // counts. Past it the stick keeps its own length, so 0.2 stays 0.2 and is not stretched from
    // the zone's edge. Lengths above one are scaled back: {1, 1} is 1.41 long and gives 0.707 on
    // each axis.
    const std::vector<StickMoveCase> cases = {
        {"at rest", {0, 0}, {0, 0}, {0, 0}},
        {"inside the dead zone", {0.1, 0}, {0, 0}, {0, 0}},
        {"inside the dead zone, d-pad left", {0.1, 0}, {-1, 0}, {-1, 0}},
        {"d-pad up", {0, 0}, {0, 1}, {0, 1}},
        {"d-pad diagonal has length one", {0, 0}, {1, -1}, {h, -h}},
        {"pushed stick beats the d-pad", {0.5, 0}, {-1, 0}, {0.5, 0}},
        {"just out of the dead zone", {0, 0.2}, {0, 0}, {0, 0.2}},
        {"partway keeps its length", {0.6, -0.8}, {0, 0}, {0.6, -0.8}},
        {"beyond the rim is cut to one", {1, 1}, {0, 0}, {h, h}},
        {"a diagonal inside the dead zone", {0.1, 0.1}, {0, 0}, {0, 0}},
    };
    for (const StickMoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both inputs are written in each case because pad is shared by the whole loop and would
        // carry over the last case's values.
        pad->leftStick = c.stick;
        pad->dpad = c.dpad;
        const InputIntent in = reader.poll(world);
        EXPECT_NEAR(in.move.x, c.expect.x, 1e-12);
        EXPECT_NEAR(in.move.y, c.expect.y, 1e-12);
    }
}

struct StickCase {
    PlayerClass cls;
    GamepadState::Axes stick;
    bool aims;
    bool attacks;
};

TEST_F(Gamepad, TheRightStickAimsAndFullyPushedFiresExceptForTheAlchemist) {
    // Firing also goes by length: {0.7, 0.7} is about 0.99 long and fires, though neither axis
    // alone reaches the 0.85 that only aims.
    const std::vector<StickCase> cases = {
        {PlayerClass::knight, {0.3, 0}, false, false},
        {PlayerClass::knight, {0.5, 0}, true, false},
        {PlayerClass::knight, {0.85, 0}, true, false},
        {PlayerClass::knight, {1, 0}, true, true},
        {PlayerClass::archer, {0, -0.9}, true, true},
        {PlayerClass::archer, {0.7, 0.7}, true, true},
        {PlayerClass::alchemist, {1, 0}, true, false},
        {PlayerClass::alchemist, {0, 0.5}, true, false},
    };
    for (const StickCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.cls));
        world.player.playerClass = c.cls;
        // A decoy straight up: if the reader fell back to the nearest target, the aim would be (0,
        // 1) with a distance of 100 and the checks below would fail.
        world.enemies = {enemyAt(kPlayer + Vec2{0, 100})};
        pad->rightStick = c.stick;
        const InputIntent in = reader.poll(world);
        EXPECT_EQ(in.attack, c.attacks);
        EXPECT_FALSE(in.aimDistance.has_value()) << "neither a stick aim nor no aim has a distance";
        if (c.aims) {
            // The aim is a pure direction, so a half-pushed {0.5, 0} must still give (1, 0).
            const double m = std::hypot(c.stick.x, c.stick.y);
            EXPECT_NEAR(in.aim.x, c.stick.x / m, 1e-12);
            EXPECT_NEAR(in.aim.y, c.stick.y / m, 1e-12);
        } else {
            EXPECT_EQ(in.aim, Vec2(0, 0));
        }
    }
}

TEST_F(Gamepad, HoldingAttackOrSpecialWithTheStickAtRestAimsAtTheNearestTarget) {
    world.enemies = {enemyAt(kPlayer + Vec2{-150, 0})};
    for (bool GamepadState::*button : {&GamepadState::rightTrigger, &GamepadState::buttonX,
                                       &GamepadState::leftTrigger, &GamepadState::buttonB}) {
        pad = GamepadState{};
        // The length is about 0.28, so the stick counts as resting even though neither axis is
        // zero.
        pad->rightStick = {0.2, 0.2};  // inside its 0.35
        (*pad).*button = true;
        const InputIntent in = reader.poll(world);
        EXPECT_TRUE(in.attack || in.special);
        EXPECT_NEAR(in.aim.x, -1, 1e-12);
        EXPECT_NEAR(in.aimDistance.value(), 150, 1e-9);
    }
    // The enemy is still there but no button is down, so only a held action brings in the
    // automatic aim.
    pad = GamepadState{};
    EXPECT_EQ(reader.poll(world).aim, Vec2(0, 0));
}

struct ButtonCase {
    const char* name;
    bool GamepadState::*button;
    // Null for the attack buttons, which show up only as held.
    bool InputIntent::*pressed;
    bool InputIntent::*held;  // or null: only the press reaches the record
};

TEST_F(Gamepad, ButtonsGivePressEdgesAgainstTheLastPoll) {
    const std::vector<ButtonCase> cases = {
        {"A", &GamepadState::buttonA, &InputIntent::dodgePressed, nullptr},
        {"right shoulder", &GamepadState::rightShoulder, &InputIntent::dodgePressed, nullptr},
        {"Y", &GamepadState::buttonY, &InputIntent::potionPressed, nullptr},
        {"left shoulder", &GamepadState::leftShoulder, &InputIntent::potionPressed, nullptr},
        {"menu", &GamepadState::menu, &InputIntent::pausePressed, nullptr},
        {"B", &GamepadState::buttonB, &InputIntent::specialPressed, &InputIntent::special},
        {"left trigger", &GamepadState::leftTrigger, &InputIntent::specialPressed, &InputIntent::special},
        {"X", &GamepadState::buttonX, nullptr, &InputIntent::attack},
        {"right trigger", &GamepadState::rightTrigger, nullptr, &InputIntent::attack},
    };
    const std::vector<bool InputIntent::*> presses = {&InputIntent::specialPressed, &InputIntent::dodgePressed,
                                                      &InputIntent::potionPressed, &InputIntent::pausePressed};
    // Held, held, held, released, held again.
    const bool down[] = {true, true, true, false, true};
    // True where the button is down now and was up at the poll before; the first poll counts
    // because previous has just been cleared.
    const bool edge[] = {true, false, false, false, true};
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        pad = GamepadState{};
        // Each case ends with its button held. Without this, the right shoulder would follow A's
        // held dodge and its first poll would show no press.
        reader.previous = {};
        for (int i = 0; i < 5; ++i) {
            (*pad).*c.button = down[i];
            const InputIntent in = reader.poll(world);
            // Looks at every press flag, so a button that also sets another action's press fails.
            // When pressed is null, all four must stay false.
            for (auto p : presses) EXPECT_EQ(in.*p, p == c.pressed && edge[i]) << i;
            if (c.held) {
                EXPECT_EQ(in.*c.held, down[i]);
            }
            EXPECT_FALSE(in.attack && c.held != &InputIntent::attack);
        }
    }
}

// Edges belong to the action, not to the button: the dodge stays held while the shoulder takes
// over from A, so no second press appears.
TEST_F(Gamepad, TwoButtonsOfOneActionMakeOnePress) {
    pad->buttonA = true;
    EXPECT_TRUE(reader.poll(world).dodgePressed);
    pad->rightShoulder = true;
    EXPECT_FALSE(reader.poll(world).dodgePressed);
    pad->buttonA = false;
    EXPECT_FALSE(reader.poll(world).dodgePressed);
}

TEST_F(Gamepad, WithoutAControllerTheRecordIsEmptyAndTheLastPollIsKept) {
    pad->buttonA = true;
    pad->menu = true;
    pad->leftStick = {1, 0};
    EXPECT_TRUE(reader.poll(world).dodgePressed);
    const std::optional<GamepadState> held = pad;
    pad.reset();
    EXPECT_EQ(reader.poll(world), InputIntent{});
    // A and the menu button set two of the four slots, and the poll without a controller must
    // leave them so. Cleared slots would turn the buttons still held on return into new presses.
    EXPECT_EQ(reader.previous, (std::array<bool, 4>{false, true, false, true}));
    // The same buttons still held when it comes back are no new press.
    pad = held;
    const InputIntent back = reader.poll(world);
    EXPECT_FALSE(back.dodgePressed || back.pausePressed);
    EXPECT_EQ(back.move, Vec2(1, 0));

    GamepadInput fresh;
    EXPECT_EQ(fresh.poll(world), InputIntent{}) << "no controller until the host gives one";
}

}  // namespace
}  // namespace qv
