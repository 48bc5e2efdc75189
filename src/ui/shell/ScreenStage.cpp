#include "ui/shell/ScreenStage.h"

namespace qv::ui {

ScreenStage::ScreenStage(AppModel& model, view::UiHost& ui, view::InterfaceScene& interface, HeldPicture& held,
                         GameContainer::Factory makeGame, Clock clock)
    : model_(model),
      ui_(ui),
      interface_(interface),
      held_(held),
      makeGame_(std::move(makeGame)),
      clock_(clock ? std::move(clock) : Clock(steadySeconds)) {}

ScreenStage::~ScreenStage() { held_.release(); }

bool ScreenStage::incomingReady() const {
    if (ui_.preparing()) return false;
    const bool gameWanted = model_.screen() == AppModel::Screen::playing && model_.session();
    return !gameWanted || (game_ && game_->firstPictureReady());
}

ScreenStage::Frame ScreenStage::beginFrame() {
    Frame frame;
    RunSession* session = model_.session();
    const bool gameShown = model_.screen() == AppModel::Screen::playing;
    frame.newGame = GameContainer::follow(game_, gameShown ? session : nullptr, makeGame_);
    if (frame.newGame) ui_.invalidate();
    // The container keeps its scene alive while it presents it, even when its run ends mid-frame.
    Scene* wanted = game_ && game_->presentedScene() ? static_cast<Scene*>(game_->presentedScene()) : &interface_;
    frame.present = wanted != shown_;
    shown_ = wanted;
    frame.scene = wanted;
    frame.overlay = wanted != &interface_ ? &interface_ : nullptr;

    // Beneath the held picture a new run's first picture is made, its world still.
    frame.sceneRuns = !(frame.overlay && transition_.holding());
    return frame;
}

void ScreenStage::beforeDraw(bool windowCaughtUp) {
    // The fade begins the frame after the incoming screen got ready: the frame it got ready in
    // (its last pictures painted, a run's room picture made) makes their textures beneath the
    // held picture, so that the fade's first frame only draws.
    const bool ready = incomingReady();
    const double opacity = transition_.frame(clock_(), ready && readyBefore_ && windowCaughtUp);
    readyBefore_ = ready;
    if (transition_.active()) {
        held_.setOpacity(opacity);
    } else {
        held_.release();
    }
}

void ScreenStage::frameDrawn() {
    drewFrame_ = true;
    transition_.frameShown(clock_());
    if (game_ && shown_ != &interface_) game_->pictureShown();
}

void ScreenStage::screenChanging() {
    // Nothing on view yet (a run started at launch): the first frame is the new screen's.
    readyBefore_ = false;
    if (!drewFrame_ || !shown_) return;
    Scene* scene = shown_;
    Scene* overlay = scene != &interface_ ? &interface_ : nullptr;
    transition_.screenChanging([&] {
        bool held = false;
        auto hold = [&] { held = held_.hold(*scene, ui_.scale(), overlay); };
        if (game_ && overlay) {
            game_->withPictureAsShown(hold);
        } else {
            hold();
        }
        return held;
    });
}

bool ScreenStage::holdFirstPicture(const Bitmap& picture) {
    if (drewFrame_ || !held_.hold(picture)) return false;
    transition_.firstPictureHeld();
    return true;
}

}  // namespace qv::ui
