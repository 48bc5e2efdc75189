#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/storage/XdgPaths.h"

namespace qv {

// The user's named folders as the desktop's user-dirs.dirs file lists them, one
// `XDG_<NAME>_DIR="$HOME/Folder"` line each.
namespace UserDirs {

// The folder `key` (say "XDG_PICTURES_DIR") names in the text of a user-dirs.dirs file.
// Values are double-quoted (with backslash escapes), single-quoted or bare; "$HOME" or
// "${HOME}" at their start stands for `home`. None when the key is missing, its value is
// neither absolute nor under $HOME, or it names the home folder itself (which is how the
// file switches a folder off). The last line for a key wins, as when a shell reads the file.
std::optional<std::filesystem::path> folderIn(std::string_view fileText, std::string_view key,
                                              const std::filesystem::path& home);

// A user-dirs.dirs holds a dozen short lines; a file larger than this is not one.
inline constexpr std::size_t kMaxFileBytes = 64 * 1024;

// Where the user keeps pictures: an absolute XDG_PICTURES_DIR in the environment, else
// XDG_PICTURES_DIR of $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs by default),
// else ~/Pictures when that folder exists. None when none applies (without an absolute $HOME
// only the environment's value can). The file is read as any input file is (InputFile): only
// a regular one, up to kMaxFileBytes, never waiting for a writer. It touches the disk: call
// it off the main thread.
std::optional<std::filesystem::path> picturesFolder(const EnvironmentReader& env = processEnvironment);

}  // namespace UserDirs
}  // namespace qv
