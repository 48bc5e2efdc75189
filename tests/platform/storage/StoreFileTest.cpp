#include <gtest/gtest.h>

#include <chrono>

#include "platform/storage/StoreFile.h"
#include "platform/storage/TempFolder.h"

namespace qv {
namespace {

using namespace std::chrono_literals;
using testing::folderNames;
using testing::readText;
using testing::TempFolder;
using testing::writeText;

// 2026-12-16 15:28:44 UTC.
std::chrono::system_clock::time_point fixedTime() { return std::chrono::system_clock::time_point(1797434924s); }

TEST(StoreFile, TimestampsAreUtcAndSafeInFileNames) {
    EXPECT_EQ(fileNameTimestamp(fixedTime()), "20261216T152844Z");
    EXPECT_EQ(fileNameTimestamp(std::chrono::system_clock::time_point{}), "19700101T000000Z");
}

TEST(StoreFile, ReadsWhatIsThereAndTellsAMissingFileFromADamagedOne) {
    TempFolder dir;
    StoreFile missing(dir / "none.json");
    EXPECT_EQ(missing.read().status, StoreFile::ReadStatus::missing);
    EXPECT_FALSE(missing.isDamaged());

    writeText(dir / "ok.json", "[1,2]");
    StoreFile ok(dir / "ok.json");
    auto read = ok.read();
    EXPECT_EQ(read.status, StoreFile::ReadStatus::ok);
    EXPECT_EQ(read.bytes, "[1,2]");

    // Something at the name that cannot be read as a file.
    std::filesystem::create_directories(dir / "folder.json");
    StoreFile folder(dir / "folder.json");
    EXPECT_EQ(folder.read().status, StoreFile::ReadStatus::damaged);
    EXPECT_TRUE(folder.isDamaged());
}

TEST(StoreFile, CreatesItsFolderOnWriting) {
    TempFolder dir;
    StoreFile file(dir / "a" / "b" / "settings.json");
    ASSERT_TRUE(file.write("{}"));
    EXPECT_EQ(readText(dir / "a" / "b" / "settings.json"), "{}");
}

TEST(StoreFile, ADamagedFileIsMovedAsideBeforeTheFirstWriteAndSaidSo) {
    TempFolder dir;
    auto path = dir / "history.json";
    writeText(path, "[{\"broken\"");
    StoreFile file(path, fixedTime);
    ASSERT_EQ(file.read().status, StoreFile::ReadStatus::ok);
    file.markDamaged();

    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(file.write("[]"));
    std::string said = ::testing::internal::GetCapturedStderr();

    auto aside = dir / "history.json.damaged-20261216T152844Z";
    EXPECT_EQ(readText(aside), "[{\"broken\"");
    EXPECT_EQ(readText(path), "[]");
    ASSERT_TRUE(file.movedAsideTo());
    EXPECT_EQ(*file.movedAsideTo(), aside);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(aside.string()), std::string::npos) << said;

    // Moved once: later writes just replace the new file.
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(file.write("[1]"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(folderNames(dir.path()),
              (std::vector<std::string>{"history.json", "history.json.damaged-20261216T152844Z"}));
}

TEST(StoreFile, AnEarlierDamagedCopyIsNeverReplaced) {
    TempFolder dir;
    auto path = dir / "settings.json";
    for (const char* text : {"first damage", "second damage", "third damage"}) {
        writeText(path, text);
        StoreFile file(path, fixedTime);  // the same second every time
        file.read();
        file.markDamaged();
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(file.write("{}"));
        ::testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(readText(dir / "settings.json.damaged-20261216T152844Z"), "first damage");
    EXPECT_EQ(readText(dir / "settings.json.damaged-20261216T152844Z-2"), "second damage");
    EXPECT_EQ(readText(dir / "settings.json.damaged-20261216T152844Z-3"), "third damage");
    EXPECT_EQ(readText(path), "{}");
}

TEST(StoreFile, ADamagedFileThatCannotBeMovedIsNotOverwritten) {
    TempFolder dir;
    auto path = dir / "history.json";
    writeText(path, "garbage");
    StoreFile file(path, fixedTime);
    file.read();
    file.markDamaged();
    // Every name it could take is already in use.
    std::filesystem::create_directories(dir / "history.json.damaged-20261216T152844Z");
    for (int n = 2; n <= StoreFile::kMaxAsideCopies; ++n) {
        std::filesystem::create_directories(dir / ("history.json.damaged-20261216T152844Z-" + std::to_string(n)));
    }
    std::string error;
    EXPECT_FALSE(file.write("[]", &error));
    EXPECT_EQ(readText(path), "garbage");
    EXPECT_TRUE(file.isDamaged());
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace qv
