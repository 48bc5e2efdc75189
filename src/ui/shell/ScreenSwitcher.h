#pragma once

#include <optional>
#include <string>

#include "app/AppModel.h"
#include "platform/ui/UiHost.h"
#include "ui/shell/AppNavigator.h"
#include "ui/shell/ScreenContent.h"

namespace qv::ui {

// Shows the model's screen in the window's interface: when the model names another screen
// (or, on the game screen, another run), the old screen leaves (its later tasks dropped, its
// leave hook run) and a new one is built with its initial state and cross-faded in.
class ScreenSwitcher {
public:
    // `gameBody` draws the game screen of the run shown now (its view and pause menu).
    ScreenSwitcher(AppModel& model, view::UiHost& ui, AppNavigator& navigator, view::UiHost::Body gameBody = {});
    // The shown screen leaves, and the interface keeps nothing of it.
    ~ScreenSwitcher();
    ScreenSwitcher(const ScreenSwitcher&) = delete;
    ScreenSwitcher& operator=(const ScreenSwitcher&) = delete;

    // Call after every change of the model; does nothing while the shown screen still fits.
    void update(bool animated = true);
    // The model names another screen (or run) than the one shown: the next update changes it.
    bool changePending() const { return shownIdentity_ != wanted(); }
    // How many screens have been built (a test can tell a rebuild from a redraw).
    int screensBuilt() const { return built_; }

private:
    struct Identity {
        AppModel::Screen screen;
        std::optional<Uuid> session;
        friend bool operator==(const Identity&, const Identity&) = default;
    };
    Identity wanted() const;
    void leave();

    AppModel& model_;
    view::UiHost& ui_;
    AppNavigator& navigator_;
    view::UiHost::Body gameBody_;
    std::optional<Identity> shownIdentity_;
    ShownScreen shown_;
    int built_ = 0;
};

}  // namespace qv::ui
