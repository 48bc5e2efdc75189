#include "app/AppPaths.h"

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

}  // namespace qv::AppPaths
