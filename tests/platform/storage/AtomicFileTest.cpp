#include <gtest/gtest.h>

#include <string>

#include "platform/storage/AtomicFile.h"
#include "platform/storage/ChildProcess.h"
#include "platform/storage/TempFolder.h"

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
