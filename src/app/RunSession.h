#pragma once

#include <memory>
#include <optional>

#include "scene/GameScene.h"
#include "scene/SceneOptions.h"
#include "scene/SceneServices.h"
#include "scene/input/InputRouter.h"
#include "world/Autopilot.h"
#include "world/RunConfig.h"
#include "world/Uuid.h"

namespace qv {

// The one run in progress: its configuration, its scene (which owns the world) and its
// input sources. Nothing is presented here; the game view or the smoke run does that.
class RunSession {
public:
    RunSession(RunConfig config, SceneOptions sceneOptions, std::optional<Autopilot> autopilot,
               SceneServices sceneServices = {});

    const Uuid id;  // new for every session: a new run always gets a fresh game view
    const RunConfig config;
    std::shared_ptr<InputRouter> input;
    std::shared_ptr<GameScene> scene;

    GameWorld& world() { return scene->world; }
    const GameWorld& world() const { return scene->world; }
};

}  // namespace qv
