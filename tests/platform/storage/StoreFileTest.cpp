#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/storage/ChildProcess.h"
#include "platform/storage/HeldLock.h"
#include "platform/storage/SpecialFiles.h"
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

// A FIFO at the file's name used to hang the game's start forever in open(); a device could
// feed it without end. Neither is waited on: each is damaged, moved aside at the next save.
TEST(StoreFile, AFifoOrADeviceAtTheNameIsDamagedAndNeverWaitedOn) {
    TempFolder dir;
    ASSERT_TRUE(testing::makeFifo(dir / "fifo.json"));
    std::vector<std::string> names = {"fifo.json"};
    if (testing::makeZeroDevice(dir / "zero.json")) names.push_back("zero.json");
    for (const auto& name : names) {
        const int status = testing::runInChild([&] {
            testing::failAfter(10);
            StoreFile file(dir / name, fixedTime);
            if (file.read().status != StoreFile::ReadStatus::damaged) return 1;
            ::testing::internal::CaptureStderr();
            const bool written = file.write("{}");
            ::testing::internal::GetCapturedStderr();
            return written ? 0 : 2;
        });
        ASSERT_TRUE(WIFEXITED(status)) << name << " hung or crashed";
        EXPECT_EQ(WEXITSTATUS(status), 0) << name;
        EXPECT_EQ(readText(dir / name), "{}");
        EXPECT_TRUE(std::filesystem::exists(dir / (name + ".damaged-20261216T152844Z")));
    }
}

// A save that fails says why on stderr, naming the file, once for each kind of failure: a
// game saving onto a full disk does not repeat itself at every run.
TEST(StoreFile, AFailedSaveIsSaidOncePerKind) {
    TempFolder dir;
    writeText(dir / "blocked", "a file where the folder should be");
    StoreFile file(dir / "blocked" / "history.json");
    ::testing::internal::CaptureStderr();
    std::string error;
    EXPECT_FALSE(file.write("[1]", &error));
    EXPECT_FALSE(file.write("[2]"));
    EXPECT_FALSE(file.update([](const StoreFile::ReadResult&) { return std::string("[3]"); }));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find((dir / "blocked" / "history.json").string()), std::string::npos) << said;
    EXPECT_NE(said.find(error), std::string::npos) << said;

    // Another kind of failure is said too.
    StoreFile full(dir / "full.json");
    writeText(dir / "full.json", "old");
    const int status = testing::runInChild([&] {
        testing::limitFileSize(100, /*killed=*/false);
        ::testing::internal::CaptureStderr();
        const bool written = full.write(std::string(1000, 'x'));
        const std::string line = ::testing::internal::GetCapturedStderr();
        return !written && line.find("full.json: File too large") != std::string::npos ? 0 : 1;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readText(dir / "full.json"), "old");
}

// A save reads the file as it is now, under a lock every copy of the game takes.
TEST(StoreFile, UpdateChangesTheFileAsItIsNowUnderTheLock) {
    TempFolder dir;
    auto path = dir / "history.json";
    writeText(path, "[1]");
    StoreFile file(path);
    writeText(path, "[1,2]");  // another copy saved after this one started
    bool lockedMeanwhile = false;
    ASSERT_TRUE(file.update([&](const StoreFile::ReadResult& now) -> std::optional<std::string> {
        const int status = testing::runInChild([&] {
            const int fd = ::open(file.lockPath().c_str(), O_RDWR | O_CLOEXEC);
            return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK ? 0 : 1;
        });
        lockedMeanwhile = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return "[0," + now.bytes.substr(1);
    }));
    EXPECT_TRUE(lockedMeanwhile);
    EXPECT_EQ(readText(path), "[0,1,2]");
    EXPECT_EQ(file.lockPath(), dir / ".history.json.lock");
    // Nothing to save: nothing written.
    EXPECT_FALSE(file.update([](const StoreFile::ReadResult&) { return std::nullopt; }));
    EXPECT_EQ(readText(path), "[0,1,2]");
}

