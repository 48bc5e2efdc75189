#include "ui/shell/AppShell.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/AppModel.h"
#include "app/GameContext.h"
#include "audio/AudioManager.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/input/InputHub.h"
#include "platform/input/Scancode.h"
#include "platform/input/SdlInput.h"
#include "platform/scene/Scene.h"
#include "platform/ui/LayerSprites.h"
#include "platform/ui/SdlInput.h"
#include "platform/ui/UiHost.h"
#include "platform/window/WindowHost.h"
#include "ui/card/ShareImage.h"
#include "ui/kit/NeonBackground.h"
#include "ui/shell/PerformanceReport.h"
#include "ui/shell/RootView.h"
#include "ui/shell/RunCommands.h"

namespace qv::ui {

namespace {

constexpr int kWindowWidth = 1280, kWindowHeight = 800;
constexpr int kMinimumWidth = 960, kMinimumHeight = 600;

// A scene that shows nothing but the interface's layers.
class InterfaceScene : public Scene {
public:
    explicit InterfaceScene(view::UiHost& ui) : ui_(ui) { addChild(sprites_.node()); }

protected:
    void update(double) override {
        ui_.update();
        sprites_.show(ui_.layers(), ui_.windowPoints());
    }
    void didChangeSize(Size) override { ui_.resize({size().width, size().height}, ui_.scale()); }

private:
    view::UiHost& ui_;
    view::LayerSprites sprites_;
};

AppModel::Services makeServices(MainQueue& queue, AudioManager& audio, std::optional<int>& exitStatus) {
    AppModel::Services services;
    services.queue = &queue;
    services.sounds = AppSounds::of(audio);
    services.renderShareCard = [](const RunResult& result, bool isBest) -> std::optional<ShareCard> {
        auto image = ShareImage::render(result, isBest);
        if (!image) return std::nullopt;
        return ShareCard{image->pngData(), image->image(), image->caption()};
    };
    services.exitProcess = [&exitStatus](int status) { exitStatus = status; };
    services.reportError = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    return services;
}

// The smoke run with no window: the main queue alone drives it.
int runWithoutWindow(AppModel& model, MainQueue& queue, const std::optional<int>& exitStatus) {
    model.onLaunch();
    while (!exitStatus) {
        if (queue.drain() == 0) std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    return *exitStatus;
}

// Hooks the keyboard and mouse reader and the controller of a new run to the window.
void bindRunInput(RunSession& session, WindowHost& host, InputHub& hub) {
    GameScene* scene = session.scene.get();
    InputRouter& router = *session.input;
    router.gamepad.controller = [&hub] { return hub.controllers.current(); };
    router.keyboardMouse.isActive = [scene] { return !scene->isGamePaused && !scene->hasEnded; };
    router.keyboardMouse.view = [&host] {
        InputViewInfo info;
        info.windowId = host.windowId();
        const Size size = host.viewSize();
        info.frame = {0, 0, size.width, size.height};
        info.hasScene = true;
        return std::optional<InputViewInfo>(info);
    };
    router.keyboardMouse.attach(hub.monitors);
}

}  // namespace

bool hasNoDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::strcmp(driver, "dummy") == 0) return true;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return !(x && *x) && !(wayland && *wayland);
}

