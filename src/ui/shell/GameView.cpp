/*
 * Ties one run's keyboard and mouse reader, and its touch input, to the window's input monitors,
 * and hands out the scene to draw. Binding goes through `attach`, which sets the callbacks the
 * reader asks later; letting go goes through `detachReaders`, which finds the old reader through
 * `bound_` and so must run before that is replaced.
 */
#include "ui/shell/GameView.h"

#include "scene/hud/HUDNode.h"

namespace qv::ui {

SessionBinding SessionBinding::of(const RunSession& session) { return {session.id, session.scene, session.input}; }

std::shared_ptr<GameView> GameView::create(GameViewPlace place) {
    // Not `make_shared`, which cannot reach the private constructor; `attach` needs the view owned
    // by a shared pointer for `weak_from_this`.
    return std::shared_ptr<GameView>(new GameView(std::move(place)));
}

void GameView::bind(const SessionBinding& session) { attach(session); }

void GameView::rebind(const SessionBinding& session) {
    // After `unbind` nothing is presented, so even the same session is bound again.
    if (presented_ && presented_ == session.scene) return;
    // Before `attach`, which overwrites `bound_` and may overwrite the touch token.
    detachReaders();
    attach(session);
}

void GameView::unbind() {
    detachReaders();
    bound_.reset();
    presented_.reset();
}

void GameView::detachReaders() {
    if (bound_) bound_->input->keyboardMouse.detach();
    if (touchMonitor_ != 0) place_.monitors->remove(touchMonitor_);
    touchMonitor_ = 0;
}

std::optional<Uuid> GameView::boundSession() const {
    if (!bound_) return std::nullopt;
    return bound_->id;
}

void GameView::attach(const SessionBinding& session) {
    bound_ = session;
    KeyboardMouseInput& reader = session.input->keyboardMouse;
    // Weak, because the view holds the input through `bound_`: a strong capture in the reader
    // would close a cycle.
    std::weak_ptr<GameView> view = weak_from_this();
    std::weak_ptr<GameScene> scene = session.scene;
    reader.view = [view, scene]() -> std::optional<InputViewInfo> {
        const auto v = view.lock();
        if (!v) return std::nullopt;
        return v->info(scene.lock().get());
    };
    reader.isActive = [scene] {
        const auto s = scene.lock();
        return s && !s->isGamePaused && !s->hasEnded;
    };
    reader.attach(*place_.monitors);
    // Fingers go to the scene's on-screen controls, when it shows them (it fills the view).
    if (session.scene->options.showsTouchControls) {
        touchMonitor_ = place_.monitors->add([scene](const InputEvent& event) -> std::optional<InputEvent> {
            const auto s = scene.lock();
            if (s && s->handleTouch(event)) return std::nullopt;
            return event;
        });
    }
    presented_ = session.scene;
}

InputViewInfo GameView::info(const GameScene* runScene) const {
    InputViewInfo info;
    info.windowId = place_.windowId ? place_.windowId() : 0;
    const Size size = place_.size ? place_.size() : Size{};
    info.frame = {0, 0, size.width, size.height};
    info.hasScene = presented_ != nullptr;
    if (presented_ && presented_.get() == runScene && runScene->hud && runScene->hud->pauseButton) {
        const HUDNode& hud = *runScene->hud;
        // The button's position is relative to the HUD: a HUD at (100, 700) with its button at
        // (20, -10) gives (120, 690).
        info.pauseButton = InputViewInfo::PauseButton{
            {hud.position.x + hud.pauseButton->position.x, hud.position.y + hud.pauseButton->position.y}, hud.ui};
    }
    return info;
}

}  // namespace qv::ui