// A save killed in the middle leaves its temporary file; the next start removes it, and only
// what is certainly one of its own.
TEST(StoreFile, TemporaryFilesLeftByAKilledSaveGoAtTheNextStart) {
    TempFolder dir;
    for (const char* name : {".history.json.tmp-a1B2c3", ".history.json.tmp-zzzzzz", ".history.json.tmp-toolong1",
                             ".settings.json.tmp-a1B2c3", "history.json.tmp-a1B2c3", "history.json"}) {
        writeText(dir / name, "x");
    }
    std::filesystem::create_directories(dir / ".history.json.tmp-folder");
    StoreFile file(dir / "history.json");
    EXPECT_EQ(file.removeStaleTemporaries(), 2);
    EXPECT_EQ(folderNames(dir.path()),
              (std::vector<std::string>{".history.json.tmp-folder", ".history.json.tmp-toolong1",
                                        ".settings.json.tmp-a1B2c3", "history.json", "history.json.tmp-a1B2c3"}));
}

// A linked store file: the file it points to is read and replaced, and when it is damaged it
// is moved aside beside itself; the link stays.
TEST(StoreFile, ALinkedFileIsWrittenThroughAndKeptALink) {
    TempFolder dir;
    writeText(dir / "dotfiles" / "history.json", "garbage");
    std::filesystem::create_directories(dir / "data");
    std::filesystem::create_symlink("../dotfiles/history.json", dir / "data" / "history.json");
    writeText(dir / "dotfiles" / ".history.json.tmp-a1B2c3", "left by a killed save");
    StoreFile file(dir / "data" / "history.json", fixedTime);
    EXPECT_EQ(file.removeStaleTemporaries(), 1);
    ASSERT_EQ(file.read().status, StoreFile::ReadStatus::ok);
    file.markDamaged();
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(file.write("[]"));
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "data" / "history.json"));
    EXPECT_EQ(readText(dir / "dotfiles" / "history.json"), "[]");
    EXPECT_EQ(readText(dir / "dotfiles" / "history.json.damaged-20261216T152844Z"), "garbage");
    EXPECT_EQ(folderNames(dir / "dotfiles"),
              (std::vector<std::string>{"history.json", "history.json.damaged-20261216T152844Z"}));
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// Another copy of the game holds the lock longer than any wait the save might once have given
// up after (3 s), and saves meanwhile: the save waits, says so once, and then adds its change
// to what the other copy saved.
TEST(StoreFile, TheLockIsWaitedForAsLongAsItTakesAndALongWaitIsSaid) {
    TempFolder dir;
    StoreFile file(dir / "history.json");
    file.setLockWait(nullptr, 100ms);
    testing::HeldLock other(file.lockPath());
    ASSERT_TRUE(other.held());
    ::testing::internal::CaptureStderr();
    std::thread save([&] {
        file.update([](const StoreFile::ReadResult& now) { return "ours+" + now.bytes; });
    });
    std::this_thread::sleep_for(3500ms);
    writeText(dir / "history.json", "theirs");
    other.release();
    save.join();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(readText(dir / "history.json"), "ours+theirs");
    EXPECT_NE(said.find("waiting for another copy"), std::string::npos) << said;
    EXPECT_EQ(said.find("waiting", said.find("waiting") + 1), std::string::npos) << "said once: " << said;
}

TEST(StoreFile, AWaitForTheLockStopsOnlyWhenToldToGiveUp) {
    TempFolder dir;
    writeText(dir / "history.json", "theirs");
    StoreFile file(dir / "history.json");
    std::atomic<bool> giveUp = false;
    file.setLockWait([&] { return giveUp.load(); });
    testing::HeldLock other(file.lockPath());
    ::testing::internal::CaptureStderr();
    std::string error;
    std::thread save([&] { EXPECT_FALSE(file.update([](const StoreFile::ReadResult&) { return "ours"; }, &error)); });
    std::this_thread::sleep_for(200ms);
    giveUp = true;
    save.join();
    ::testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("lock"), std::string::npos) << error;
    EXPECT_EQ(readText(dir / "history.json"), "theirs");
}

// A save in another copy is writing its temporary file (and holds it locked) when this copy
// starts: the clean-up removes only the temporary files of saves that were killed.
TEST(StoreFile, TheCleanUpLeavesATemporaryFileASaveIsWriting) {
    TempFolder dir;
    writeText(dir / ".history.json.tmp-Live01", "being written");
    writeText(dir / ".history.json.tmp-Dead01", "left by a killed save");
    testing::HeldLock writing(dir / ".history.json.tmp-Live01");
    ASSERT_TRUE(writing.held());
    StoreFile file(dir / "history.json");
    EXPECT_EQ(file.removeStaleTemporaries(), 1);
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{".history.json.tmp-Live01"});
    writing.release();
    EXPECT_EQ(file.removeStaleTemporaries(), 1);
}

