#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Views.h"
#include "ui/screens/ScreenServices.h"

namespace qv::screens {

// The pause menu laid over the paused game: where the run stands, RESUME (Escape), RESTART,
// the music and effects volumes (written to the settings store as they move), QUIT RUN with
// its confirmation, and the controls help. Create one each time the menu comes up: the
// confirmation starts closed. It plays no sound of its own; the model's actions play theirs.
class PauseOverlay {
public:
    explicit PauseOverlay(ScreenServices services);
    ~PauseOverlay();
    PauseOverlay(const PauseOverlay&) = delete;
    PauseOverlay& operator=(const PauseOverlay&) = delete;

    // `live`: the run is paused under the menu and the status line reads where it stands;
    // otherwise (the menu fading out over the run it resumed) the line stays as last shown.
    view::AnyView body(bool live = true) const;

    static constexpr double kMaxWidth = 420;
    static constexpr double kBackdropOpacity = 0.72;
    static constexpr const char* kHelp =
        "WASD move \u00b7 Mouse aim \u00b7 Click attack \u00b7 Right-click special \u00b7 Space dodge \u00b7 Q potion \u00b7 "
        "Gamepad supported";
    static constexpr const char* kQuitDialog = "quitDialog";

    // "DAILY DUNGEON #12 · ARCHER · ROOM 4 · 01:15.50": the mode, the class, the room (its id
    // counted from 1) and the run time as the HUD shows it.
    static std::string statusLine(const RunStanding& standing);

    // True while the quit confirmation is up.
    bool confirmQuit() const { return state_->confirmQuit; }

private:
    struct State {
        bool confirmQuit = false;
        std::optional<RunStanding> shownStanding;
    };
    void setConfirmQuit(bool up) const;
    view::AnyView volumeRow(const char* systemImage, const char* label, const char* identifier, double value,
                            void (SettingsStore::*set)(double)) const;
    view::AnyView quitDialog() const;

    ScreenServices s_;
    std::shared_ptr<State> state_;
};

}  // namespace qv::screens
