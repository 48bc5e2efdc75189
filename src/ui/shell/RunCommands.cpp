/*
 * Turns key events into run commands and carries them out on the model. An event enters at
 * `filter`, which reads the chord with `forKey` and hands any command found to `perform`; that
 * asks `isEnabled` about the model's current screen before it calls the model. No state is kept
 * here, so the outcome rests on the event and the model alone.
 */
#include "ui/shell/RunCommands.h"

#include "platform/input/Scancode.h"

namespace qv::ui {

namespace {
constexpr std::uint16_t kKeyT = 23;  // the T key's position (HID usage id)
}

const char* RunCommands::title(RunCommand command) {
    switch (command) {
        case RunCommand::playDaily: return "Play Daily Dungeon";
        case RunCommand::practice: return "Practice Run";
        case RunCommand::pause: return "Pause";
        case RunCommand::backToTitle: return "Back to Title";
    }
    return "";
}

bool RunCommands::isEnabled(RunCommand command, AppModel::Screen screen) {
    const bool playing = screen == AppModel::Screen::playing;
    switch (command) {
        case RunCommand::playDaily:
        case RunCommand::practice: return !playing;
        case RunCommand::pause: return playing;
        case RunCommand::backToTitle: return true;
    }
    return false;
}

std::optional<RunCommand> RunCommands::forKey(const InputEvent& event) {
    if (event.type != InputEvent::Type::keyDown || event.repeat) return std::nullopt;
    const Modifiers m = event.modifiers;
    // Alt rules a chord out: Ctrl-Alt-D names no command, though `filter` still swallows it.
    if (!(m.control || m.gui) || m.alt) return std::nullopt;
    if (event.scancode == scancode::d && !m.shift) return RunCommand::playDaily;
    if (event.scancode == scancode::p && m.shift) return RunCommand::practice;
    if (event.scancode == kKeyT && m.shift) return RunCommand::backToTitle;
    return std::nullopt;
}

bool RunCommands::perform(RunCommand command, AppModel& model) {
    if (!isEnabled(command, model.screen())) return false;
    switch (command) {
        case RunCommand::playDaily: model.playDaily(); break;
        case RunCommand::practice: model.choosePractice(); break;
        case RunCommand::pause: model.pause(); break;
        case RunCommand::backToTitle: model.backToTitle(); break;
    }
    return true;
}

std::optional<InputEvent> RunCommands::filter(const InputEvent& event, AppModel& model) {
    const bool key = event.type == InputEvent::Type::keyDown || event.type == InputEvent::Type::keyUp;
    if (!key) return event;
    // Key releases always pass, so the game never keeps a key held that it saw go down.
    if (event.type == InputEvent::Type::keyUp) return event;
    if (!(event.modifiers.control || event.modifiers.gui)) return event;
    // The result of `perform` is dropped on purpose of the rule above: Ctrl-D during a run names a
    // disabled command, so nothing starts, yet the press is still kept from the game. Repeats of a
    // held chord end the same way, as `forKey` turns them down.
    if (auto command = forKey(event)) perform(*command, model);
    return std::nullopt;
}

}  // namespace qv::ui
