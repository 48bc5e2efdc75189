#pragma once

#include "Args.h"
#include "scene/SceneOptions.h"
#include "world/RunConfig.h"

namespace lab {

// The run of --seed N or --daily YYYY-MM-DD (exactly one) and --class (default knight).
qv::RunConfig sceneRunConfig(const Args& a);
// The scene options a run session gives a normal run with the default settings.
qv::SceneOptions normalRunOptions(qv::PlayerClass playerClass);

}  // namespace lab
