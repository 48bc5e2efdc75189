/*
 * Drives a scene with real SDL events and checks what the player does. A frame pushes events into
 * SDL's queue, drains them through the input hub, whose monitors feed the shared router, and then
 * ticks the scene, which takes its intent from that router. The fixture owns the window, hub,
 * router and scene, and counts passed-on events, pause requests and steps. Tests call setUp on the
 * scene before their first frame. The last test swaps in a scene with touch controls and feeds it
 * fingers through a monitor of its own.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "platform/input/InputHub.h"
#include "scene/GameScene.h"
#include "scene/hud/TouchControlsNode.h"
#include "scene/RouterInput.h"
#include "scene/input/InputRouter.h"
#include "world/Dungeon.h"

namespace qv {
namespace {

constexpr double kFrame = 1.0 / 60;

// A recorded sequence of SDL events, pushed into SDL's queue under the dummy video driver and
// read back as the frame loop reads them: through the platform layer into the run's input
// router, and from there, one merged record per world step, into a scene's frames.
class SceneInput : public ::testing::Test {
protected:
    // The order matters: SDL reads the driver name during SDL_Init, so the variable is set first,
    // and the window must exist before its id can be stamped on events. The router is made before
    // the scene because the scene's input function holds it.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // SDL ignores controllers while none of the program's windows has the keyboard focus,
        // and the dummy driver's hidden window never gets it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        window = SDL_CreateWindow("Quorvale", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        windowId = SDL_GetWindowID(window);
        // Starting SDL and creating the window queue events of their own. Dropping them lets the
        // first frame see just what the test pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

        RunConfig config;
        config.seed = 7;
        config.playerClass = PlayerClass::knight;
        router = std::make_shared<InputRouter>();
        scene = std::make_shared<GameScene>(GameWorld(Dungeon::generate(config.seed), config), SceneOptions{},
                                            routerInput(router));
        scene->presentIn({1280, 720});
        hub = std::make_unique<InputHub>();
        router->gamepad.controller = [this] { return hub->controllers.current(); };
        // This and the next callback read the fixture's members when called, so they follow a test
        // that replaces the scene. While the run is paused or over, the keyboard and mouse source
        // reports itself inactive.
        router->keyboardMouse.isActive = [this] { return !scene->isGamePaused && !scene->hasEnded; };
        router->keyboardMouse.view = [this] {
            InputViewInfo info;
            info.windowId = windowId;
            info.frame = {0, 0, 1280, 720};
            info.hasScene = true;
            return std::optional<InputViewInfo>(info);
        };
        router->keyboardMouse.attach(hub->monitors);
        // The request is only counted. Nothing here sets isGamePaused, so a test that wants the
        // world to stop has to set it itself.
        scene->onPauseRequested = [this] { ++pauseRequests; };
    }
    // The router detaches while the hub still exists, because it was attached to the hub's
    // monitors. SDL shuts down last, after the hub and the window that depend on it are gone.
    void TearDown() override {
        router->keyboardMouse.detach();
        scene.reset();
        hub.reset();
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    // Zeroes the event and fills in the fields of a key press or release. The window id has to
    // match the one in the router's view info, and the key symbol is looked up from the scancode
    // so that the two agree.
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
    // SDL's y grows downward and the world's upward, hence the subtraction from 720. World point
    // (480, 288) gives x = 40 + 600 = 640 and y = 720 - 360 = 360, the window's centre. The casts
    // drop fractions, so the pointer can be almost a pixel, or 0.8 world units, off.
    SDL_Event mouseMotion(Vec2 worldPoint) const {
        // The scene fits the 960 × 576 world into 1280 × 720 at 1.25, its origin at (40, 0).
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = windowId;
        e.motion.x = int(40 + worldPoint.x * scene->fitScale);
        e.motion.y = int(720 - worldPoint.y * scene->fitScale);
        return e;
    }

    // Pushes this frame's events, drains SDL's queue as the frame loop does, then runs one
    // frame of 1/60 s.
    void frame(const std::vector<SDL_Event>& events = {}) {
        // SDL_PushEvent takes a non-const pointer and copies what it points to, so the loop works
        // on a copy. A return of 1 means queued; 0 would mean that a filter dropped the event.
        for (SDL_Event e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        SDL_Event e;
        while (SDL_PollEvent(&e)) passedOn += hub->handle(e) ? 1 : 0;
        const std::int64_t before = scene->stepsSimulated;
        scene->tick(kFrame);
        steps += scene->stepsSimulated - before;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    Vec2 player() const { return scene->world.player.pos; }

    SDL_Window* window = nullptr;
    Uint32 windowId = 0;
    std::unique_ptr<InputHub> hub;
    std::shared_ptr<InputRouter> router;
    std::shared_ptr<GameScene> scene;
    // Counts the events for which the hub's handle returned true, those that go on past the input
    // code.
    int passedOn = 0;
    int pauseRequests = 0;
    std::int64_t steps = 0;
};

TEST_F(SceneInput, TheWorldMovesAsPressed) {
    scene->setUp();
    // mouseMotion's fixed offset of 40 holds only at this scale: min(1280 / 960, 720 / 576) =
    // 1.25, which makes the world 1200 wide and leaves 40 on either side.
    ASSERT_DOUBLE_EQ(scene->fitScale, 1.25);
    const Vec2 start = player();

    // The press is sent once. The following 20 empty frames show that the key stays held without
    // repeat events.
    frame({key(SDL_KEYDOWN, SDL_SCANCODE_D)});
    frames(20);
    const Vec2 afterRight = player();
    EXPECT_GT(afterRight.x, start.x + 20);
    EXPECT_DOUBLE_EQ(afterRight.y, start.y);

    frame({key(SDL_KEYUP, SDL_SCANCODE_D), key(SDL_KEYDOWN, SDL_SCANCODE_UP)});
    frames(20);
    const Vec2 afterUp = player();
    EXPECT_GT(afterUp.y, afterRight.y + 20);
    EXPECT_LT(std::abs(afterUp.x - afterRight.x), (afterUp.y - afterRight.y) / 2) << "only what is left of the rightward speed";

    // Ctrl-S belongs to the menus: it passes on and the player does not turn back.
    const int before = passedOn;
    frame({key(SDL_KEYUP, SDL_SCANCODE_UP), key(SDL_KEYDOWN, SDL_SCANCODE_S, KMOD_LCTRL)});
    frames(20);
    // Two events went in and the count rose by one: the release of the up key is consumed, while
    // Ctrl-S is not.
    EXPECT_EQ(passedOn, before + 1);
    EXPECT_GE(player().y, afterUp.y);
    frame({key(SDL_KEYUP, SDL_SCANCODE_S, KMOD_LCTRL)});

    // Space dodges.
    frame({key(SDL_KEYDOWN, SDL_SCANCODE_SPACE)});
    EXPECT_GT(scene->world.player.dodgeTimer, 0);
    frame({key(SDL_KEYUP, SDL_SCANCODE_SPACE)});
    frames(40);

    // J swings the sword toward the mouse.
    frame({mouseMotion(player() + Vec2{0, -100}), key(SDL_KEYDOWN, SDL_SCANCODE_J)});
    EXPECT_GT(scene->world.player.swingTimer, 0);
    EXPECT_NEAR(scene->world.player.aim.y, -1, 1e-2);
    frame({key(SDL_KEYUP, SDL_SCANCODE_J)});
    EXPECT_EQ(steps, scene->stepsSimulated) << "one step a frame throughout";
}

TEST_F(SceneInput, EscapeAsksForThePauseAndNothingHeldSurvivesIt) {
    scene->setUp();
    frame({key(SDL_KEYDOWN, SDL_SCANCODE_A)});
    frames(5);
    const std::int64_t stepped = scene->stepsSimulated;
    frame({key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE)});
    EXPECT_EQ(pauseRequests, 1);
    EXPECT_EQ(scene->stepsSimulated, stepped) << "the pause press does not step the world";

    // Paused by the model: A is released meanwhile, and the window loses focus and regains it.
    scene->isGamePaused = true;
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.windowID = windowId;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // These events arrive while isActive returns false, so the release of A comes at a time when
    // the keyboard source is inactive. If A still counted as held afterwards, the player would
    // keep walking once the run resumes.
    frame({key(SDL_KEYUP, SDL_SCANCODE_ESCAPE), key(SDL_KEYUP, SDL_SCANCODE_A), lost});
    scene->isGamePaused = false;
    // Half a second lets the leftover speed run out. The next two frames must then leave the
    // position exactly unchanged.
    frames(30);
    const Vec2 rest = player();
    frames(2);
    EXPECT_EQ(player(), rest) << "the player has stopped";
    EXPECT_EQ(pauseRequests, 1);
}

// The pause request must come through although the autopilot supplies the moves. As the counter
// does not pause the scene, the run goes on after the press, and the release must not ask again.
// The counts are taken anew for each key, so the two passes do not depend on each other.
TEST_F(SceneInput, ARunTheAutopilotPlaysPausesOnThePlayersKeys) {
    router->autopilot = Autopilot::init(Autopilot::Style::normal);
    scene->setUp();
    frames(5);
    for (const SDL_Scancode code : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_P}) {
        SCOPED_TRACE(SDL_GetScancodeName(code));
        const int before = pauseRequests;
        const std::int64_t stepped = scene->stepsSimulated;
        frame({key(SDL_KEYDOWN, code)});
        EXPECT_EQ(pauseRequests, before + 1);
        EXPECT_EQ(scene->stepsSimulated, stepped) << "the pause press does not step the world";
        frame({key(SDL_KEYUP, code)});
        frames(3);
        EXPECT_EQ(pauseRequests, before + 1);
        EXPECT_GT(scene->stepsSimulated, stepped) << "the autopilot plays on";
    }
}

TEST_F(SceneInput, AVirtualControllerMovesThePlayer) {
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    scene->setUp();
    // The attached device is announced by an SDL event, so the hub knows of it only after a frame
    // has drained the queue.
    frame();
    ASSERT_EQ(hub->controllers.count(), 1u);
    // SDL finds a joystick by instance id only if it is open, so a non-null result also shows that
    // the hub opened the device.
    SDL_Joystick* joy = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(joy, nullptr);
    const Vec2 start = player();
    // SDL's stick axis is positive downward and the game's is positive upward, so the full value
    // 32767 must come out as exactly -1.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, 32767);  // pushed down
    SDL_JoystickUpdate();
    frames(20);
    ASSERT_TRUE(hub->controllers.current().has_value());
    EXPECT_EQ(hub->controllers.current()->leftStick.y, -1);
    EXPECT_LT(player().y, start.y - 20);
    EXPECT_DOUBLE_EQ(player().x, start.x);
    // Removal is also reported through the queue, so the count drops only after another frame.
    SDL_JoystickDetachVirtual(device);
    frame();
    EXPECT_EQ(hub->controllers.count(), 0u);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// A run that shows the on-screen controls, fed SDL's finger events as the game view feeds
// them: the stick moves the player, the dodge button dodges.
TEST_F(SceneInput, FingersOnTheOnScreenControlsPlayTheRun) {
    RunConfig config;
    config.seed = 7;
    config.playerClass = PlayerClass::knight;
    SceneOptions options;
    options.showsTouchControls = true;
    // The new scene shares the fixture's router, so its input comes from the same place. It needs
    // its own presentIn and setUp, and the controls exist only after that.
    scene = std::make_shared<GameScene>(GameWorld(Dungeon::generate(config.seed), config), options, routerInput(router));
    scene->presentIn({1280, 720});
    scene->setUp();
    ASSERT_TRUE(scene->touchControls);
    // Returning nothing consumes the event; returning it lets it travel on. Only fingers that the
    // scene takes are consumed.
    const InputMonitors::Token fingers = hub->monitors.add([this](const InputEvent& e) -> std::optional<InputEvent> {
        if (scene->handleTouch(e)) return std::nullopt;
        return e;
    });
    // SDL gives finger positions as fractions of the window with y downward. Scene point (640,
    // 180) becomes x = 0.5 and y = (720 - 180) / 720 = 0.75.
    const auto finger = [this](Uint32 type, SDL_FingerID id, Point scenePoint) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = float(scenePoint.x / 1280);
        e.tfinger.y = float((720 - scenePoint.y) / 720);
        e.tfinger.windowID = windowId;
        return e;
    };
    const Point rest = scene->touchControls->restCenter;
    const Vec2 start = player();
    // The finger lands on the stick's rest point and moves 50 to the right within one frame. Its y
    // is the same in both events, so the push has no vertical part.
    frame({finger(SDL_FINGERDOWN, 3, rest), finger(SDL_FINGERMOTION, 3, {rest.x + 50, rest.y})});
    EXPECT_EQ(router->touch, scene->touchControls.get()) << "the controls are the router's touch source";
    frames(20);
    EXPECT_GT(player().x, start.x + 20);
    EXPECT_NEAR(player().y, start.y, 1e-9);
    frame({finger(SDL_FINGERUP, 3, {rest.x + 50, rest.y})});
    const Vec2 stopped = player();
    frames(10);
    // The player may glide a little on leftover speed, so the test allows under 5 units over ten
    // frames.
    EXPECT_LT(player().x - stopped.x, 5) << "the stick is let go";

    const Point dodge = scene->touchControls->view(TouchControlsNode::Button::dodge).center;
    frame({finger(SDL_FINGERDOWN, 4, dodge)});
    EXPECT_GT(scene->world.player.dodgeTimer, 0);
    frame({finger(SDL_FINGERUP, 4, dodge)});
    // The monitor captures the fixture and calls its scene, which TearDown destroys before the
    // hub, so it is removed here.
    hub->monitors.remove(fingers);
}

}  // namespace
}  // namespace qv
