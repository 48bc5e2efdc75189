#pragma once

#include <filesystem>
#include <optional>

#include "platform/storage/XdgPaths.h"

namespace qv {

// Where the game keeps its files on a Linux desktop: settings with the user's configuration,
// the run history and smoke-run reports with the user's data. None when the user has no
// usable home, in which case the stores work in memory.
namespace AppPaths {

// $XDG_CONFIG_HOME/Quorvale/settings.json
std::optional<std::filesystem::path> settingsFile(const EnvironmentReader& env = processEnvironment);
// $XDG_DATA_HOME/Quorvale/history.json
std::optional<std::filesystem::path> historyFile(const EnvironmentReader& env = processEnvironment);
// $XDG_DATA_HOME/Quorvale/Smoke
std::optional<std::filesystem::path> smokeFolder(const EnvironmentReader& env = processEnvironment);
// Where a shared card is saved: the user's pictures folder (XDG_PICTURES_DIR of
// user-dirs.dirs, else ~/Pictures when it exists), else $XDG_DATA_HOME/Quorvale.
std::optional<std::filesystem::path> picturesFolder(const EnvironmentReader& env = processEnvironment);

}  // namespace AppPaths
}  // namespace qv
