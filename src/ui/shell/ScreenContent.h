#pragma once

#include <functional>
#include <string>

#include "app/AppModel.h"
#include "art/Palette.h"
#include "platform/ui/UiHost.h"
#include "platform/ui/Views.h"
#include "ui/screens/ScreenServices.h"

namespace qv::ui {

// What the window shows for the model: the backdrop (none while playing: the game shows
// through, else the neon backdrop in the screen's accent) and the screen `model.screen()`
// names; and how the window's focus reaches the model.

// One showing of a screen: its body, which owns the screen's object and whatever state
// that keeps (so the state lives as long as the body is drawn, through the cross-fade),
// and what to do when the screen comes into view and when it leaves.
struct ShownScreen {
    view::UiHost::Body body;
    std::function<void()> appear;
    std::function<void()> disappear;
};

DisplayColor screenAccentColor(const AppModel& model);
view::AnyView screenBackdrop(const AppModel& model, bool reduceMotion);
// The screen `model.screen()` names, built afresh with its initial state. The game
// screen's run is drawn by its scene, not here.
ShownScreen screenContent(AppModel& model, screens::ScreenServices services);
// A name per screen, so the interface cross-fades when it changes.
std::string screenName(AppModel::Screen screen);
// The only picture of a smoke run.
view::AnyView smokeRunView();
// Losing focus pauses a run on the game screen; regaining it refreshes today.
void followWindowFocus(AppModel& model, bool active);

}  // namespace qv::ui
