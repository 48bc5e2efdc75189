/*
 * Checks how the config and data folders follow from the environment, and how ensureFolder creates
 * a folder. Each table row becomes a reader through envOf and is put to configHome and dataHome
 * separately, since one may have an answer where the other has none.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/storage/TempFolder.h"
#include "platform/storage/XdgPaths.h"

namespace qv {
namespace {

// The reader keeps its own copy of the map, so it stays valid after the argument is gone.
EnvironmentReader envOf(std::map<std::string, std::string> vars) {
    return [vars](const char* name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

struct XdgCase {
    const char* what;
    std::map<std::string, std::string> env;
    // nullopt is expected where neither the XDG variable nor HOME holds an absolute path.
    std::optional<std::string> config;
    std::optional<std::string> data;
};

TEST(XdgPaths, FollowTheXdgRules) {
    const XdgCase cases[] = {
        {"home only", {{"HOME", "/home/ada"}}, "/home/ada/.config", "/home/ada/.local/share"},
        {"both set", {{"HOME", "/home/ada"}, {"XDG_CONFIG_HOME", "/cfg"}, {"XDG_DATA_HOME", "/dat"}}, "/cfg", "/dat"},
        {"relative values ignored",
         {{"HOME", "/home/ada"}, {"XDG_CONFIG_HOME", "cfg"}, {"XDG_DATA_HOME", "./dat"}},
         "/home/ada/.config",
         "/home/ada/.local/share"},
        {"empty values ignored",
         {{"HOME", "/home/ada"}, {"XDG_CONFIG_HOME", ""}, {"XDG_DATA_HOME", ""}},
         "/home/ada/.config",
         "/home/ada/.local/share"},
        {"xdg without home", {{"XDG_CONFIG_HOME", "/cfg"}}, "/cfg", std::nullopt},
        {"no home", {}, std::nullopt, std::nullopt},
        {"relative home", {{"HOME", "home/ada"}}, std::nullopt, std::nullopt},
        {"empty home", {{"HOME", ""}}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        auto env = envOf(c.env);
        auto config = configHome(env);
        auto data = dataHome(env);
        EXPECT_EQ(config ? std::optional(config->string()) : std::nullopt, c.config) << c.what;
        EXPECT_EQ(data ? std::optional(data->string()) : std::nullopt, c.data) << c.what;
    }
}

TEST(XdgPaths, EnsureFolderMakesPrivateFoldersWithTheirParents) {
    testing::TempFolder dir;
    auto folder = dir / "data" / "Quorvale";
    EXPECT_TRUE(ensureFolder(folder));
    EXPECT_TRUE(ensureFolder(folder));  // already there
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    auto perms = std::filesystem::status(folder).permissions();
    // The mask drops special bits such as set-group-ID, leaving the nine access bits: the owner
    // has all three, group and others none.
    EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
    testing::writeText(dir / "file", "x");
    // A regular file stands where a parent folder is needed, so creation cannot succeed; the
    // failure must come back as false, not as an exception.
    EXPECT_FALSE(ensureFolder(dir / "file" / "below"));
}

}  // namespace
}  // namespace qv
