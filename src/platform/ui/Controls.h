#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Views.h"

namespace qv::view {

// The state a button style draws from.
struct ButtonState {
    bool pressed = false;     // the pointer went down inside and is inside now
    double pressAmount = 0;   // 0 ... 1, animated towards `pressed` by the button's animation
    bool enabled = true;
};
using ButtonLabel = std::function<AnyView(const ButtonState&)>;

struct ButtonSpec {
    // How pressAmount follows the pressed state (none: it jumps).
    Animation pressAnimation = Animation::none();
};

// A button: fires `action` when the pointer is released inside after a press inside; a
// disabled button (disabled in the environment) neither presses nor fires.
AnyView button(std::function<void()> action, ButtonLabel label, ButtonSpec spec = {});
// A button whose label does not change when pressed.
AnyView button(std::function<void()> action, AnyView label);

struct SliderSpec {
    double value = 0;                               // 0 ... 1
    std::function<void(double)> onChange;           // every change while dragging
    std::function<void()> onEditingEnd;             // the pointer let go
    Color tint = Color::white();
    double height = 22;
};
// A continuous slider over 0 ... 1 taking the full width offered.
AnyView slider(SliderSpec spec);

struct ToggleSpec {
    bool isOn = false;
    std::function<void(bool)> onChange;
    AnyView label;
    Color tint = Color::white();
};
// A label with an on/off switch at its trailing end; the whole row flips it.
AnyView toggle(ToggleSpec spec);

struct PickerSpec {
    std::vector<std::string> segments;  // two in the screens
    int selected = 0;
    std::function<void(int)> onChange;
    Color tint = Color::white();
    Font font{FontFace::demiBold, 12};
};
AnyView segmentedPicker(PickerSpec spec);

// A spinning waiting indicator (asks for frames while shown).
AnyView spinner(Color tint, double size = 22);

// Dims everything below it and takes all input: the topmost modal gets the clicks, Return
// and Escape.
AnyView modal(AnyView content);

struct DialogButton {
    enum class Kind { normal, destructive, cancel };
    std::string title;
    Kind kind = Kind::normal;
    std::function<void()> action;
    std::string identifier;
};
struct DialogSpec {
    std::string title;
    std::string message;
    std::vector<DialogButton> buttons;
    std::string identifier = "confirmationDialog";
};
// A modal confirmation dialog. Escape presses its cancel button; Return its first button
// that is not the cancel button.
AnyView confirmationDialog(DialogSpec spec);

}  // namespace qv::view
