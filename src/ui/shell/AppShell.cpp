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
#include "platform/dispatch/StopSignals.h"
#include "platform/input/InputHub.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/InterfaceScene.h"
#include "platform/ui/SdlEventDispatch.h"
#include "platform/ui/UiHost.h"
#include "platform/window/VideoSubsystem.h"
#include "platform/window/WindowHost.h"
#include "ui/card/ShareCardRenderer.h"
#include "ui/kit/NeonBackground.h"
#include "ui/shell/AppNavigator.h"
#include "ui/shell/GameContainer.h"
#include "ui/shell/PerformanceReport.h"
#include "ui/shell/RunCommands.h"
#include "ui/shell/ScreenContent.h"
#include "ui/shell/ScreenSwitcher.h"
#include "ui/shell/WindowCommands.h"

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
    if (const std::optional<std::string> answer = options.answerInsteadOfStarting()) {
        std::fputs(answer->c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (const std::optional<std::string> ignored = options.ignoredArgumentsLine()) {
        std::fprintf(stderr, "%s\n", ignored->c_str());
    }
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

// A shell given up before its window was made takes its interface host back first: the screens
// let go of it before it goes.
AppShell::~AppShell() {
    if (firstScreen_) ui_ = firstScreen_->take();
}

std::unique_ptr<AppShell> AppShell::build(const LaunchOptions& options, GameContext& context, PerformanceReport& report) {
    std::unique_ptr<AppShell> shell(new AppShell(options, context, report));
    if (options.smokeRun && hasNoDisplay()) {
        shell->buildModel();
        return shell;
    }
    // The model and its first screen need no window: the screen is laid out and painted on the
    // worker while the window is being made.
    shell->buildModel();
    std::string error;
    shell->video_ = VideoSubsystem::start(&error);
    if (!shell->video_) {
        std::fprintf(stderr, "quorvale: cannot open the window: %s\n", error.c_str());
        return nullptr;
    }
    shell->prepareFirstScreen();
    if (!shell->openWindow()) return nullptr;
    shell->buildInterface();
    return shell;
}

bool AppShell::openWindow() {
    std::string error;
    WindowOptions windowOptions;
    windowOptions.title = "Quorvale";
    windowOptions.width = kWindowWidth;
    windowOptions.height = kWindowHeight;
    windowOptions.resizable = true;
    windowOptions.worker = &context_.dispatch().worker();
    host_ = WindowHost::create(windowOptions, &error);
    if (!host_) {
        std::fprintf(stderr, "quorvale: cannot open the window: %s\n", error.c_str());
        return false;
    }
    host_->setMinimumSize(kMinimumWidth, kMinimumHeight);
    report_.mark("window");
    return true;
}

void AppShell::buildModel() {
    MainQueue& queue = context_.dispatch().mainQueue();
    AudioManager& audio = context_.audio().manager();
    model_ = std::make_unique<AppModel>(options_, AppStores::open(options_, {&audio, {}}, queue, context_.storeWriter()),
                                        makeServices(queue, context_.dispatch().worker(), audio, exitStatus_));
}

void AppShell::prepareFirstScreen() {
    MainQueue& queue = context_.dispatch().mainQueue();
    // Laid out for the window asked for; the window made may differ (buildInterface).
    ui_ = std::make_unique<view::UiHost>(view::UiHost::Options{.windowPoints = {kWindowWidth, kWindowHeight},
                                                                .scale = 1,
                                                                .clock = {},
                                                                // The window cross-fades whole pictures (ScreenStage).
                                                                .crossFadeSeconds = 0,
                                                                // Half a frame at 60 a second: a new screen is painted
                                                                // over a few frames while the one before still shows.
                                                                .paintBudgetSeconds = 0.008,
                                                                .treeDumpPath = view::UiHost::treeDumpPathFromEnvironment(),
                                                                .treeDumpWriter = &context_.storeWriter()});
    view::UiHost& ui = *ui_;
    const bool reduceMotion = kit::reduceMotionFromEnvironment();
    ui.setBackground([this, reduceMotion] { return screenBackdrop(*model_, reduceMotion); });
    navigator_ = std::make_unique<AppNavigator>(
        *model_, queue,
        AppNavigator::Desktop{.setClipboardText = view::setClipboardText,
                              .refresh = [&ui] { ui.invalidate(); },
                              .files = &context_.storeWriter()});
    // On the game screen the interface shows the run's container: its game view and pause menu.
    switcher_ = std::make_unique<ScreenSwitcher>(*model_, ui, *navigator_, [this] {
        GameContainer* game = stage_ ? stage_->game() : nullptr;
        return game ? game->body() : view::emptyView();
    });
    showScreen(false);
    firstScreen_.emplace(context_.dispatch().worker(), std::move(ui_));
}

void AppShell::buildInterface() {
    MainQueue& queue = context_.dispatch().mainQueue();
    ui_ = firstScreen_->take();
    firstPicture_ = firstScreen_->takePicture();
    const double waited = firstScreen_->waited();
    firstScreen_.reset();
    // Said when the window was made faster than the first screen.
    if (waited > 0.002) {
        const std::string line = "first screen (" + std::to_string(int(waited * 1000)) + " ms waited for it)";
        report_.mark(line.c_str());
    }
    view::UiHost& ui = *ui_;
    ui.resize({host_->viewSize().width, host_->viewSize().height}, host_->pixelScale());
    interface_.emplace(ui, [this] { return host_->pixelScale(); });
    const GameViewPlace gamePlace{&hub_.monitors, [this] { return host_->windowId(); }, [this] { return host_->viewSize(); }};
    stage_ = std::make_unique<ScreenStage>(*model_, ui, *interface_, host_->heldPicture(), [this, gamePlace](const RunSession& run) {
        return std::make_unique<GameContainer>(run, [this] { return model_->isPaused(); }, gamePlace, navigator_->services());
    });
    redraw_ = model_->changes().observe([this] {
        // The screen on view stays, as it last looked, until the next one is ready.
        if (!options_.smokeRun && switcher_->changePending()) stage_->screenChanging();
        // Before the first frame (a run started at launch) there is nothing to fade from.
        showScreen(stage_->hasDrawn());
        ui_->invalidate();
    });

    // First in line: the window's keys, the Run commands and the window's focus, before the
    // game's reader.
    hub_.monitors.add([this, &queue](const InputEvent& event) -> std::optional<InputEvent> {
        if (event.type == InputEvent::Type::focusLost) {
            ui_->setWindowFocused(false);
            if (hasFocus_) {
                hasFocus_ = false;
                followWindowFocus(*model_, false);
            }
        }
        if (event.type == InputEvent::Type::focusGained) {
            ui_->setWindowFocused(true);
            hasFocus_ = true;
            followWindowFocus(*model_, true);
        }
        if (WindowCommands::togglesFullScreen(event)) {
            // After the events of this frame, not in the middle of their dispatch.
            queue.post([this] { host_->setFullScreen(!host_->isFullScreen()); });
            return std::nullopt;
        }
        return RunCommands::filter(event, *model_);
    });
    host_->setEventHandler([this](const SDL_Event& e) {
        // What a command or the game did not take goes to the interface: the menus, or over
        // the game its pause menu (the game's reader lets everything through while the run is
        // paused).
        if (hub_.passesOn(e)) view::dispatchSdlEvent(*ui_, e);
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

// The smoke run with no window: the main queue alone drives it, and a signal to stop ends it
// between two of its tasks, before it writes a report.
int AppShell::runWithoutWindow() {
    MainQueue& queue = context_.dispatch().mainQueue();
    const StopSignals stop;
    model_->onLaunch();
    while (!exitStatus_) {
        if (const int signal = stop.requested()) {
            std::fprintf(stderr, "quorvale: the smoke run was stopped by signal %d (%s)\n", signal, strsignal(signal));
            return 1;
        }
        if (queue.drain() == 0) std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    return *exitStatus_;
}

int AppShell::runWindow() {
    MainQueue& queue = context_.dispatch().mainQueue();
    view::InterfaceScene& interface = *interface_;
    Scene* shown = nullptr;
    bool reportedStart = false;
    // The first frame is the title blended whole on the worker, one texture; the title's own
    // textures are made in the frames after it. A launch straight into a run has no title.
    if (!options_.smokeRun && !options_.autoStartClass && stage_->holdFirstPicture(firstPicture_)) {
        host_->presentHeldPicture();
        report_.mark("first frame");
        reportedStart = true;
    }
    firstPicture_ = {};
    model_->onLaunch();
    report_.mark("launch");
    double lastSmokeFrame = -1;
    while (!exitStatus_ && !host_->isClosed()) {
        ScreenStage::Frame frame;
        if (options_.smokeRun) {
            frame.scene = &interface;
            frame.present = shown != &interface;
        } else {
            frame = stage_->beginFrame();
        }
        if (frame.newGame) model_->session()->input->gamepad.controller = [this] { return hub_.controllers.current(); };
        if (frame.present) {
            host_->present(*frame.scene);
            if (frame.overlay) host_->present(*frame.overlay);
        }
        shown = frame.scene;
        host_->setCursor(shown != &interface && !model_->isPaused() ? Cursor::crosshair : Cursor::arrow);
        if (options_.smokeRun) {
            // The run steps as fast as the queue allows; the placeholder is drawn now and then.
            if (queue.drain() == 0) std::this_thread::sleep_for(std::chrono::microseconds(250));
            if (steadySeconds() - lastSmokeFrame < 1.0 / 30) continue;
            lastSmokeFrame = steadySeconds();
        }
        RunSession* session = model_->session();
        const std::uint64_t paintsBefore = ui_->redrawCount(), layoutsBefore = ui_->layoutCount();
        const std::int64_t roomPicturesBefore = session ? session->scene->roomPicturesPaintedNow : 0;
        const std::function<void()> beforeDraw = [this] { stage_->beforeDraw(!host_->lastRenderStats().unprepared); };
        if (!host_->runFrame(*shown, options_.smokeRun ? nullptr : &queue, frame.overlay, frame.sceneRuns,
                             options_.smokeRun ? std::function<void()>() : beforeDraw)) {
            break;
        }
        if (!options_.smokeRun) stage_->frameDrawn();
        if (!reportedStart && shown == &interface) report_.mark("first frame");
        reportedStart = true;
        const FrameTiming& timing = host_->frameTimings().back();
        const RenderStats drawn = host_->lastRenderStats();
        // The session may have ended in the frame: the one before it counts.
        const bool sameSession = session && session == model_->session();
        report_.frame(reportedScreenName(), timing.work, timing.period,
                      {.texturesMade = drawn.textureUploads,
                       .texturesNew = drawn.texturesCreated,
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
