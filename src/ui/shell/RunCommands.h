#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "app/AppModel.h"
#include "platform/input/InputEvent.h"

namespace qv::ui {

// The "Run" commands. With no menu bar to hold them they are keyboard commands, Ctrl where a
// Mac has Command: Ctrl-D plays the daily, Shift-Ctrl-P opens a practice run, Shift-Ctrl-T
// goes back to the title; Pause has no key (P and Escape pause inside a run).
enum class RunCommand { playDaily, practice, pause, backToTitle };

struct RunCommands {
    static constexpr std::array<RunCommand, 4> kAll = {RunCommand::playDaily, RunCommand::practice, RunCommand::pause,
                                                       RunCommand::backToTitle};
    static const char* title(RunCommand command);
    // Daily and practice only off the game screen, pause only on it, back to title always.
    static bool isEnabled(RunCommand command, AppModel::Screen screen);
    // The command a key press asks for, enabled or not.
    static std::optional<RunCommand> forKey(const InputEvent& event);
    // Does what the command does, when it is enabled; false otherwise.
    static bool perform(RunCommand command, AppModel& model);
    // A key press with Ctrl (or the Super key) belongs to the commands, never to the game: it
    // runs its command when it names an enabled one and is swallowed either way. Other events
    // pass on.
    static std::optional<InputEvent> filter(const InputEvent& event, AppModel& model);
};

}  // namespace qv::ui
