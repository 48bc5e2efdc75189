#pragma once

#include <memory>

#include "app/AppModel.h"
#include "platform/canvas/Bitmap.h"
#include "platform/dispatch/Clock.h"
#include "platform/scene/HeldPicture.h"
#include "platform/ui/InterfaceScene.h"
#include "platform/ui/UiHost.h"
#include "ui/shell/GameContainer.h"
#include "ui/shell/ScreenTransition.h"

namespace qv::ui {

// What the window shows, frame by frame: the interface alone, or the run's scene with the
// interface over it (the game screen of the run shown, made anew for every run), and over
// both, while the screen changes, the picture of the screen being left (ScreenTransition).
// The window's owner runs and draws what `beginFrame` names, calling `beforeDraw` between the
// two and `frameDrawn` after, and tells the stage before the model's screen changes
// (`screenChanging`).
class ScreenStage {
public:
    ScreenStage(AppModel& model, view::UiHost& ui, view::InterfaceScene& interface, HeldPicture& held,
                GameContainer::Factory makeGame, Clock clock = {});
    ~ScreenStage();
    ScreenStage(const ScreenStage&) = delete;
    ScreenStage& operator=(const ScreenStage&) = delete;

    struct Frame {
        Scene* scene = nullptr;      // drawn first
        Scene* overlay = nullptr;    // the interface over a run's scene
        bool present = false;        // a scene the window has not shown yet: present both first
        bool sceneRuns = true;       // false: a new run's scene drawn as it stands, not moving
        bool newGame = false;        // a new run's game screen was made for this frame
    };
    // The frame about to be run: follows the model's run.
    Frame beginFrame();
    // The frame has run (the interface updated): sets the held picture's opacity for it. The
    // fade begins in the frame after the one the incoming screen got ready in, once the window
    // has made every texture it draws (`windowCaughtUp`: the frame before made them all).
    void beforeDraw(bool windowCaughtUp = true);
    void frameDrawn();
    // The model is about to name another screen: the picture on view is held.
    void screenChanging();
    // Before the first frame: the interface's screen blended whole into one picture (the size
    // of the window) is held, to be presented alone as the first frame and replaced by the
    // screen itself, without a fade, once that is ready. False when it cannot be held.
    bool holdFirstPicture(const Bitmap& picture);

    GameContainer* game() const { return game_.get(); }
    // A frame has been drawn: a change of screen from now on is seen (and cross-faded).
    bool hasDrawn() const { return drewFrame_; }
    const ScreenTransition& transition() const { return transition_; }

private:
    bool incomingReady() const;

    AppModel& model_;
    view::UiHost& ui_;
    view::InterfaceScene& interface_;
    HeldPicture& held_;
    GameContainer::Factory makeGame_;
    Clock clock_;
    std::unique_ptr<GameContainer> game_;
    ScreenTransition transition_;
    Scene* shown_ = nullptr;
    bool drewFrame_ = false;
    bool readyBefore_ = false;  // the incoming screen was ready in the frame before
};

}  // namespace qv::ui
