/*
 * Tests how UserDirs finds the pictures folder. The first test hands text straight to folderIn.
 * The others go through picturesFolder with an EnvironmentReader, which shows the order of
 * sources: an absolute XDG_PICTURES_DIR in the environment, then user-dirs.dirs in the config
 * folder, then an existing Pictures folder under home, else nothing. The files are written inside
 * a TempFolder whose environment points home and the XDG folders into it, so the machine's own
 * settings play no part.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <sys/wait.h>

#include "platform/storage/ChildProcess.h"
#include "platform/storage/SpecialFiles.h"
#include "platform/storage/TempFolder.h"
#include "platform/storage/UserDirs.h"

namespace qv {
namespace {

using testing::TempFolder;
using testing::writeText;

// Expected folders follow from the text and the home path alone; nothing is created on disk. For
// example, "$HOME/./Pictures/../Photos" becomes /home/ada/./Pictures/../Photos and folds to
// /home/ada/Photos. A case with nullopt is a text that names no usable folder.
TEST(UserDirs, PicturesLineOfAUserDirsFile) {
    const std::filesystem::path home = "/home/ada";
    const struct {
        const char* what;
        const char* text;
        std::optional<std::string> folder;
    } cases[] = {
        {"as written by the desktop", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Pictures\"\n",
         "/home/ada/Pictures"},
        {"translated name with a space", "XDG_PICTURES_DIR=\"$HOME/Mes images\"", "/home/ada/Mes images"},
        {"braced variable", "XDG_PICTURES_DIR=\"${HOME}/Bilder\"", "/home/ada/Bilder"},
        {"absolute path", "XDG_PICTURES_DIR=\"/srv/photos\"", "/srv/photos"},
        {"single quotes keep $HOME literal", "XDG_PICTURES_DIR='$HOME/Pictures'", std::nullopt},
        {"single-quoted absolute", "XDG_PICTURES_DIR='/srv/photos'", "/srv/photos"},
        {"bare value", "XDG_PICTURES_DIR=$HOME/Pics", "/home/ada/Pics"},
        {"escaped quote and dollar", R"(XDG_PICTURES_DIR="$HOME/say \"hi\" \$5")", "/home/ada/say \"hi\" $5"},
        {"escaped $HOME is no variable", R"(XDG_PICTURES_DIR="\$HOME/Pictures")", std::nullopt},
        {"another variable", "XDG_PICTURES_DIR=\"$HOMEDIR/Pictures\"", std::nullopt},
        {"relative path", "XDG_PICTURES_DIR=\"Pictures\"", std::nullopt},
        {"home itself switches it off", "XDG_PICTURES_DIR=\"$HOME/\"", std::nullopt},
        {"home without slash too", "XDG_PICTURES_DIR=\"$HOME\"", std::nullopt},
        {"comment", "# XDG_PICTURES_DIR=\"$HOME/Old\"\n", std::nullopt},
        {"spaces and tabs around", "  XDG_PICTURES_DIR = \"$HOME/Pictures\"\t\n", "/home/ada/Pictures"},
        {"the last line wins", "XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"", "/home/ada/B"},
        {"unclosed quote", "XDG_PICTURES_DIR=\"$HOME/Pictures", std::nullopt},
        {"other key only", "XDG_PICTURES_DIRS=\"$HOME/Pictures\"", std::nullopt},
        {"dot segments folded", "XDG_PICTURES_DIR=\"$HOME/./Pictures/../Photos\"", "/home/ada/Photos"},
        {"empty file", "", std::nullopt},
        {"trailing slash", "XDG_PICTURES_DIR=\"$HOME/Pictures/\"", "/home/ada/Pictures"},
        {"absolute with trailing slash", "XDG_PICTURES_DIR=\"/srv/photos/\"", "/srv/photos"},
        {"the home folder written out", "XDG_PICTURES_DIR=\"/home/ada/\"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto folder = UserDirs::folderIn(c.text, "XDG_PICTURES_DIR", home);
        if (c.folder) {
            ASSERT_TRUE(folder.has_value()) << c.what;
            // Compared as strings because path equality goes element by element and would let a
            // doubled slash pass.
            EXPECT_EQ(folder->string(), *c.folder) << c.what;
        } else {
            EXPECT_EQ(folder, std::nullopt) << c.what << ": " << folder.value_or("").string();
        }
    }
}

// The steps build on one another in a single folder, so their order matters: each changes the disk
// and asks again.
TEST(UserDirs, PicturesFolderFallsBackToPicturesUnderHome) {
    TempFolder dir;
    const EnvironmentReader env = dir.environment();
    const std::filesystem::path home = dir / "home";
    // Nothing yet: no file, no ~/Pictures.
    EXPECT_EQ(UserDirs::picturesFolder(env), std::nullopt);
    std::filesystem::create_directories(home / "Pictures");
    EXPECT_EQ(UserDirs::picturesFolder(env), home / "Pictures");
    // The file in $XDG_CONFIG_HOME wins, also over an existing ~/Pictures.
    writeText(dir / "config" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    // Bilder was never created: a folder named by the file need not exist, whereas the fallback to
    // Pictures counts only once that folder is there.
    EXPECT_EQ(UserDirs::picturesFolder(env), home / "Bilder");
    // A file that switches the folder off leaves ~/Pictures.
    writeText(dir / "config" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/\"\n");
    EXPECT_EQ(UserDirs::picturesFolder(env), home / "Pictures");
    // Without XDG_CONFIG_HOME the file is ~/.config/user-dirs.dirs.
    const EnvironmentReader homeOnly = [home](const char* name) -> std::optional<std::string> {
        if (std::string(name) == "HOME") return home.string();
        return std::nullopt;
    };
    // The earlier file under config still exists and still switches the folder off. Were it read
    // here, the answer would be home/Pictures, so /srv/photos proves that the file under .config
    // was used.
    writeText(home / ".config" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/photos\"\n");
    EXPECT_EQ(UserDirs::picturesFolder(homeOnly), std::filesystem::path("/srv/photos"));
    // No absolute home: nothing.
    EXPECT_EQ(UserDirs::picturesFolder([](const char*) { return std::optional<std::string>("relative"); }), std::nullopt);
}

// The file is read as every input file is: a FIFO there used to freeze the game until a
// signal, a file of hundreds of megabytes was read whole. Neither is a list of folders: the
// folder falls back to ~/Pictures, at once.
TEST(UserDirs, OnlyASmallRegularFileIsReadForThePicturesFolder) {
    // The first case fills the file to exactly kMaxFileBytes: the '#' padding is the bound less
    // this line and one newline, which are then added back. The bound itself is therefore still
    // accepted, and a reader that stopped early would miss the line at the end.
    const std::string line = "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        // Name below home: Bilder means the file was read, Pictures that it was refused and the
        // fallback taken.
        const char* folder;
    } cases[] = {
        {"a list of folders with comments up to the bound",
         [&](const auto& p) { writeText(p, std::string(UserDirs::kMaxFileBytes - line.size() - 1, '#') + "\n" + line); },
         "Bilder"},
        {"a folder", [](const auto& p) { std::filesystem::create_directories(p); }, "Pictures"},
        {"300 MB, the line first",
         [&](const auto& p) {
             // With the line first, reading only the beginning would yield Bilder. Expecting
             // Pictures shows that an oversized file is refused whole, not cut short.
             writeText(p, line);
             std::filesystem::resize_file(p, std::uintmax_t{300} << 20);  // sparse: costs no disk
         },
         "Pictures"},
        {"a FIFO with no writer", [](const auto& p) { ASSERT_TRUE(testing::makeFifo(p)); }, "Pictures"},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        // Without this folder the fallback would have nothing to return.
        std::filesystem::create_directories(dir / "home" / "Pictures");
        std::filesystem::create_directories(dir / "config");
        c.make(dir / "config" / "user-dirs.dirs");
        const EnvironmentReader env = dir.environment();
        const std::filesystem::path expected = dir / "home" / c.folder;
        // In a child that a hang cannot keep: reading the FIFO used to wait for ever.
        const int status = testing::runInChild([&] {
            // Set before the call it guards, since a blocked read would never return to set it.
            testing::failAfter(20);
            // The verdict travels as the exit status, because a failed expectation in the child
            // would not be recorded in the parent's test.
            return UserDirs::picturesFolder(env) == expected ? 0 : 1;
        });
        // WEXITSTATUS has a meaning only after a normal exit, so this check must come first.
        ASSERT_TRUE(WIFEXITED(status)) << c.what << ": killed by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.what << ": not " << expected;
    }
}

TEST(UserDirs, AnAbsolutePicturesFolderInTheEnvironmentComesFirst) {
    TempFolder dir;
    const std::filesystem::path home = dir / "home";
    std::filesystem::create_directories(home / "Pictures");
    writeText(dir / "config" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    const struct {
        const char* what;
        // nullopt leaves the variable unset and "" sets it to nothing; both must lead on to the
        // file.
        std::optional<std::string> exported;
        bool withHome;
        std::optional<std::filesystem::path> folder;
    } cases[] = {
        {"absolute", "/srv/photos", true, "/srv/photos"},
        {"with a trailing slash and dot segments", "/srv/./photos/", true, "/srv/photos"},
        {"without any home", "/srv/photos", false, "/srv/photos"},
        {"relative: the file's", "Photos", true, home / "Bilder"},
        {"empty: the file's", "", true, home / "Bilder"},
        {"the home folder: the file's", home.string() + "/", true, home / "Bilder"},
        {"not set: the file's", std::nullopt, true, home / "Bilder"},
        {"relative and no home", "Photos", false, std::nullopt},
    };
    for (const auto& c : cases) {
        const EnvironmentReader base = dir.environment();
        const EnvironmentReader env = [&](const char* name) -> std::optional<std::string> {
            if (std::string(name) == "XDG_PICTURES_DIR") return c.exported;
            // Hides only HOME; XDG_CONFIG_HOME still comes from base. The file can be located, but
            // its $HOME has nothing to stand for, so a relative export without a home ends in no
            // folder.
            if (std::string(name) == "HOME" && !c.withHome) return std::nullopt;
            return base(name);
        };
        EXPECT_EQ(UserDirs::picturesFolder(env), c.folder) << c.what;
    }
}

}  // namespace
}  // namespace qv
