#include "ui/shell/ScreenSwitcher.h"

namespace qv::ui {

ScreenSwitcher::ScreenSwitcher(AppModel& model, view::UiHost& ui, AppNavigator& navigator, view::UiHost::Body gameBody)
    : model_(model), ui_(ui), navigator_(navigator), gameBody_(std::move(gameBody)) {}

ScreenSwitcher::~ScreenSwitcher() {
    leave();
    // The bodies hold screens that refer to the model and the navigator: let them go first.
    ui_.setScreen("", {}, false);
}

ScreenSwitcher::Identity ScreenSwitcher::wanted() const {
    Identity id{model_.screen(), std::nullopt};
    // Every run gets a game screen of its own, even when one run follows another.
    if (id.screen == AppModel::Screen::playing && model_.session()) id.session = model_.session()->id;
    return id;
}

void ScreenSwitcher::leave() {
    if (shown_.disappear) shown_.disappear();
    shown_ = {};
    navigator_.beginScreen();
}

void ScreenSwitcher::update(bool animated) {
    const Identity next = wanted();
    if (shownIdentity_ == next) return;
    leave();
    shownIdentity_ = next;
    shown_ = screenContent(model_, navigator_.services());
    if (next.screen == AppModel::Screen::playing && gameBody_) shown_.body = gameBody_;
    ++built_;
    ui_.setScreen(screenName(next.screen), shown_.body, animated);
    if (shown_.appear) shown_.appear();
}

}  // namespace qv::ui
