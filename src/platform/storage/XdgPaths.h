#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace qv {

// Reads one environment variable: none when it is not set (an empty value is a value).
using EnvironmentReader = std::function<std::optional<std::string>(const char* name)>;

// The process's own environment.
std::optional<std::string> processEnvironment(const char* name);

// The base folders of the XDG rules: $XDG_CONFIG_HOME and $XDG_DATA_HOME when they hold an
// absolute path, else $HOME/.config and $HOME/.local/share. A relative or empty value counts
// as unset; none when there is no absolute $HOME either.
std::optional<std::filesystem::path> configHome(const EnvironmentReader& env = processEnvironment);
std::optional<std::filesystem::path> dataHome(const EnvironmentReader& env = processEnvironment);

// Creates `folder` and any missing parents (new ones private to the user, as the XDG rules
// ask). True when the folder exists afterwards.
bool ensureFolder(const std::filesystem::path& folder);

}  // namespace qv
