#pragma once

namespace qv {

// The view's safe-area insets in scene points; nothing on the desktop changes them from 0,
// but the HUD and the on-screen controls lay themselves out inside them.
struct SafeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    friend bool operator==(const SafeInsets&, const SafeInsets&) = default;
};

}  // namespace qv
