#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/storage/AtomicFile.h"
#include "platform/storage/ChildProcess.h"
#include "platform/storage/SpecialFiles.h"
#include "platform/storage/TempFolder.h"
#include "platform/storage/XdgPaths.h"

namespace qv {
namespace {

using testing::folderNames;
using testing::readText;
using testing::TempFolder;

TEST(AtomicFile, WritesANewFileAndReplacesAnOldOneLeavingNothingElse) {
    TempFolder dir;
    auto file = dir / "history.json";
    ASSERT_TRUE(writeFileAtomically(file, "first"));
    EXPECT_EQ(readText(file), "first");
    ASSERT_TRUE(writeFileAtomically(file, "second, longer"));
    EXPECT_EQ(readText(file), "second, longer");
    ASSERT_TRUE(writeFileAtomically(file, ""));
    EXPECT_EQ(readText(file), "");
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"history.json"});
}

TEST(AtomicFile, AMissingFolderFailsWithAReason) {
    TempFolder dir;
    std::string error;
    EXPECT_FALSE(writeFileAtomically(dir / "absent" / "history.json", "x", &error));
    EXPECT_NE(error.find("absent"), std::string::npos) << error;
}

TEST(AtomicFile, OnlyARegularFileIsReplaced) {
    TempFolder dir;
    ASSERT_TRUE(ensureFolder(dir / "sub"));
    std::vector<std::filesystem::path> targets = {dir / "sub"};
    // A private copy of /dev/full: renaming over it would remove the device itself.
    if (testing::makeFullDevice(dir / "full")) targets.push_back(dir / "full");
    ASSERT_TRUE(testing::makeFifo(dir / "fifo"));
    targets.push_back(dir / "fifo");
    for (const std::filesystem::path& target : targets) {
        for (Links links : {Links::replace, Links::writeThrough}) {
            std::string error;
            EXPECT_FALSE(writeFileAtomically(target, "x", &error, links)) << target;
            EXPECT_NE(error.find(target.string()), std::string::npos) << error;
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "sub"));
    if (targets.size() == 3) EXPECT_TRUE(testing::isCharDevice(dir / "full"));
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo"));
    EXPECT_EQ(folderNames(dir.path()).size(), targets.size()) << "no temporary file is left";
}

// A player keeps settings.json in a dotfiles folder, linked from the game's folder: a save
// replaces the file the link points to, in that file's own folder, and the link stays. By
// default (any other file the game writes) a link at the name is replaced by the new file
// and what it pointed to is left alone, so a planted link cannot redirect a write.
TEST(AtomicFile, ALinkIsWrittenThroughOnlyWhenAsked) {
    TempFolder dir;
    ASSERT_TRUE(ensureFolder(dir / "dotfiles"));
    ASSERT_TRUE(ensureFolder(dir / "config"));
    testing::writeText(dir / "dotfiles" / "settings.json", "old");
    std::filesystem::create_symlink("../dotfiles/settings.json", dir / "config" / "settings.json");
    std::filesystem::create_symlink(dir / "config" / "settings.json", dir / "config" / "again.json");

    for (const char* link : {"settings.json", "again.json"}) {
        ASSERT_TRUE(writeFileAtomically(dir / "config" / link, link, nullptr, Links::writeThrough));
        EXPECT_TRUE(std::filesystem::is_symlink(dir / "config" / link));
        EXPECT_EQ(readText(dir / "dotfiles" / "settings.json"), link);
    }
    EXPECT_EQ(folderNames(dir / "dotfiles"), std::vector<std::string>{"settings.json"});
    EXPECT_EQ(folderNames(dir / "config"), (std::vector<std::string>{"again.json", "settings.json"}));

    ASSERT_TRUE(writeFileAtomically(dir / "config" / "settings.json", "plain"));
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "config" / "settings.json"));
    EXPECT_EQ(readText(dir / "config" / "settings.json"), "plain");
    EXPECT_EQ(readText(dir / "dotfiles" / "settings.json"), "again.json");

    // A link to a missing file creates that file; a loop of links is refused.
    std::filesystem::create_symlink("../dotfiles/new.json", dir / "config" / "new.json");
    ASSERT_TRUE(writeFileAtomically(dir / "config" / "new.json", "new", nullptr, Links::writeThrough));
    EXPECT_EQ(readText(dir / "dotfiles" / "new.json"), "new");
    std::filesystem::create_symlink("loop.json", dir / "config" / "loop.json");
    std::string error;
    EXPECT_FALSE(writeFileAtomically(dir / "config" / "loop.json", "x", &error, Links::writeThrough));
    EXPECT_NE(error.find("loop.json"), std::string::npos) << error;
}

// A player made the file private (0600), or it belongs to another user of the machine: the
// new file keeps its permission bits, and its owner where the process may give it away.
TEST(AtomicFile, AReplacedFileKeepsItsPermissionsAndOwner) {
    TempFolder dir;
    auto file = dir / "settings.json";
    ASSERT_TRUE(writeFileAtomically(file, "old"));
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    const bool root = ::geteuid() == 0;
    if (root) ASSERT_EQ(::chown(file.c_str(), testing::kNobody, testing::kNobody), 0);
    ASSERT_TRUE(writeFileAtomically(file, "new"));
    struct stat now {};
    ASSERT_EQ(::stat(file.c_str(), &now), 0);
    EXPECT_EQ(now.st_mode & 07777, 0600u);
    if (root) EXPECT_EQ(now.st_uid, testing::kNobody);
    EXPECT_EQ(readText(file), "new");

    ASSERT_TRUE(writeFileAtomically(dir / "fresh.json", "x"));
    ASSERT_EQ(::stat((dir / "fresh.json").c_str(), &now), 0);
    EXPECT_EQ(now.st_mode & 07777, 0644u) << "a new file is readable by all";
}

