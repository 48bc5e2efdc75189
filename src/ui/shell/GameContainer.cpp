/*
 * Shows one run: a game view bound to its session, with the pause menu faded over it. `follow`
 * keeps the container while the session id stays the same and replaces it otherwise.
 * `pictureShown` counts the pictures and keeps the nodes of the last non-empty one;
 * `firstPictureReady` reads that count, and `withPictureAsShown` puts the nodes back to draw a
 * scene since emptied.
 */
#include "ui/shell/GameContainer.h"

namespace qv::ui {

using view::AnyView;

GameContainer::GameContainer(const RunSession& session, std::function<bool()> isPaused, GameViewPlace place,
                             screens::ScreenServices services)
    : session_(SessionBinding::of(session)),
      isPaused_(std::move(isPaused)),
      services_(services),
      view_(GameView::create(std::move(place))) {
    view_->bind(session_);
}

GameContainer::~GameContainer() { view_->unbind(); }

void GameContainer::update() { view_->rebind(session_); }

bool GameContainer::follow(std::unique_ptr<GameContainer>& container, const RunSession* session, const Factory& make) {
    if (!session) {
        container.reset();
        return false;
    }
    if (container && container->sessionId() == session->id) {
        container->update();
        return false;
    }
    // The old container goes first, so its view is unbound before `make` builds and binds the
    // next.
    container.reset();
    container = make(*session);
    return true;
}

void GameContainer::pictureShown() {
    const GameScene* scene = presentedScene();
    if (!scene) return;
    ++picturesShown_;
    if (!scene->children().empty()) lastShown_ = scene->children();
}

bool GameContainer::firstPictureReady() const {
    const GameScene* scene = presentedScene();
    if (!scene || picturesShown_ == 0) return false;
    // A room without a texture cannot hold this back for ever: were the limit 3, the fourth
    // picture would do.
    return (scene->roomSprite && scene->roomSprite->texture) || picturesShown_ > kFramesWithoutRoom;
}

void GameContainer::withPictureAsShown(const std::function<void()>& draw) {
    GameScene* scene = presentedScene();
    if (!scene || !scene->children().empty() || lastShown_.empty()) {
        draw();
        return;
    }
    // The scene was empty on entry, so removing every child afterwards restores it.
    for (const NodeRef& node : lastShown_) scene->addChild(node);
    draw();
    scene->removeAllChildren();
}

screens::RunStanding GameContainer::standing(const RunSession& session) {
    const GameWorld& world = session.world();
    return {session.config.mode, session.config.playerClass, world.dungeon.rooms[static_cast<std::size_t>(world.roomIndex)].id,
            world.elapsed};
}

AnyView GameContainer::body() {
    const bool paused = isPaused_();
    // Each time the menu comes up it is a new one, its quit confirmation closed.
    if (paused && !overlayUp_) overlay_ = std::make_shared<screens::PauseOverlay>(services_);
    // Set after the test above, which needs the previous call's value.
    overlayUp_ = paused;
    // The closure below shares ownership, so the menu it draws outlives a replaced `overlay_`.
    std::shared_ptr<const screens::PauseOverlay> overlay = overlay_;
    AnyView game = view::colorFill(Color::black(0)).id("gameView").label("Game");
    AnyView menu = view::animated(
        paused ? 1.0 : 0.0, view::Animation::easeOutCurve(kFadeSeconds),
        [overlay, paused](double shown) {
            if (!overlay || !(shown > 0)) return view::emptyView();
            // Fading out over the resumed run, the menu keeps its look and its status line
            // as they were, and no longer answers.
            return overlay->body(paused).opacity(shown).allowsHitTesting(paused);
        },
        0.0);
    return view::zstack({game, menu});
}

}  // namespace qv::ui
