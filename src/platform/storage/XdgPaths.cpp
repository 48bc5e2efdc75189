/*
 * Works out the user's config and data folders from an environment reader, and creates folders on
 * request. configHome and dataHome share baseFolder, which prefers the named variable and falls
 * back to a path under HOME; they only compute a path, while ensureFolder does the disk work.
 */
#include "platform/storage/XdgPaths.h"

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>

namespace qv {
namespace {

std::optional<std::filesystem::path> absoluteValue(const EnvironmentReader& env, const char* name) {
    auto value = env(name);
    if (!value || value->empty()) return std::nullopt;
    std::filesystem::path path(*value);
    // A relative value counts as unset, since it would change meaning with the working directory.
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

std::optional<std::filesystem::path> baseFolder(const EnvironmentReader& env, const char* variable,
                                                const std::filesystem::path& underHome) {
    if (auto path = absoluteValue(env, variable)) return path;
    if (auto home = absoluteValue(env, "HOME")) return *home / underHome;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> processEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

std::optional<std::filesystem::path> configHome(const EnvironmentReader& env) {
    return baseFolder(env, "XDG_CONFIG_HOME", ".config");
}

std::optional<std::filesystem::path> dataHome(const EnvironmentReader& env) {
    return baseFolder(env, "XDG_DATA_HOME", std::filesystem::path(".local") / "share");
}

bool ensureFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    // Parents come first: for /a/b/c, /a and then /a/b. The recursion ends at an existing folder,
    // at the root or at a name without a parent.
    if (folder.has_parent_path() && folder.parent_path() != folder && !ensureFolder(folder.parent_path())) return false;
    // EEXIST can mean another process just made the folder or a file has the name; is_directory
    // tells which.
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) return std::filesystem::is_directory(folder, ec);
    return false;
}

}  // namespace qv
