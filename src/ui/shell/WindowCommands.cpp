/*
 * Recognises the key presses that toggle full screen; it only answers yes or no and leaves the
 * switching to its caller.
 */
#include "ui/shell/WindowCommands.h"

#include "platform/input/Scancode.h"

namespace qv::ui {

bool WindowCommands::togglesFullScreen(const InputEvent& event) {
    if (event.type != InputEvent::Type::keyDown || event.repeat) return false;
    const Modifiers m = event.modifiers;
    if (m.control || m.gui) return false;  // the Run commands' keys
    if (event.scancode == scancode::f11) return !m.alt;
    // Either Enter key will do, and Shift makes no difference.
    return m.alt && (event.scancode == scancode::returnKey || event.scancode == scancode::keypadEnter);
}

}  // namespace qv::ui
