#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/RunSession.h"
#include "platform/ui/Views.h"
#include "ui/screens/PauseOverlay.h"
#include "ui/screens/ScreenServices.h"
#include "ui/shell/GameView.h"

namespace qv::ui {

// The game screen of one run session: the game view that presents the session's scene and
// binds its reader (made with the container, let go when it goes), and the pause menu over
// the game exactly while the model is paused, fading in and out. The shell makes a new one
// for every session, restarts included, and drops it when the screen is no longer the game.
class GameContainer {
public:
    // `isPaused`: the model's paused flag.
    GameContainer(const RunSession& session, std::function<bool()> isPaused, GameViewPlace place,
                  screens::ScreenServices services);
    ~GameContainer();
    GameContainer(const GameContainer&) = delete;
    GameContainer& operator=(const GameContainer&) = delete;

    const Uuid& sessionId() const { return session_.id; }
    // The container is shown again (each frame, or after a change of the model).
    void update();

    // The interface over the game: the game view's element ("gameView", labelled "Game")
    // filling the window and, while paused, the pause menu.
    view::AnyView body();

    GameView& view() { return *view_; }
    // The scene the window draws, with the interface over it; none once the view is gone.
    GameScene* presentedScene() const { return view_->presentedScene().get(); }
    // The menu being shown now (or still fading out); none before the first pause.
    const screens::PauseOverlay* pauseOverlay() const { return overlay_.get(); }

    static constexpr double kFadeSeconds = 0.18;

    // The window drew the game: the scene as it stands is what the player saw last.
    void pictureShown();
    // The run's first picture is ready to be seen: the scene was drawn once with its room's
    // picture (so its texture is made), or the picture cannot be had.
    bool firstPictureReady() const;
    // Runs `draw` with the scene as last shown: a run that has ended and been emptied gets its
    // last picture's nodes back for the while (the picture a screen change holds).
    void withPictureAsShown(const std::function<void()>& draw);

    // The shell's rule, once a frame, for the session the game screen shows (none when the
    // screen is another or there is no run): no container without a session; a new one for a
    // new session, the old one let go first; otherwise the same one, shown again. True when a
    // new container was made.
    using Factory = std::function<std::unique_ptr<GameContainer>(const RunSession&)>;
    static bool follow(std::unique_ptr<GameContainer>& container, const RunSession* session, const Factory& make);

    // Where a session's run stands, for the pause menu's status line.
    static screens::RunStanding standing(const RunSession& session);

private:
    SessionBinding session_;
    std::function<bool()> isPaused_;
    screens::ScreenServices services_;
    std::shared_ptr<GameView> view_;
    // Shared with the interface's views: a screen fading out after the run has gone may
    // still lay the menu out.
    std::shared_ptr<screens::PauseOverlay> overlay_;
    bool overlayUp_ = false;
    // A room picture that failed to draw comes back from the worker: the run shows without it
    // after this many frames.
    static constexpr int kFramesWithoutRoom = 30;
    std::vector<NodeRef> lastShown_;
    int picturesShown_ = 0;
};

}  // namespace qv::ui
