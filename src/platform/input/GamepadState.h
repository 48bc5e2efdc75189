#pragma once

namespace qv {

// One game controller's state at one moment, as plain values. Every controller the platform
// recognises has the full modern layout: two sticks, a d-pad, two analog triggers, four face
// buttons, two shoulder buttons and a menu button.
struct GamepadState {
    struct Axes {
        double x = 0;  // −1 (left) … 1 (right)
        double y = 0;  // −1 (down) … 1 (up)
    };

    Axes leftStick;
    Axes rightStick;
    Axes dpad;  // each component −1, 0 or 1
    bool leftTrigger = false;   // pressed (the platform turns the analog pull into a press)
    bool rightTrigger = false;
    bool buttonA = false;  // the face buttons by position: A bottom, B right, X left, Y top
    bool buttonB = false;
    bool buttonX = false;
    bool buttonY = false;
    bool leftShoulder = false;
    bool rightShoulder = false;
    bool menu = false;
};

}  // namespace qv
