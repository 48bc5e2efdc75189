#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/RunSession.h"
#include "platform/input/InputMonitors.h"
#include "platform/scene/SceneGeometry.h"
#include "world/Uuid.h"

namespace qv::ui {

// Where the game view sits: the monitors the window's input passes through, the id of its
// window and its size in points (it fills the window).
struct GameViewPlace {
    InputMonitors* monitors = nullptr;
    std::function<std::uint32_t()> windowId;
    std::function<Size()> size;
};

// What the game view holds of a run session: its id, its scene and its input sources, kept
// alive while the view is bound to them even after the model has let the session go.
struct SessionBinding {
    Uuid id;
    std::shared_ptr<GameScene> scene;
    std::shared_ptr<InputRouter> input;

    static SessionBinding of(const RunSession& session);
};

// The view that shows a run's scene in the window and binds the run's keyboard and mouse
// reader to itself. The window draws whatever scene it presents.
//
// Binding a session (`bind`, or `rebind` when another scene is presented): the session is
// remembered, the reader gets this view and a test that its scene still exists, is not paused
// and has not ended, the reader is attached to the window's monitors, and the scene is
// presented; fingers on the window go to the scene's on-screen controls when it shows them.
// Letting it go (`unbind`, or `rebind`'s first step): the remembered session's reader and the
// finger handler are detached; `unbind` also forgets it and presents nothing. The reader's view and
// test stay as they were: the view is held weakly, so once it is gone the reader sees none.
class GameView : public std::enable_shared_from_this<GameView> {
public:
    static std::shared_ptr<GameView> create(GameViewPlace place);
    GameView(const GameView&) = delete;
    GameView& operator=(const GameView&) = delete;

    // The view's first session: binds it.
    void bind(const SessionBinding& session);
    // The view is shown again for `session`: nothing when it already presents the session's
    // scene; otherwise the bound session's reader is detached and `session` bound.
    void rebind(const SessionBinding& session);
    // The view goes: the bound session's reader is detached and nothing is presented.
    void unbind();

    const std::shared_ptr<GameScene>& presentedScene() const { return presented_; }
    // The session bound now (none before `bind` and after `unbind`).
    std::optional<Uuid> boundSession() const;

    // What the reader reads of this view: its window, its frame, whether it presents a scene,
    // and the HUD's pause button when the scene presented is `runScene`.
    InputViewInfo info(const GameScene* runScene) const;

private:
    explicit GameView(GameViewPlace place) : place_(std::move(place)) {}
    void attach(const SessionBinding& session);
    void detachReaders();

    GameViewPlace place_;
    std::optional<SessionBinding> bound_;  // kept alive while bound
    std::shared_ptr<GameScene> presented_;
    InputMonitors::Token touchMonitor_ = 0;  // feeds fingers to the bound scene's controls
};

}  // namespace qv::ui
