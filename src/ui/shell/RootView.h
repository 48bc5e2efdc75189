#pragma once

#include <string>

#include "app/AppModel.h"
#include "art/Palette.h"
#include "platform/ui/Views.h"

namespace qv::ui {

// What the window shows for the model: the backdrop (none while playing: the game shows
// through, else the neon backdrop in the screen's accent) and the screen of `screen`; and how the window's focus
// reaches the model.
struct RootView {
    static DisplayColor accentColor(const AppModel& model);
    static view::AnyView background(const AppModel& model, bool reduceMotion);
    // The interface of a screen. The game screen's run is drawn by its scene, not here.
    static view::AnyView screenContent(AppModel& model);
    // A name per screen, so the interface cross-fades when it changes.
    static std::string screenName(AppModel::Screen screen);
    // The only picture of a smoke run.
    static view::AnyView smokeRunView();
    // Losing focus pauses a run on the game screen; regaining it refreshes today.
    static void handleFocus(AppModel& model, bool active);
};

}  // namespace qv::ui
