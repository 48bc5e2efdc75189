#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Args.h"
#include "platform/scene/SceneGeometry.h"
#include "scene/SceneOptions.h"
#include "world/RunConfig.h"

namespace lab {

// The run of --seed N or --daily YYYY-MM-DD (exactly one) and --class (default knight).
qv::RunConfig sceneRunConfig(Args& a);
// The scene options a run session gives a normal run with the default settings.
qv::SceneOptions normalRunOptions(qv::PlayerClass playerClass);
// Median, p95, p99 and worst of frame times in seconds, as milliseconds to two places.
nlohmann::ordered_json millisecondFigures(std::vector<double> seconds);
// A --size argument "WxH", each side a whole number from 1 to 8192 points.
qv::Size parseSize(const std::string& text);

}  // namespace lab