// The name is a link to something that is not a regular file (settings.json -> /dev/null
// turns saving off): nothing is moved, renamed or written, on either end of the link; the
// save fails, saying why once. Something of the kind at the name itself, no link, is moved
// aside within the game's folder as a damaged file.
TEST(StoreFile, ALinkToAnythingButARegularFileIsNeverMovedNorWritten) {
    TempFolder dir;
    std::filesystem::create_directories(dir / "elsewhere");
    std::filesystem::create_directories(dir / "game");
    std::vector<std::string> kinds = {"fifo", "folder", "absent/file"};
    ASSERT_TRUE(testing::makeFifo(dir / "elsewhere" / "fifo"));
    std::filesystem::create_directories(dir / "elsewhere" / "folder");
    if (testing::makeDevice(dir / "elsewhere" / "null", 1, 3)) kinds.push_back("null");
    for (const std::string& kind : kinds) {
        SCOPED_TRACE(kind);
        const auto link = dir / "game" / "settings.json";
        std::filesystem::remove(link);
        std::filesystem::create_symlink(dir / "elsewhere" / kind, link);
        const auto before = folderNames(dir / "elsewhere");
        StoreFile file(link, fixedTime);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(file.read().status, StoreFile::ReadStatus::unavailable);
        std::string error;
        EXPECT_FALSE(file.update([](const StoreFile::ReadResult&) { return "{}"; }, &error));
        EXPECT_FALSE(file.write("{}"));
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(folderNames(dir / "elsewhere"), before);
        EXPECT_EQ(folderNames(dir / "game"), (std::vector<std::string>{".settings.json.lock", "settings.json"}));
        EXPECT_NE(said.find(link.string()), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "said once: " << said;
    }
    if (kinds.back() == "null") EXPECT_TRUE(testing::isCharDevice(dir / "elsewhere" / "null"));

    // At the name itself: moved aside in the game's folder, and a file saved in its place.
    ASSERT_TRUE(testing::makeFifo(dir / "fifo.json"));
    StoreFile fifo(dir / "fifo.json", fixedTime);
    EXPECT_EQ(fifo.read().status, StoreFile::ReadStatus::damaged);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(fifo.write("{}"));
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo.json.damaged-20261216T152844Z"));
    EXPECT_EQ(readText(dir / "fifo.json"), "{}");
}

// A file the game may not open (another user's, 0600) is not a damaged one: it stays where it
// is, as it is, and nothing is saved over it; stderr says why, once.
TEST(StoreFile, AFileThatCannotBeOpenedIsLeftAsItIs) {
    TempFolder dir;
    ::chmod(dir.path().c_str(), 0755);
    std::filesystem::create_directories(dir / "data");
    ASSERT_EQ(::chown((dir / "data").c_str(), testing::unprivilegedOwner(), static_cast<gid_t>(-1)), 0);
    writeText(dir / "data" / "history.json", "[\"runs\"]");
    ::chmod((dir / "data" / "history.json").c_str(), 0);
    const int status = testing::runInChild([&] {
        if (!testing::dropPrivileges()) return 2;
        StoreFile file(dir / "data" / "history.json", fixedTime);
        ::testing::internal::CaptureStderr();
        if (file.read().status != StoreFile::ReadStatus::unavailable) return 3;
        if (file.update([](const StoreFile::ReadResult&) { return "[]"; })) return 4;
        if (file.update([](const StoreFile::ReadResult&) { return "[]"; })) return 4;
        const std::string said = ::testing::internal::GetCapturedStderr();
        if (std::count(said.begin(), said.end(), '\n') != 1 || said.find("history.json") == std::string::npos) return 5;
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readText(dir / "data" / "history.json"), "[\"runs\"]");
    EXPECT_EQ(folderNames(dir / "data"), (std::vector<std::string>{".history.json.lock", "history.json"}));
}

}  // namespace
}  // namespace qv
