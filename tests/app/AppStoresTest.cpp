#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/AppStores.h"
#include "app/HarnessVariable.h"
#include "platform/storage/ChildProcess.h"
#include "platform/storage/HeldLock.h"
#include "platform/storage/SpecialFiles.h"
#include "platform/storage/TempFolder.h"

namespace qv {
namespace {

using testing::readText;
using testing::TempFolder;
using testing::writeText;

RunResult aRun() {
    RunResult r;
    r.score.kills = 100;
    return r;
}

class AppStoresTest : public ::testing::Test {
protected:
    AppStoresTest() : queue(clock.clock()) {}

    AppStores open(const LaunchOptions& options) {
        return AppStores::open(options, {}, queue, storeWriter(), dir.environment());
    }
    // Made when first asked for: a test that forks does so before the writer's thread starts,
    // and the child makes its own.
    StoreWriter& storeWriter() {
        if (!writer) writer.emplace();
        return *writer;
    }

    std::filesystem::path settingsPath() const { return dir / "config" / "Quorvale" / "settings.json"; }
    std::filesystem::path historyPath() const { return dir / "data" / "Quorvale" / "history.json"; }

    ManualClock clock;
    MainQueue queue;
    std::optional<StoreWriter> writer;
    TempFolder dir;
};

TEST_F(AppStoresTest, AnOrdinaryLaunchUsesThePlayersFiles) {
    HarnessVariable none(nullptr);
    {
        auto stores = open({});
        stores.settings->setSelectedClass(PlayerClass::alchemist);
        stores.history->add(aRun());
    }
    EXPECT_TRUE(std::filesystem::exists(settingsPath()));
    EXPECT_TRUE(std::filesystem::exists(historyPath()));
    auto again = open({});
    EXPECT_EQ(again.settings->selectedClass(), PlayerClass::alchemist);
    EXPECT_EQ(again.history->runs().size(), 1u);
    EXPECT_EQ(again.history->filePath(), historyPath());
}

TEST_F(AppStoresTest, SmokeRunsAndTestHarnessesNeverTouchThePlayersFiles) {
    writeText(settingsPath(), R"({"selectedClass": "archer"})");
    writeText(historyPath(), "[]");
    LaunchOptions smoke;
    smoke.smokeRun = true;
    smoke.resetState = true;  // ignored with throw-away stores
    {
        HarnessVariable none(nullptr);
        auto stores = open(smoke);
        EXPECT_EQ(stores.settings->selectedClass(), PlayerClass::knight) << "a fresh, empty store";
        stores.settings->setHaptics(false);
        stores.history->add(aRun());
        EXPECT_EQ(stores.history->filePath(), std::nullopt);
    }
    {
        HarnessVariable harness("");
        LaunchOptions reset;
        reset.resetState = true;
        auto stores = open(reset);
        EXPECT_EQ(stores.settings->selectedClass(), PlayerClass::knight);
        EXPECT_EQ(stores.history->filePath(), std::nullopt);
    }
    EXPECT_EQ(readText(settingsPath()), R"({"selectedClass": "archer"})");
    EXPECT_EQ(readText(historyPath()), "[]");
}

TEST_F(AppStoresTest, ResetWipesSettingsAndHistoryBeforeTheyLoad) {
    HarnessVariable none(nullptr);
    writeText(settingsPath(), R"({"selectedClass": "archer"})");
    writeText(historyPath(), nlohmann::json::array({toJson(aRun())}).dump());
    LaunchOptions reset;
    reset.resetState = true;
    auto stores = open(reset);
    EXPECT_EQ(stores.settings->selectedClass(), PlayerClass::knight);
    EXPECT_TRUE(stores.history->runs().empty());
    EXPECT_FALSE(std::filesystem::exists(settingsPath()));
    EXPECT_FALSE(std::filesystem::exists(historyPath()));
}

TEST_F(AppStoresTest, WithoutAHomeEverythingStaysInMemory) {
    HarnessVariable none(nullptr);
    auto noHome = [](const char*) -> std::optional<std::string> { return std::nullopt; };
    auto stores = AppStores::open({}, {}, queue, storeWriter(), noHome);
    stores.settings->setScreenShake(false);
    stores.history->add(aRun());
    EXPECT_FALSE(stores.settings->screenShake());
    EXPECT_EQ(stores.history->runs().size(), 1u);
    EXPECT_EQ(stores.history->filePath(), std::nullopt);
}

TEST_F(AppStoresTest, TheLeaderboardServiceIsDisabledHereWhateverTheSwitches) {
    HarnessVariable none(nullptr);
    for (bool off : {false, true}) {
        LaunchOptions options;
        options.disableGameCenter = off;
        auto stores = open(options);
        EXPECT_FALSE(stores.gameCenter->isEnabled());
        EXPECT_EQ(stores.gameCenter->status(),
                  "Online leaderboards are not available in this version. Your runs and bests are saved on this "
                  "computer.");
    }
}

// A FIFO (or a device) at settings.json or history.json used to hang the start forever in
// open(). Now the game starts: both count as damaged and go aside at the first save.
TEST_F(AppStoresTest, AFifoAtEitherFileDoesNotHangTheStart) {
    HarnessVariable none(nullptr);
    std::filesystem::create_directories(settingsPath().parent_path());
    std::filesystem::create_directories(historyPath().parent_path());
    ASSERT_EQ(::mkfifo(settingsPath().c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(historyPath().c_str(), 0644), 0);
    const int status = testing::runInChild([&] {
        testing::failAfter(10);
        ::testing::internal::CaptureStderr();
        auto stores = open({});
        if (stores.settings->musicVolume() != SettingsStore::kDefaultMusicVolume || !stores.history->runs().empty()) return 1;
        stores.settings->setHaptics(false);
        stores.history->add(aRun());
        stores.history->flush();
        ::testing::internal::GetCapturedStderr();
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "the start hung or crashed";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(settingsPath()));
    EXPECT_TRUE(std::filesystem::is_regular_file(historyPath()));
    auto again = open({});
    EXPECT_FALSE(again.settings->haptics());
    EXPECT_EQ(again.history->runs().size(), 1u);
}

// Opening the stores readies the process for saving: a file-size limit makes a save fail
// (said on stderr, the old file kept, no temporary file left) instead of killing the game.
TEST_F(AppStoresTest, AFileSizeLimitFailsTheSaveInsteadOfKillingTheGame) {
    HarnessVariable none(nullptr);
    writeText(historyPath(), nlohmann::json::array({toJson(aRun())}).dump());
    const std::string before = readText(historyPath());
    const int status = testing::runInChild([&] {
        testing::limitFileSize(before.size() + 10, /*killed=*/true);  // as the system has it
        ::testing::internal::CaptureStderr();
        auto stores = open({});
        RunResult another = aRun();
        another.id.bytes[15] = 1;  // a run the file does not hold yet
        stores.history->add(another);
        const bool saved = stores.history->flush();
        const std::string said = ::testing::internal::GetCapturedStderr();
        return !saved && stores.history->runs().size() == 2 && said.find("File too large") != std::string::npos ? 0 : 1;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readText(historyPath()), before);
    EXPECT_EQ(testing::folderNames(historyPath().parent_path()),
              (std::vector<std::string>{".history.json.lock", "history.json"}));
}

// Another copy holds both stores' locks (it is saving, or stuck) as the game starts: the start
// waits for neither lock; the first frame comes as soon as ever.
TEST_F(AppStoresTest, AHeldLockCostsTheStartNothing) {
    HarnessVariable none(nullptr);
    writeText(settingsPath(), R"({"haptics": false})");
    writeText(historyPath(), nlohmann::json::array({toJson(aRun())}).dump());
    testing::HeldLock settingsLock(settingsPath().parent_path() / ".settings.json.lock");
    testing::HeldLock historyLock(historyPath().parent_path() / ".history.json.lock");
    const int status = testing::runInChild([&] {
        testing::failAfter(2);  // a start that waited for a lock once took 3 s a store
        auto stores = open({});
        return !stores.settings->haptics() && stores.history->runs().size() == 1 ? 0 : 1;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "the start waited for a lock";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace qv
