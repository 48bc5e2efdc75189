/*
 * Builds each path by joining a base folder, looked up through the given environment reader, with
 * the game's folder and a file name. A missing base passes through as none, so callers never
 * receive a relative path.
 */
#include "app/AppPaths.h"

#include "platform/storage/UserDirs.h"

namespace qv::AppPaths {
namespace {

constexpr const char* kFolder = "Quorvale";

std::optional<std::filesystem::path> under(const std::optional<std::filesystem::path>& base, const char* name) {
    if (!base) return std::nullopt;
    return *base / kFolder / name;
}

}  // namespace

std::optional<std::filesystem::path> settingsFile(const EnvironmentReader& env) {
    return under(configHome(env), "settings.json");
}

std::optional<std::filesystem::path> historyFile(const EnvironmentReader& env) {
    return under(dataHome(env), "history.json");
}

std::optional<std::filesystem::path> smokeFolder(const EnvironmentReader& env) { return under(dataHome(env), "Smoke"); }

std::optional<std::filesystem::path> picturesFolder(const EnvironmentReader& env) {
    // The pictures folder is used as it is; only the fallback adds the game's own folder.
    if (auto pictures = UserDirs::picturesFolder(env)) return pictures;
    if (auto data = dataHome(env)) return *data / kFolder;
    return std::nullopt;
}

}  // namespace qv::AppPaths
