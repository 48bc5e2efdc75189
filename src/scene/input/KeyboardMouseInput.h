#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <set>

#include "platform/dispatch/Clock.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputMonitors.h"
#include "platform/input/ViewFrame.h"
#include "world/Entities.h"
#include "world/Vec2.h"

namespace qv {

class GameWorld;

// What the keyboard and mouse reader needs to know of the view that shows the run, read
// afresh for every event.
struct InputViewInfo {
    std::uint32_t windowId = 0;  // the window the view is in (0: none)
    ViewFrame frame;             // where the view sits in that window
    bool hasScene = false;
    // The heads-up display's pause button: its centre in scene points and the display's `ui`
    // scale. None unless the view shows the run's own scene and that scene has its display.
    struct PauseButton {
        Vec2 centre;
        double ui = 1;
    };
    std::optional<PauseButton> pauseButton;
};

// Where the scene puts the world: scene point = worldOrigin + fitScale × world point.
struct SceneFit {
    Vec2 worldOrigin;
    double fitScale = 1;
};

// The keyboard and mouse reader of a run. Events arrive one at a time through the input
// monitors (see attach) and are recorded as held keys, held buttons, the mouse's last scene
// point and one-shot latches; `poll` turns that state into one step's record.
// Keys are physical positions (scancodes): W/A/S/D or the arrows move, J attacks, K or E use
// the special, L, Space or either Shift dodge, F or Q drink a potion, P or Escape pause; the
// left mouse button attacks (or pauses on the pause button), the right one uses the special.
// Key presses with Ctrl (or the GUI key) belong to the menus and pass through untouched.
class KeyboardMouseInput {
public:
    // Inactive: no view, not attached, nothing held, no mouse point, the last mouse move in the
    // distant past (so auto-aim is in effect until the mouse first moves over the view).
    explicit KeyboardMouseInput(Clock clock = steadySeconds);
    ~KeyboardMouseInput();
    // The monitor holds a pointer to this reader: it stays where it was made.
    KeyboardMouseInput(const KeyboardMouseInput&) = delete;
    KeyboardMouseInput& operator=(const KeyboardMouseInput&) = delete;

    // Installs the reader's handler in `monitors`; nothing when already attached. The monitors
    // must outlive the attachment (detach, or the reader's end, removes it).
    void attach(InputMonitors& monitors);
    // Removes the handler when installed, then resets. Harmless when not attached.
    void detach();
    bool isAttached() const { return monitors_ != nullptr; }

    // Forgets every held key, button and Shift, and clears the latches. The mouse point and
    // the time of its last move stay.
    void reset();

    // The monitor's handler: returns the event to pass it on, or nothing to swallow it.
    std::optional<InputEvent> handleEvent(const InputEvent& event);

    // One step's record; clears the latches.
    InputIntent poll(const GameWorld& world, const SceneFit& scene);

    // ---- Set by the host ----
    // The view that shows the run; none while there is no such view.
    std::function<std::optional<InputViewInfo>()> view;
    // Whether events are for the game now: the host's test that the scene exists, is not
    // paused and has not ended. False until the host sets it.
    std::function<bool()> isActive = [] { return false; };

    // ---- Recorded state (read by tests) ----
    std::set<std::uint16_t> keys;  // game keys held, by scancode
    bool leftMouse = false;
    bool rightMouse = false;
    bool shiftDown = false;  // the Shift state at the last Shift key event
    std::optional<Vec2> mouseScenePoint;
    double lastMouseMove = -std::numeric_limits<double>::infinity();
    bool latchDodge = false;
    bool latchPotion = false;
    bool latchSpecial = false;
    bool latchPause = false;

    // The 17 game keys.
    static const std::set<std::uint16_t>& gameKeys();

private:
    void updateMousePoint(const InputEvent& event, const InputViewInfo& info);
    void releaseWhileInactive(const InputEvent& event);
    bool onPauseButton(const InputViewInfo& info) const;
    bool held(std::uint16_t code) const { return keys.count(code) != 0; }

    Clock clock_;
    InputMonitors* monitors_ = nullptr;
    InputMonitors::Token monitor_ = 0;
};

}  // namespace qv
