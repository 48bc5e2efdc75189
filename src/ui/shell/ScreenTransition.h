#pragma once

#include <functional>

namespace qv::ui {

// A change of the window's screen, as the player sees it: the picture on view when the change
// is asked for is held over the window, whole, until the incoming screen is ready (painted,
// its textures made, a run's room picture uploaded); then the held picture fades out over the
// incoming one with the screen switcher's ease-in-out cross-fade. Every frame is thus the old
// screen, the new one, or the two blended at the fade's progress: the backdrop's accent
// changes with its screen, and nothing half-made is ever seen.
class ScreenTransition {
public:
    static constexpr double kFadeSeconds = 0.22;
    // A screen that does not get ready (a room picture that cannot be made) is shown anyway
    // after this many frames.
    static constexpr int kMostFramesHeld = 45;

    explicit ScreenTransition(double fadeSeconds = kFadeSeconds) : fadeSeconds_(fadeSeconds) {}

    // The screen shown is about to change. `hold` keeps what the window shows now (the held
    // picture included, at its opacity) as the held picture and says whether it could; a
    // picture already held whole stays (two changes in one go fade once, from the first
    // screen). Nothing is held when it cannot be: the change then shows at once.
    void screenChanging(const std::function<bool()>& hold);
    // The window's first picture is held: the screen it shows, blended whole before the screen
    // could draw. It stays until the screen is ready and is then replaced without a fade (it is
    // the same picture). A change of screen before then fades from it as from any other.
    void firstPictureHeld();
    // Once a frame, before it is drawn at `now`: the held picture's opacity in that frame; 0
    // once the fade is over (the picture may go).
    double frame(double now, bool incomingReady);
    // The frame has been shown at `now`. The fade is timed from when its first frame was
    // shown, not from when that frame began: a frame that takes long (a run's first, on a
    // busy machine) does not eat the fade, and every frame after it is timed as shown a frame
    // after the one before at the earliest, so that each shows the fade further on.
    void frameShown(double now);

    // Held whole, the incoming screen not yet on view: input waits, a new run does not move.
    bool holding() const { return state_ == State::holding; }
    // A picture is held (whole or fading).
    bool active() const { return state_ != State::idle; }

private:
    enum class State { idle, holding, fading };
    double fadeSeconds_;
    State state_ = State::idle;
    double fadeStart_ = 0;
    double lastShown_ = 0;
    bool fadeShown_ = false;
    int framesHeld_ = 0;
    bool cutWhenReady_ = false;
};

}  // namespace qv::ui
