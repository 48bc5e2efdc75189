#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/AppModel.h"
#include "app/ChangeSignal.h"
#include "app/GameContext.h"
#include "app/LaunchOptions.h"
#include "platform/canvas/Bitmap.h"
#include "platform/input/InputHub.h"
#include "platform/ui/FirstUpdateJob.h"
#include "platform/ui/InterfaceScene.h"
#include "platform/ui/UiHost.h"
#include "platform/window/VideoSubsystem.h"
#include "platform/window/WindowHost.h"
#include "ui/shell/AppNavigator.h"
#include "ui/shell/GameContainer.h"
#include "ui/shell/PerformanceReport.h"
#include "ui/shell/ScreenStage.h"
#include "ui/shell/ScreenSwitcher.h"

namespace qv::ui {

// The process: reads the switches, builds the context and the application, runs it until the
// window closes or the model ends the process, and returns the exit status.
int runQuorvale(int argc, const char* const* argv);

// True when there is no display to open a window on: no DISPLAY (nor WAYLAND_DISPLAY), or
// SDL_VIDEODRIVER=dummy.
bool hasNoDisplay();

// The one owner of the application's own objects: the window, the interface host and its
// scene, the input hub, the model, the navigator, the screen switcher and the game screen of
// the run shown. They are torn down in the reverse order of their declaration, all of it
// before the context the shell is built on (and so before SDL quits). The model, the interface
// host and the screens need no window: they are built first (after SDL's video, see
// VideoSubsystem), and the first screen is laid out and painted on the worker
// (view::FirstUpdateJob) while the window is made; what draws in the window is built after it.
// A smoke run without a display has the model alone.
// Main thread only, but for the first screen's update.
class AppShell {
public:
    // Builds the model and, unless this is a smoke run without a display, the window and what
    // it shows. None, with the reason on stderr, when the window cannot be opened.
    static std::unique_ptr<AppShell> build(const LaunchOptions& options, GameContext& context, PerformanceReport& report);
    ~AppShell();
    AppShell(const AppShell&) = delete;
    AppShell& operator=(const AppShell&) = delete;

    // Launches the model and runs until the window closes or the model ends the process;
    // returns the exit status.
    int run();

private:
    AppShell(const LaunchOptions& options, GameContext& context, PerformanceReport& report);
    bool openWindow();
    void buildModel();
    // The interface host, its screens and the first screen shown, handed to the worker.
    void prepareFirstScreen();
    // Takes the host back once the window is made, and joins it to the window.
    void buildInterface();
    void showScreen(bool animated);
    int runWithoutWindow();
    int runWindow();
    // The screen as the frame report names it: paused, or the boss room, apart.
    std::string reportedScreenName() const;

    const LaunchOptions& options_;
    GameContext& context_;
    PerformanceReport& report_;
    std::optional<int> exitStatus_;
    // The interface host is pictures and texts in memory: it needs no window and goes last.
    std::unique_ptr<view::UiHost> ui_;
    // Started before the first screen is handed to the worker (see VideoSubsystem).
    std::optional<VideoSubsystem> video_;
    // The window goes after everything that draws in it: the model and its runs go before it.
    std::optional<WindowHost> host_;
    std::optional<view::InterfaceScene> interface_;
    InputHub hub_;
    std::unique_ptr<AppModel> model_;
    // The screens reach the model through the navigator; both go before the model.
    std::unique_ptr<AppNavigator> navigator_;
    std::unique_ptr<ScreenSwitcher> switcher_;
    // The first screen's update on the worker, holding the interface host meanwhile; finished
    // before anything it reads goes.
    std::optional<view::FirstUpdateJob> firstScreen_;
    // The first screen as the worker blended it: the window's first frame.
    Bitmap firstPicture_;
    // What the window draws: the interface, the game screen of the run shown now (a new one
    // for every run), and the screen being left while the screen changes.
    std::unique_ptr<ScreenStage> stage_;
    ChangeSignal::Subscription redraw_;
    // A window that never had focus cannot lose it: a window system without a window manager
    // (Xvfb) reports the loss of a focus that was never given.
    bool hasFocus_ = false;
};

}  // namespace qv::ui
