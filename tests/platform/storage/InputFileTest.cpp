/*
 * Checks InputFile::read() on real files in a temporary folder: regular files and links to them
 * give their bytes, and everything else gives a failure kind and a message. Reads that could block
 * run in a forked child under an alarm, so the parent learns their outcome from the wait status
 * alone. Size caps are tested on both sides of the limit.
 */
#include <gtest/gtest.h>

#include "platform/storage/ChildProcess.h"
#include "platform/storage/InputFile.h"
#include "platform/storage/SpecialFiles.h"
#include "platform/storage/TempFolder.h"

namespace qv {
namespace {

using testing::TempFolder;
using testing::writeText;

TEST(InputFile, ReadsARegularFileAndWhatALinkPointsTo) {
    TempFolder dir;
    writeText(dir / "a.json", "[1]");
    // The relative target resolves against the link's own folder, not the working directory.
    std::filesystem::create_symlink("a.json", dir / "link.json");
    for (const char* name : {"a.json", "link.json"}) {
        const InputFile file = InputFile::read(dir / name);
        ASSERT_TRUE(file) << name << ": " << file.error;
        EXPECT_EQ(*file.bytes, "[1]");
    }
    writeText(dir / "empty.json", "");
    // An empty file is a successful read of no bytes, not a failure.
    EXPECT_EQ(InputFile::read(dir / "empty.json").bytes, "");
}

// Nothing but a regular file is read, and nothing is waited on: a FIFO with no writer, a
// device that never ends, a folder. Each fails at once, naming the file.
TEST(InputFile, RefusesWhatIsNoRegularFileWithoutWaiting) {
    TempFolder dir;
    std::filesystem::create_directories(dir / "folder");
    ASSERT_TRUE(testing::makeFifo(dir / "fifo"));
    // Making a device needs root; without it just the "zero" case is skipped.
    const bool devices = testing::makeZeroDevice(dir / "zero");
    const struct {
        const char* name;
        InputFile::Failure failure;
        const char* why;
    } cases[] = {
        {"missing", InputFile::Failure::missing, "No such file"},
        {"folder", InputFile::Failure::notRegular, "it is a folder"},
        {"fifo", InputFile::Failure::notRegular, "not a regular file"},
        {"zero", InputFile::Failure::notRegular, "not a regular file"},
    };
    for (const auto& c : cases) {
        if (std::string(c.name) == "zero" && !devices) continue;
        const int status = testing::runInChild([&] {
            // A read that hangs is killed by SIGALRM after 10 seconds, so WIFEXITED is false
            // below.
            testing::failAfter(10);
            const InputFile file = InputFile::read(dir / c.name);
            const bool named = file.error.find((dir / c.name).string()) != std::string::npos;
            const bool why = file.error.find(c.why) != std::string::npos;
            // Kind, path and reason must all match; the exit code is all that reaches the parent.
            return !file && file.failure == c.failure && named && why ? 0 : 1;
        });
        ASSERT_TRUE(WIFEXITED(status)) << c.name << " hung or crashed";
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.name;
    }
}

TEST(InputFile, AFileLargerThanTheCapIsRefused) {
    TempFolder dir;
    writeText(dir / "big", std::string(101, 'x'));
    // The cap is inclusive: with 100, a file of 100 bytes is read and one of 101 refused.
    writeText(dir / "fits", std::string(100, 'x'));
    const InputFile big = InputFile::read(dir / "big", 100);
    EXPECT_FALSE(big);
    EXPECT_EQ(big.failure, InputFile::Failure::tooLarge);
    EXPECT_NE(big.error.find("larger than 100 bytes"), std::string::npos) << big.error;
    EXPECT_TRUE(InputFile::read(dir / "fits", 100));
    // A sparse file of gigabytes costs nothing to make and is refused before it is read.
    std::filesystem::resize_file(dir / "big", std::uintmax_t{4} << 30);
    // With no cap passed, the default must refuse 4 << 30 = 4,294,967,296 bytes.
    EXPECT_EQ(InputFile::read(dir / "big").failure, InputFile::Failure::tooLarge);
}

}  // namespace
}  // namespace qv