// The folder may be written but not read (so not flushed): the new file is in place and whole,
// so the write counts as done, and the reason it may not survive a power cut is given.
TEST(AtomicFile, AFileWrittenInAFolderThatCannotBeFlushedCountsAsWritten) {
    TempFolder dir;
    ::chmod(dir.path().c_str(), 0755);
    ASSERT_TRUE(ensureFolder(dir / "data"));
    ASSERT_EQ(::chown((dir / "data").c_str(), testing::unprivilegedOwner(), static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::chmod((dir / "data").c_str(), 0300), 0);
    const int status = testing::runInChild([&] {
        if (!testing::dropPrivileges()) return 2;
        std::string error;
        if (replaceFileAtomically(dir / "data" / "history.json", "[1]", &error) != Replaced::notDurable) return 3;
        if (error.find("flush") == std::string::npos) return 4;
        return writeFileAtomically(dir / "data" / "history.json", "[2]") ? 0 : 5;
    });
    ::chmod((dir / "data").c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readText(dir / "data" / "history.json"), "[2]");
}

// A full disk (the write fails part-way) and a crash in mid-write (the process dies while
// the new bytes go out): either way the old file is whole. A failed write leaves no
// temporary file behind; a crash may.
TEST(AtomicFile, AFailedOrCrashedWriteLeavesTheOldFileWhole) {
    for (bool killed : {false, true}) {
        TempFolder dir;
        auto file = dir / "history.json";
        std::string old(10'000, 'a');
        ASSERT_TRUE(writeFileAtomically(file, old));

        int status = testing::runInChild([&] {
            testing::limitFileSize(4096, killed);
            return writeFileAtomically(file, std::string(100'000, 'b')) ? 1 : 0;
        });
        if (killed) {
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have failed";
            EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"history.json"});
        }
        EXPECT_EQ(readText(file), old) << (killed ? "crash" : "full disk");
    }
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST(NewFile, NumberedNames) {
    const struct {
        int n;
        const char* name;
    } cases[] = {{1, "Quorvale.png"}, {2, "Quorvale 2.png"}, {3, "Quorvale 3.png"}, {12, "Quorvale 12.png"}};
    for (const auto& c : cases) EXPECT_EQ(numberedFileName("Quorvale", "png", c.n), c.name);
    EXPECT_EQ(numberedFileName("notes", "", 2), "notes 2");
}

TEST(NewFile, NeverReplacesAFileAndTakesTheNextFreeName) {
    testing::TempFolder dir;
    testing::writeText(dir / "Quorvale.png", "mine");
    testing::writeText(dir / "Quorvale 3.png", "also mine");
    const struct {
        const char* bytes;
        const char* name;
    } saves[] = {{"card a", "Quorvale 2.png"}, {"card b", "Quorvale 4.png"}, {"card c", "Quorvale 5.png"}};
    for (const auto& s : saves) {
        std::string error;
        const auto path = writeNewFile(dir.path(), "Quorvale", "png", s.bytes, &error);
        ASSERT_TRUE(path.has_value()) << error;
        EXPECT_EQ(path->filename(), s.name);
        EXPECT_EQ(testing::readText(*path), s.bytes);
        EXPECT_EQ(std::filesystem::status(*path).permissions() & std::filesystem::perms::others_read,
                  std::filesystem::perms::others_read);
    }
    EXPECT_EQ(testing::readText(dir / "Quorvale.png"), "mine");
    EXPECT_EQ(testing::readText(dir / "Quorvale 3.png"), "also mine");
    EXPECT_EQ(testing::folderNames(dir.path()),
              (std::vector<std::string>{"Quorvale 2.png", "Quorvale 3.png", "Quorvale 4.png", "Quorvale 5.png",
                                        "Quorvale.png"}));
}

TEST(NewFile, AFolderThatCannotBeWrittenFailsWithAReasonAndLeavesNothing) {
    testing::TempFolder dir;
    testing::writeText(dir / "file", "not a folder");
    // A name under a regular file can never be a folder (whoever runs the test, root too).
    const std::filesystem::path cases[] = {dir / "absent", dir / "file" / "sub"};
    for (const auto& folder : cases) {
        std::string error;
        EXPECT_EQ(writeNewFile(folder, "Quorvale", "png", "card", &error), std::nullopt) << folder;
        EXPECT_NE(error.find(folder.string()), std::string::npos) << error;
    }
    EXPECT_EQ(testing::readText(dir / "file"), "not a folder");
    EXPECT_EQ(testing::folderNames(dir.path()), std::vector<std::string>{"file"});
    if (::geteuid() != 0) {  // permissions do not stop root
        ASSERT_TRUE(ensureFolder(dir / "locked"));
        std::filesystem::permissions(dir / "locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_EQ(writeNewFile(dir / "locked", "Quorvale", "png", "card"), std::nullopt);
        std::filesystem::permissions(dir / "locked", std::filesystem::perms::owner_all);
        EXPECT_TRUE(testing::folderNames(dir / "locked").empty());
    }
}

}  // namespace
}  // namespace qv
