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
#include "platform/scene/Scene.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/InterfaceScene.h"
#include "platform/ui/SdlInput.h"
#include "platform/ui/UiHost.h"
#include "platform/window/WindowHost.h"
#include "ui/card/ShareCardRenderer.h"
#include "ui/kit/NeonBackground.h"
#include "ui/shell/AppNavigator.h"
#include "ui/shell/GameContainer.h"
#include "ui/shell/PerformanceReport.h"
#include "ui/shell/RunCommands.h"
#include "ui/shell/ScreenContent.h"
#include "ui/shell/ScreenSwitcher.h"

namespace qv::ui {

namespace {

constexpr int kWindowWidth = 1280, kWindowHeight = 800;
constexpr int kMinimumWidth = 960, kMinimumHeight = 600;

AppModel::Services makeServices(MainQueue& queue, BackgroundWorker& worker, AudioManager& audio,
                                std::optional<int>& exitStatus) {
    AppModel::Services services;
    services.queue = &queue;
    services.sounds = AppSounds::of(audio);
    services.sceneSounds = &audio;
    services.worker = &worker;
    services.renderShareCard = qv::renderShareCard;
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
        AppModel model(options, AppStores::open(options, {&audio, {}}, queue), makeServices(queue, context.dispatch().worker(), audio, exitStatus));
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
    view::InterfaceScene interface(ui);
    InputHub hub;
    // The game screen of the run shown now; a new one for every run.
    std::unique_ptr<GameContainer> game;

    auto model = std::make_unique<AppModel>(options, AppStores::open(options, {&audio, {}}, queue),
                                            makeServices(queue, context.dispatch().worker(), audio, exitStatus));
    const bool reduceMotion = kit::reduceMotionFromEnvironment();
    ui.setBackground([&model, reduceMotion] { return screenBackdrop(*model, reduceMotion); });
    // The screens reach the model through the navigator; both go before the model.
    auto navigator = std::make_unique<AppNavigator>(
        *model, queue,
        AppNavigator::Desktop{.setClipboardText = view::setClipboardText, .refresh = [&ui] { ui.invalidate(); }});
    // On the game screen the interface shows the run's container: its game view and pause menu.
    auto switcher = std::make_unique<ScreenSwitcher>(*model, ui, *navigator,
                                                     [&game] { return game ? game->body() : view::emptyView(); });
    auto showScreen = [&](bool animated) {
        if (options.smokeRun) {
            if (ui.screenName() != "smoke") ui.setScreen("smoke", [] { return smokeRunView(); }, false);
            return;
        }
        switcher->update(animated);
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
            followWindowFocus(*model, false);
        }
        if (event.type == InputEvent::Type::focusGained) {
            hasFocus = true;
            followWindowFocus(*model, true);
        }
        return RunCommands::filter(event, *model);
    });
    const GameViewPlace gamePlace{&hub.monitors, [&host] { return host->windowId(); }, [&host] { return host->viewSize(); }};
    Scene* shown = nullptr;
    host->setEventHandler([&](const SDL_Event& e) {
        // What a command or the game did not take goes to the interface: the menus, or over
        // the game its pause menu (the game's reader lets everything through while the run is
        // paused).
        if (hub.passesOn(e)) view::dispatchSdlEvent(ui, e);
    });

    mark("model");
    model->onLaunch();
    mark("launch");
    bool reportedStart = false;
    double lastSmokeFrame = -1;
    while (!exitStatus && !host->isClosed()) {
        RunSession* session = model->session();
        const bool gameShown = !options.smokeRun && model->screen() == AppModel::Screen::playing;
        const bool newGame = GameContainer::follow(game, gameShown ? session : nullptr, [&](const RunSession& run) {
            return std::make_unique<GameContainer>(run, [&model] { return model->isPaused(); }, gamePlace, navigator->services());
        });
        if (newGame) {
            session->input->gamepad.controller = [&hub] { return hub.controllers.current(); };
            ui.invalidate();
        }
        // The container keeps its scene alive while it presents it, even when its run ends mid-frame.
        Scene* wanted = game && game->presentedScene() ? static_cast<Scene*>(game->presentedScene()) : &interface;
        if (wanted != shown) {
            host->present(*wanted);
            if (wanted != &interface) host->present(interface);
            shown = wanted;
        }
        host->setCursor(shown != &interface && !model->isPaused() ? Cursor::crosshair : Cursor::arrow);
        if (options.smokeRun) {
            // The run steps as fast as the queue allows; the placeholder is drawn now and then.
            if (queue.drain() == 0) std::this_thread::sleep_for(std::chrono::microseconds(250));
            if (steadySeconds() - lastSmokeFrame < 1.0 / 30) continue;
            lastSmokeFrame = steadySeconds();
        }
        if (!host->runFrame(*shown, options.smokeRun ? nullptr : &queue, shown != &interface ? &interface : nullptr)) break;
        if (!reportedStart && shown == &interface) mark("first frame");
        reportedStart = true;
        const FrameTiming& timing = host->frameTimings().back();
        report.frame(screenName(model->screen()) + (model->isPaused() ? " (paused)" : ""), timing.work,
                     timing.period);
    }
    redraw.cancel();
    game.reset();
    switcher.reset();
    navigator.reset();
    model.reset();
    return exitStatus.value_or(0);
}

}  // namespace qv::ui
