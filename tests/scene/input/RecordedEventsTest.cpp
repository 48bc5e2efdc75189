#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "InputFixtures.h"
#include "platform/input/GameControllers.h"
#include "platform/input/InputMonitors.h"
#include "platform/input/SdlInput.h"
#include "scene/input/InputRouter.h"

namespace qv {
namespace {

using namespace inputtest;

// A recorded sequence of SDL events, pushed into SDL's queue under the dummy video driver and
// read back as the frame loop reads them: through the platform layer into the run's readers,
// one merged record per world step.
class RecordedEvents : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        window = SDL_CreateWindow("Quorvale", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        windowId = SDL_GetWindowID(window);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        router.keyboardMouse.isActive = [] { return true; };
        router.keyboardMouse.view = [this] {
            InputViewInfo info = gameView();
            info.windowId = windowId;
            return std::optional<InputViewInfo>(info);
        };
        router.keyboardMouse.attach(monitors);
    }
    void TearDown() override {
        router.keyboardMouse.detach();
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    SDL_Event key(Uint32 type, SDL_Scancode code, Uint16 mod = KMOD_NONE) const {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = windowId;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        e.key.keysym.mod = mod;
        return e;
    }

    // Pushes the events of this step, drains SDL's queue the way the frame loop does, then
    // runs one world step with the router's record.
    void step(const std::vector<SDL_Event>& events = {}) {
        for (SDL_Event e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (const auto input = inputEventFrom(e)) passedOn += monitors.dispatch(*input) ? 1 : 0;
        }
        world.step(router.intentForStep(world, kFit));
        for (const GameEvent& ev : world.events) kinds.push_back(ev.kind());
        world.events.clear();
    }
    bool happened(GameEventKind kind) const {
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    }

    SDL_Window* window = nullptr;
    Uint32 windowId = 0;
    InputMonitors monitors;
    InputRouter router;
    GameWorld world{fixture::twoRooms(), fixture::config(7, PlayerClass::knight)};
    std::vector<GameEventKind> kinds;
    int passedOn = 0;
};

TEST_F(RecordedEvents, TheWorldMovesAsPressed) {
    const Vec2 start = world.player.pos;

    step({key(SDL_KEYDOWN, SDL_SCANCODE_D)});
    for (int i = 0; i < 20; ++i) step();
    const Vec2 afterRight = world.player.pos;
    EXPECT_GT(afterRight.x, start.x + 20);
    EXPECT_DOUBLE_EQ(afterRight.y, start.y);

    step({key(SDL_KEYUP, SDL_SCANCODE_D), key(SDL_KEYDOWN, SDL_SCANCODE_W)});
    for (int i = 0; i < 20; ++i) step();
    EXPECT_GT(world.player.pos.y, afterRight.y + 20);

    // Ctrl-S belongs to the menus: it passes on and the player does not turn back.
    const int before = passedOn;
    const Vec2 beforeCtrl = world.player.pos;
    step({key(SDL_KEYUP, SDL_SCANCODE_W), key(SDL_KEYDOWN, SDL_SCANCODE_S, KMOD_LCTRL)});
    for (int i = 0; i < 20; ++i) step();
    EXPECT_EQ(passedOn, before + 1);
    EXPECT_GE(world.player.pos.y, beforeCtrl.y);

    // Space dodges; J swings the sword; the mouse aims the swing.
    step({key(SDL_KEYDOWN, SDL_SCANCODE_SPACE)});
    EXPECT_TRUE(happened(GameEventKind::playerDodged));
    step({key(SDL_KEYUP, SDL_SCANCODE_SPACE)});
    for (int i = 0; i < 30; ++i) step();

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = windowId;
    const WindowPoint below = windowPointOver(world.player.pos + Vec2{0, -100});
    motion.motion.x = int(below.x);
    motion.motion.y = int(below.y);
    kinds.clear();
    step({motion, key(SDL_KEYDOWN, SDL_SCANCODE_J)});
    EXPECT_TRUE(happened(GameEventKind::swordSwing));
    EXPECT_NEAR(world.player.aim.y, -1, 1e-2);
    step({key(SDL_KEYUP, SDL_SCANCODE_J)});

    // Losing focus lets go of a held key: the player stops.
    step({key(SDL_KEYDOWN, SDL_SCANCODE_A)});
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.windowID = windowId;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    step({lost});
    for (int i = 0; i < 30; ++i) step();
    const Vec2 stopped = world.player.pos;
    step();
    EXPECT_EQ(world.player.pos, stopped);
}

}  // namespace
}  // namespace qv
