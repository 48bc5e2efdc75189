/*
 * Translates SDL's keyboard, mouse, window and touch events into InputEvent values, holding no
 * state of its own. inputEventFrom picks the translation by event type, and the helpers above it
 * read the matching member of SDL's event union. Whatever the game has no use for comes back as
 * nullopt, which InputHub treats as not being input.
 */
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include "platform/input/Scancode.h"

namespace qv {
namespace {

// A key constant that differs from SDL's own value stops the build here, since the scancodes are
// passed through below without a lookup table.
static_assert(scancode::a == SDL_SCANCODE_A && scancode::d == SDL_SCANCODE_D && scancode::e == SDL_SCANCODE_E &&
              scancode::f == SDL_SCANCODE_F && scancode::j == SDL_SCANCODE_J && scancode::k == SDL_SCANCODE_K &&
              scancode::l == SDL_SCANCODE_L && scancode::p == SDL_SCANCODE_P && scancode::q == SDL_SCANCODE_Q &&
              scancode::s == SDL_SCANCODE_S && scancode::w == SDL_SCANCODE_W);
static_assert(scancode::escape == SDL_SCANCODE_ESCAPE && scancode::space == SDL_SCANCODE_SPACE &&
              scancode::right == SDL_SCANCODE_RIGHT && scancode::left == SDL_SCANCODE_LEFT &&
              scancode::down == SDL_SCANCODE_DOWN && scancode::up == SDL_SCANCODE_UP &&
              scancode::leftShift == SDL_SCANCODE_LSHIFT && scancode::rightShift == SDL_SCANCODE_RSHIFT);
static_assert(scancode::returnKey == SDL_SCANCODE_RETURN && scancode::keypadEnter == SDL_SCANCODE_KP_ENTER &&
              scancode::f11 == SDL_SCANCODE_F11);

// Each KMOD mask covers the left and right key of its pair, so a nonzero result means that at
// least one of them is held. Lock keys such as Caps Lock are left out.
Modifiers modifiersFrom(Uint16 mod) {
    Modifiers m;
    m.shift = (mod & KMOD_SHIFT) != 0;
    m.control = (mod & KMOD_CTRL) != 0;
    m.alt = (mod & KMOD_ALT) != 0;
    m.gui = (mod & KMOD_GUI) != 0;
    return m;
}

std::optional<InputEvent> fromWindowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    // Minimising or hiding counts as losing focus, so one user action may yield several focusLost
    // events in a row; readers must tolerate the repeats.
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        return InputEvent::focus(InputEvent::Type::focusLost, w.windowID);
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        return InputEvent::focus(InputEvent::Type::focusGained, w.windowID);
    default:
        return std::nullopt;
    }
}

std::optional<InputEvent> fromMouseButton(const SDL_MouseButtonEvent& b) {
    // SDL can also report a touch as mouse events under this id. The finger events already carry
    // the touch, so letting these through would deliver it twice.
    if (b.which == SDL_TOUCH_MOUSEID) return std::nullopt;
    const bool down = b.type == SDL_MOUSEBUTTONDOWN;
    InputEvent::Type type;
    if (b.button == SDL_BUTTON_LEFT) {
        type = down ? InputEvent::Type::leftMouseDown : InputEvent::Type::leftMouseUp;
    } else if (b.button == SDL_BUTTON_RIGHT) {
        type = down ? InputEvent::Type::rightMouseDown : InputEvent::Type::rightMouseUp;
    } else {
        // The middle and extra buttons have no InputEvent type.
        return std::nullopt;
    }
    return InputEvent::mouse(type, {double(b.x), double(b.y)}, b.windowID);
}

// SDL gives a finger's place as fractions of its window; the game reads window points.
std::optional<InputEvent> fromFinger(const SDL_TouchFingerEvent& f) {
    // Without a window there is no size to scale by, so the event is dropped.
    SDL_Window* window = f.windowID != 0 ? SDL_GetWindowFromID(f.windowID) : nullptr;
    if (window == nullptr) return std::nullopt;
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const InputEvent::Type type = f.type == SDL_FINGERDOWN ? InputEvent::Type::fingerDown
                                  : f.type == SDL_FINGERUP ? InputEvent::Type::fingerUp
                                                           : InputEvent::Type::fingerMoved;
    // In a window 800 by 600 points, a finger at (0.25, 0.5) lands at (200, 300), the same units
    // as the mouse positions.
    return InputEvent::touch(type, static_cast<std::int64_t>(f.fingerId), {double(f.x) * width, double(f.y) * height},
                             f.windowID);
}

}  // namespace

std::optional<InputEvent> inputEventFrom(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const SDL_KeyboardEvent& k = event.key;
        const auto type = event.type == SDL_KEYDOWN ? InputEvent::Type::keyDown : InputEvent::Type::keyUp;
        // SDL's scancodes stay below 512, so the cast to 16 bits loses nothing.
        return InputEvent::key(type, static_cast<std::uint16_t>(k.keysym.scancode), modifiersFrom(k.keysym.mod),
                               k.repeat != 0, k.windowID);
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return fromMouseButton(event.button);
    case SDL_MOUSEMOTION:
        // Motion made from a touch is dropped for the same reason as the buttons are; the finger
        // reports it as fingerMoved.
        if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
        return InputEvent::mouse(InputEvent::Type::mouseMoved, {double(event.motion.x), double(event.motion.y)},
                                 event.motion.windowID);
    case SDL_WINDOWEVENT:
        return fromWindowEvent(event.window);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        return fromFinger(event.tfinger);
    default:
        return std::nullopt;
    }
}

}  // namespace qv
