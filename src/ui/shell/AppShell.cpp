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
    services.drawShareCard = qv::drawShareCard;
    services.encodeShareCard = qv::encodeShareCardPng;
    services.exitProcess = [&exitStatus](int status) { exitStatus = status; };
    services.reportError = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    return services;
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
    const LaunchOptions options = LaunchOptions::parse(argc, argv);
    LaunchOptions::Installation installed(options);
    // Every long-lived object of the game, built before the window and gone after it.
    GameContext context;
    report.mark("sound player");
    std::unique_ptr<AppShell> shell = AppShell::build(options, context, report);
    if (!shell) return 1;
    return shell->run();
}

AppShell::AppShell(const LaunchOptions& options, GameContext& context, PerformanceReport& report)
    : options_(options), context_(context), report_(report) {}

AppShell::~AppShell() = default;

std::unique_ptr<AppShell> AppShell::build(const LaunchOptions& options, GameContext& context, PerformanceReport& report) {
    std::unique_ptr<AppShell> shell(new AppShell(options, context, report));
    if (options.smokeRun && hasNoDisplay()) {
        shell->buildModel();
        return shell;
    }
    // The model and the first screen need no window: the screen's texts are laid out and its
    // pictures painted on the worker while the window is being made.
    shell->buildModel();
    shell->buildInterface();
    shell->firstUpdate_.emplace(context.dispatch().worker(), [ui = &*shell->ui_] { ui->update(); });
    if (!shell->openWindow()) return nullptr;
    return shell;
}

bool AppShell::openWindow() {
    std::string error;
    WindowOptions windowOptions;
    windowOptions.title = "Quorvale";
    windowOptions.width = kWindowWidth;
    windowOptions.height = kWindowHeight;
    windowOptions.resizable = true;
    host_ = WindowHost::create(windowOptions, &error);
    if (!host_) {
        std::fprintf(stderr, "quorvale: cannot open the window: %s\n", error.c_str());
        return false;
    }
    host_->setMinimumSize(kMinimumWidth, kMinimumHeight);
    report_.mark("window");
    // The interface was made for the window asked for; the one given may differ.
    firstUpdate_->finish();
    ui_->resize({host_->viewSize().width, host_->viewSize().height}, host_->pixelScale());
    host_->setEventHandler([this](const SDL_Event& e) {
        // What a command or the game did not take goes to the interface: the menus, or over
        // the game its pause menu (the game's reader lets everything through while the run is
        // paused).
        if (hub_.passesOn(e)) view::dispatchSdlEvent(*ui_, e);
    });
    return true;
}

void AppShell::buildModel() {
    MainQueue& queue = context_.dispatch().mainQueue();
    AudioManager& audio = context_.audio().manager();
    model_ = std::make_unique<AppModel>(options_, AppStores::open(options_, {&audio, {}}, queue, context_.storeWriter()),
                                        makeServices(queue, context_.dispatch().worker(), audio, exitStatus_));
}

void AppShell::buildInterface() {
    MainQueue& queue = context_.dispatch().mainQueue();
    ui_.emplace(view::UiHost::Options{.windowPoints = {kWindowWidth, kWindowHeight},
                                      .scale = 1,
                                      .clock = {},
                                      .crossFadeSeconds = 0.22,
                                      // Half a frame at 60 a second: a new screen is painted
                                      // over a few frames while the one before still shows.
                                      .paintBudgetSeconds = 0.008,
                                      .treeDumpPath = view::UiHost::treeDumpPathFromEnvironment()});
    interface_.emplace(*ui_);
    view::UiHost& ui = *ui_;
    const bool reduceMotion = kit::reduceMotionFromEnvironment();
    ui.setBackground([this, reduceMotion] { return screenBackdrop(*model_, reduceMotion); });
    navigator_ = std::make_unique<AppNavigator>(
        *model_, queue,
        AppNavigator::Desktop{.setClipboardText = view::setClipboardText, .refresh = [&ui] { ui.invalidate(); }});
    // On the game screen the interface shows the run's container: its game view and pause menu.
    switcher_ = std::make_unique<ScreenSwitcher>(*model_, ui, *navigator_,
                                                 [this] { return game_ ? game_->body() : view::emptyView(); });
    showScreen(false);
    redraw_ = model_->changes().observe([this] {
        showScreen(true);
        ui_->invalidate();
    });

    // First in line: the Run commands and the window's focus, before the game's reader.
    hub_.monitors.add([this](const InputEvent& event) -> std::optional<InputEvent> {
        if (event.type == InputEvent::Type::focusLost && hasFocus_) {
            hasFocus_ = false;
            followWindowFocus(*model_, false);
        }
        if (event.type == InputEvent::Type::focusGained) {
            hasFocus_ = true;
            followWindowFocus(*model_, true);
        }
        return RunCommands::filter(event, *model_);
    });
    report_.mark("model");
}

