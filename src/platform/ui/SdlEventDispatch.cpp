/*
 * Turns one SDL event at a time into a pointer, wheel or key call on the host and keeps nothing
 * between events. A pointer or wheel event that is passed on counts as taken whatever the host
 * does with it, while for keys the host's own answer is returned.
 */
#include "platform/ui/SdlEventDispatch.h"

#include <SDL.h>

#include "platform/ui/UiHost.h"

namespace qv::view {

namespace {

// Points one wheel notch scrolls.
constexpr double kWheelStep = 40;

}  // namespace

bool dispatchSdlEvent(UiHost& host, const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) return false;
            host.pointer(event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::down : PointerPhase::up,
                         {double(event.button.x), double(event.button.y)});
            return true;
        case SDL_MOUSEMOTION:
            // Motion reaches the host only while the left button is held, so it sees drags but no
            // hovering.
            if (!(event.motion.state & SDL_BUTTON_LMASK)) return false;
            host.pointer(PointerPhase::move, {double(event.motion.x), double(event.motion.y)});
            return true;
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            // The precise value carries fractions of a notch; the whole count is used when it is
            // zero.
            const double notches = event.wheel.preciseY != 0 ? double(event.wheel.preciseY) : double(event.wheel.y);
            // One notch up gives -40 points, or +40 when the direction is reported as flipped.
            const double sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            // Wheel up (positive) shows what lies above: the offset goes down.
            host.wheel({double(x), double(y)}, -notches * sign * kWheelStep);
            return true;
        }
        case SDL_KEYDOWN: {
            // Repeats from a held key are left out, so one press acts once.
            if (event.key.repeat) return false;
            const SDL_Keycode k = event.key.keysym.sym;
            // Alt+Return is the window's (full screen), not the screen's default button.
            if (k == SDLK_RETURN || k == SDLK_KP_ENTER) return !(event.key.keysym.mod & KMOD_ALT) && host.key(Key::returnKey);
            if (k == SDLK_ESCAPE) return host.key(Key::escape);
            return false;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) host.pointer(PointerPhase::cancel, {-1, -1});
            return false;
        default: return false;
    }
}

}  // namespace qv::view
