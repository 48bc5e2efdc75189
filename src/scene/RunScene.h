#pragma once

#include <cstdint>
#include <memory>

#include "scene/GameScene.h"
#include "world/RunConfig.h"

namespace qv {

// The scene of a new run of the configuration, its world built as a run session builds it,
// with the autopilot (normal style) as its input.
std::shared_ptr<GameScene> makeAutopilotScene(const RunConfig& config, SceneOptions options);

// Drives a scene without a view, as the smoke run does: frames of 1/60 s (particles
// included) until the world has run `steps` steps or `maxFrames` frames have passed. The
// scene is set up first; returns the frames run.
std::int64_t runFramesUntilStep(GameScene& scene, std::int64_t steps, std::int64_t maxFrames);

}  // namespace qv