void AppShell::showScreen(bool animated) {
    view::UiHost& ui = *ui_;
    if (options_.smokeRun) {
        if (ui.screenName() != "smoke") ui.setScreen("smoke", [] { return smokeRunView(); }, false);
        return;
    }
    switcher_->update(animated);
}

std::string AppShell::reportedScreenName() const {
    std::string name = screenName(model_->screen());
    if (model_->isPaused()) return name + " (paused)";
    // The boss room draws more than the others: its frames are a figure of their own.
    const RunSession* session = model_->session();
    if (model_->screen() == AppModel::Screen::playing && session &&
        session->world().currentRoom().kind == RoomKind::boss) {
        return name + " (boss room)";
    }
    return name;
}

int AppShell::run() { return host_ ? runWindow() : runWithoutWindow(); }

// The smoke run with no window: the main queue alone drives it.
int AppShell::runWithoutWindow() {
    MainQueue& queue = context_.dispatch().mainQueue();
    model_->onLaunch();
    while (!exitStatus_) {
        if (queue.drain() == 0) std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    return *exitStatus_;
}

int AppShell::runWindow() {
    MainQueue& queue = context_.dispatch().mainQueue();
    view::InterfaceScene& interface = *interface_;
    const GameViewPlace gamePlace{&hub_.monitors, [this] { return host_->windowId(); }, [this] { return host_->viewSize(); }};
    Scene* shown = nullptr;
    model_->onLaunch();
    report_.mark("launch");
    bool reportedStart = false;
    double lastSmokeFrame = -1;
    while (!exitStatus_ && !host_->isClosed()) {
        RunSession* session = model_->session();
        const bool gameShown = !options_.smokeRun && model_->screen() == AppModel::Screen::playing;
        const bool newGame = GameContainer::follow(game_, gameShown ? session : nullptr, [&](const RunSession& run) {
            return std::make_unique<GameContainer>(run, [this] { return model_->isPaused(); }, gamePlace, navigator_->services());
        });
        if (newGame) {
            session->input->gamepad.controller = [this] { return hub_.controllers.current(); };
            ui_->invalidate();
        }
        // The container keeps its scene alive while it presents it, even when its run ends mid-frame.
        Scene* wanted = game_ && game_->presentedScene() ? static_cast<Scene*>(game_->presentedScene()) : &interface;
        if (wanted != shown) {
            host_->present(*wanted);
            if (wanted != &interface) host_->present(interface);
            shown = wanted;
        }
        host_->setCursor(shown != &interface && !model_->isPaused() ? Cursor::crosshair : Cursor::arrow);
        if (options_.smokeRun) {
            // The run steps as fast as the queue allows; the placeholder is drawn now and then.
            if (queue.drain() == 0) std::this_thread::sleep_for(std::chrono::microseconds(250));
            if (steadySeconds() - lastSmokeFrame < 1.0 / 30) continue;
            lastSmokeFrame = steadySeconds();
        }
        const std::uint64_t paintsBefore = ui_->redrawCount(), layoutsBefore = ui_->layoutCount();
        const std::int64_t roomPicturesBefore = session ? session->scene->roomPicturesPaintedNow : 0;
        if (!host_->runFrame(*shown, options_.smokeRun ? nullptr : &queue, shown != &interface ? &interface : nullptr)) break;
        if (!reportedStart && shown == &interface) report_.mark("first frame");
        reportedStart = true;
        const FrameTiming& timing = host_->frameTimings().back();
        const RenderStats drawn = host_->lastRenderStats();
        // The session may have ended in the frame: the one before it counts.
        const bool sameSession = session && session == model_->session();
        report_.frame(reportedScreenName(), timing.work, timing.period,
                      {.texturesMade = drawn.textureUploads,
                       .labelsMade = drawn.labelRenders,
                       .roomPictures = sameSession ? int(session->scene->roomPicturesPaintedNow - roomPicturesBefore) : 0,
                       .layouts = int(ui_->layoutCount() - layoutsBefore),
                       .paints = int(ui_->redrawCount() - paintsBefore),
                       .quads = drawn.quads,
                       .windowLayers = drawn.windowLayers,
                       .pixelsDrawn = drawn.pixelsDrawn});
    }
    // A smoke run passes only by the status it gave itself, after writing its report; one
    // whose window closed (or that was told to stop) before that has failed.
    return exitStatus_.value_or(options_.smokeRun ? 1 : 0);
}

}  // namespace qv::ui