int runQuorvale(int argc, const char* const* argv) {
    PerformanceReport report(steadySeconds());
    auto mark = [&report](const char* what) { report.mark(what); };
    const LaunchOptions options = LaunchOptions::parse(argc, argv);
    LaunchOptions::Installation installed(options);
    // Every long-lived object of the game, built before the window and gone after it.
    GameContext context;
    MainQueue& queue = context.dispatch().mainQueue();
    AudioManager& audio = context.audio().manager();
    mark("sound player");
    std::optional<int> exitStatus;

    if (options.smokeRun && hasNoDisplay()) {
        AppModel model(options, AppStores::open(options, {&audio, {}}, queue), makeServices(queue, audio, exitStatus));
        return runWithoutWindow(model, queue, exitStatus);
    }

    // The window comes first and goes last: the model and its runs go before it.
    std::string error;
    WindowOptions windowOptions;
    windowOptions.title = "Quorvale";
    windowOptions.width = kWindowWidth;
    windowOptions.height = kWindowHeight;
    windowOptions.resizable = true;
    auto host = WindowHost::create(windowOptions, &error);
    if (!host) {
        std::fprintf(stderr, "quorvale: cannot open the window: %s\n", error.c_str());
        return 1;
    }
    host->setMinimumSize(kMinimumWidth, kMinimumHeight);
    mark("window");
    view::UiHost ui({.windowPoints = {host->viewSize().width, host->viewSize().height},
                     .scale = host->pixelScale(),
                     .clock = {},
                     .crossFadeSeconds = 0.22,
                     .treeDumpPath = view::UiHost::treeDumpPathFromEnvironment()});
    InterfaceScene interface(ui);
    InputHub hub;

    auto model = std::make_unique<AppModel>(options, AppStores::open(options, {&audio, {}}, queue),
                                            makeServices(queue, audio, exitStatus));
    const bool reduceMotion = kit::reduceMotionFromEnvironment();
    ui.setBackground([&model, reduceMotion] { return RootView::background(*model, reduceMotion); });
    auto showScreen = [&](bool animated) {
        if (options.smokeRun) {
            if (ui.screenName() != "smoke") ui.setScreen("smoke", [] { return RootView::smokeRunView(); }, false);
            return;
        }
        const std::string name = RootView::screenName(model->screen());
        if (name != ui.screenName()) ui.setScreen(name, [&model] { return RootView::screenContent(*model); }, animated);
    };
    showScreen(false);
    auto redraw = model->changes().observe([&] {
        showScreen(true);
        ui.invalidate();
    });

    // First in line: the Run commands and the window's focus, before the game's reader.
    // A window that never had focus cannot lose it: a window system without a window manager
    // (Xvfb) reports the loss of a focus that was never given.
    bool hasFocus = false;
    hub.monitors.add([&model, &hasFocus](const InputEvent& event) -> std::optional<InputEvent> {
        if (event.type == InputEvent::Type::focusLost && hasFocus) {
            hasFocus = false;
            RootView::handleFocus(*model, false);
        }
        if (event.type == InputEvent::Type::focusGained) {
            hasFocus = true;
            RootView::handleFocus(*model, true);
        }
        // Until the pause menu comes, P or Escape resumes a paused run.
        const bool resumeKey = event.scancode == scancode::p || event.scancode == scancode::escape;
        if (event.type == InputEvent::Type::keyDown && !event.repeat && resumeKey && model->isPaused() &&
            !event.modifiers.control && !event.modifiers.gui) {
            model->resume();
            return std::nullopt;
        }
        return RunCommands::filter(event, *model);
    });
    Scene* shown = nullptr;
    std::shared_ptr<GameScene> shownGame;
    host->setEventHandler([&](const SDL_Event& e) {
        const std::optional<InputEvent> event = inputEventFrom(e);
        const std::optional<InputEvent> left = hub.handle(e);
        if (event && !left) return;  // taken by a command or by the game
        if (shown == &interface) view::dispatchSdlEvent(ui, e);
    });

    mark("model");
    model->onLaunch();
    mark("launch");
    const Uuid noSession{};
    Uuid boundSession = noSession;
    bool reportedStart = false;
    double lastSmokeFrame = -1;
    while (!exitStatus && !host->isClosed()) {
        RunSession* session = model->session();
        std::shared_ptr<GameScene> game;
        if (!options.smokeRun && model->screen() == AppModel::Screen::playing && session) game = session->scene;
        Scene* wanted = game ? static_cast<Scene*>(game.get()) : &interface;
        if (wanted != shown) {
            host->present(*wanted);
            shown = wanted;
            // The shown scene lives until another is shown, even when its run ends mid-frame.
            shownGame = game;
        }
        if (session && session->id != boundSession && !options.smokeRun) {
            bindRunInput(*session, *host, hub);
            boundSession = session->id;
        }
        if (options.smokeRun) {
            // The run steps as fast as the queue allows; the placeholder is drawn now and then.
            if (queue.drain() == 0) std::this_thread::sleep_for(std::chrono::microseconds(250));
            if (steadySeconds() - lastSmokeFrame < 1.0 / 30) continue;
            lastSmokeFrame = steadySeconds();
        }
        if (!host->runFrame(*shown, options.smokeRun ? nullptr : &queue)) break;
        if (!reportedStart && shown == &interface) mark("first frame");
        reportedStart = true;
        const FrameTiming& timing = host->frameTimings().back();
        report.frame(RootView::screenName(model->screen()) + (model->isPaused() ? " (paused)" : ""), timing.work,
                     timing.period);
    }
    redraw.cancel();
    model.reset();
    return exitStatus.value_or(0);
}

}  // namespace qv::ui
