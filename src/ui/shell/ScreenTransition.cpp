#include "ui/shell/ScreenTransition.h"

#include <algorithm>

#include "platform/ui/Animation.h"

namespace qv::ui {

namespace {

// The fade is timed from the frame before the one that first shows it, so that this one
// already moves.
constexpr double kFrame = 1.0 / 60;

}  // namespace

void ScreenTransition::screenChanging(const std::function<bool()>& hold) {
    if (state_ == State::holding) {
        cutWhenReady_ = false;  // another screen comes: the picture is no longer its own
        return;
    }
    if (!hold()) {
        state_ = State::idle;
        return;
    }
    state_ = State::holding;
    framesHeld_ = 0;
    cutWhenReady_ = false;
}

void ScreenTransition::firstPictureHeld() {
    state_ = State::holding;
    framesHeld_ = 0;
    cutWhenReady_ = true;
}

double ScreenTransition::frame(double now, bool incomingReady) {
    if (state_ == State::holding) {
        if (!incomingReady && ++framesHeld_ <= kMostFramesHeld) return 1;
        if (cutWhenReady_) {
            state_ = State::idle;
            return 0;
        }
        state_ = State::fading;
        fadeStart_ = now - kFrame;
        fadeShown_ = false;
    }
    if (state_ != State::fading) return 0;
    // A frame begun right after the one before was shown is seen a frame later than that one:
    // timed by when it begins, two frames in a row would show the same opacity.
    const double seen = fadeShown_ ? std::max(now, lastShown_ + kFrame) : now;
    const double progress = fadeSeconds_ > 0 ? (seen - fadeStart_) / fadeSeconds_ : 1;
    if (progress >= 1) {
        state_ = State::idle;
        return 0;
    }
    return 1 - view::easeInOut(progress < 0 ? 0 : progress);
}

}  // namespace qv::ui

namespace qv::ui {

void ScreenTransition::frameShown(double now) {
    if (state_ != State::fading) return;
    lastShown_ = now;
    if (fadeShown_) return;
    fadeShown_ = true;
    fadeStart_ = now - kFrame;
}

}  // namespace qv::ui
