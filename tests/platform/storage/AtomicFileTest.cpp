#include "platform/storage/AtomicFile.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed afterwards.
class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("qv-atomic-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    static std::string contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::size_t entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {})); }

    fs::path folder;
};

TEST_F(AtomicFileTest, WritesANewFileAndReplacesAnOldOne) {
    const fs::path file = folder / "a.txt";
    EXPECT_EQ(qv::writeFileAtomically(file, "first"), std::nullopt);
    EXPECT_EQ(contents(file), "first");
    EXPECT_EQ(qv::writeFileAtomically(file, std::string(100000, 'x')), std::nullopt);
    EXPECT_EQ(contents(file), std::string(100000, 'x'));
    EXPECT_EQ(qv::writeFileAtomically(file, ""), std::nullopt);
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_EQ(entries(), 1u) << "no temporary file is left behind";
}

TEST_F(AtomicFileTest, GivesTheNewFileTheUsualPermissions) {
    const mode_t old = ::umask(022);
    const fs::path file = folder / "p.txt";
    ASSERT_EQ(qv::writeFileAtomically(file, "x"), std::nullopt);
    ::umask(old);
    struct stat s {};
    ASSERT_EQ(::stat(file.c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0644u);
}

TEST_F(AtomicFileTest, FailuresNameTheFileAndLeaveNothingBehind) {
    const fs::path missing = folder / "no-such-folder" / "a.txt";
    auto error = qv::writeFileAtomically(missing, "x");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(missing.string()), std::string::npos) << *error;
    EXPECT_NE(error->find("No such file"), std::string::npos) << *error;

    fs::create_directories(folder / "sub");
    error = qv::writeFileAtomically(folder / "sub", "x");
    ASSERT_TRUE(error) << "a folder is never replaced by a file";
    EXPECT_TRUE(fs::is_directory(folder / "sub"));

    EXPECT_TRUE(qv::writeFileAtomically("/dev/null", "x")) << "a device is never replaced";
    EXPECT_TRUE(qv::writeFileAtomically(folder / "", "x"));
    EXPECT_EQ(entries(), 1u);
}

// A disk that fills up half way: the size limit of a child process makes write() fail with
// EFBIG (SIGXFSZ ignored), as a full disk makes it fail with ENOSPC.
TEST_F(AtomicFileTest, AFullDiskKeepsTheOldFileWhole) {
    const fs::path file = folder / "keep.txt";
    ASSERT_EQ(qv::writeFileAtomically(file, "old contents"), std::nullopt);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        auto error = qv::writeFileAtomically(file, std::string(100000, 'n'));
        const bool named = error && error->find("keep.txt") != std::string::npos;
        ::_exit(named ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write is reported, naming the file";
    EXPECT_EQ(contents(file), "old contents");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicFileTest, CreatesFoldersOrSaysWhyNot) {
    EXPECT_EQ(qv::createFolders(folder / "a" / "b"), std::nullopt);
    EXPECT_TRUE(fs::is_directory(folder / "a" / "b"));
    EXPECT_EQ(qv::createFolders(folder / "a" / "b"), std::nullopt);
    ASSERT_EQ(qv::writeFileAtomically(folder / "f", "x"), std::nullopt);
    auto error = qv::createFolders(folder / "f");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find((folder / "f").string()), std::string::npos) << *error;
    EXPECT_TRUE(qv::createFolders(folder / "f" / "g"));
}

}  // namespace
