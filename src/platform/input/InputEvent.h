#pragma once

#include <cstdint>

namespace qv {

// Modifier keys held when a key event was made. Either key of a pair counts.
struct Modifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool gui = false;  // the "Windows" or "Super" key, where the desktop passes it on

    friend constexpr bool operator==(Modifiers, Modifiers) = default;
};

// A point in a window, in window points, y growing downward (as the window system has it).
struct WindowPoint {
    double x = 0;
    double y = 0;

    friend constexpr bool operator==(WindowPoint, WindowPoint) = default;
};

// One keyboard, mouse or window-focus event as plain values. Readers above the platform see
// only this, never the window system's own event records.
struct InputEvent {
    enum class Type : std::uint8_t {
        keyDown,
        keyUp,
        leftMouseDown,
        leftMouseUp,
        rightMouseDown,
        rightMouseUp,
        mouseMoved,   // with or without a button held
        focusLost,    // the window lost keyboard focus, was minimised or hidden
        focusGained,
        fingerDown,   // a touch on the window's touch screen, named by `finger`
        fingerMoved,
        fingerUp,
    };

    Type type = Type::keyDown;
    std::uint32_t windowId = 0;   // 0: no window
    std::uint16_t scancode = 0;   // keys: the physical key
    bool repeat = false;          // key down: made by the keyboard's auto-repeat
    Modifiers modifiers;          // keys: modifiers after the event took effect
    WindowPoint point;            // mouse and fingers: where the pointer or the finger is
    std::int64_t finger = 0;      // fingers: which touch, for as long as it lasts

    static InputEvent key(Type type, std::uint16_t code, Modifiers mods = {}, bool repeat = false,
                          std::uint32_t window = 0) {
        InputEvent e;
        e.type = type;
        e.scancode = code;
        e.modifiers = mods;
        e.repeat = repeat;
        e.windowId = window;
        return e;
    }
    static InputEvent mouse(Type type, WindowPoint at, std::uint32_t window = 0) {
        InputEvent e;
        e.type = type;
        e.point = at;
        e.windowId = window;
        return e;
    }
    static InputEvent touch(Type type, std::int64_t finger, WindowPoint at, std::uint32_t window = 0) {
        InputEvent e;
        e.type = type;
        e.finger = finger;
        e.point = at;
        e.windowId = window;
        return e;
    }
    static InputEvent focus(Type type, std::uint32_t window = 0) {
        InputEvent e;
        e.type = type;
        e.windowId = window;
        return e;
    }

    bool isKey() const { return type == Type::keyDown || type == Type::keyUp; }
    bool isFinger() const { return type == Type::fingerDown || type == Type::fingerMoved || type == Type::fingerUp; }

    friend constexpr bool operator==(const InputEvent&, const InputEvent&) = default;
};

}  // namespace qv
