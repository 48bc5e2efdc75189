#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "AppModelFixture.h"
#include "ShareCardGate.h"
#include "app/GameContext.h"
#include "platform/canvas/PngEncoder.h"
#include "support/ManualAudioOutput.h"
#include "world/Dungeon.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// The smoke run plays a real scene, which reaches the game's shared objects: the context is
// built before the model and torn down after it, with an output that has no device.
struct QuietContext {
    static GameContextOptions options() {
        GameContextOptions o;
        o.audio.output = std::make_unique<ManualAudioOutput>();
        o.audio.renderBank = [] { return SoundBank{}; };
        return o;
    }
    GameContext context{options()};
};

class SmokeRunTest : public ::testing::Test, public QuietContext, public AppModelFixture {
protected:
    void SetUp() override {
        home = fs::temp_directory_path() / ("qv-smoke-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home);
        fs::create_directories(home);
    }
    void TearDown() override { fs::remove_all(home); }

    AppModel& makeSmoke(fs::path dataHome) {
        LaunchOptions options = LaunchOptions::parse({"quorvale", "-smokeRun"});
        return make(options, [dataHome](const char* name) -> std::optional<std::string> {
            if (std::string(name) == "XDG_DATA_HOME") return dataHome.string();
            return std::nullopt;
        });
    }
    // Runs the main queue on the hand-moved clock until the model asks to exit.
    void runUntilExit(double step = AppModel::kSmokeInterval, int maxTurns = 200000) {
        for (int i = 0; i < maxTurns && exits.empty(); ++i) {
            clock.advance(step);
            queue.drain();
        }
    }
    nlohmann::json readReport() {
        std::ifstream in(home / "Quorvale" / "Smoke" / "smoke.json");
        std::stringstream text;
        text << in.rdbuf();
        reportText = text.str();
        return nlohmann::json::parse(reportText);
    }

    fs::path home;
    std::string reportText;
};

// A small picture that differs with the run's score and time, standing in for the card.
Bitmap cardPicture(const RunResult& r) {
    std::vector<std::uint8_t> pixels(8 * 8 * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint8_t(r.score.total() * 31 + i * 7 + std::int64_t(r.seconds));
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0xff;
    return Bitmap(8, 8, 32, std::move(pixels));
}

// The card's PNG made on the worker, as in the game.
class SmokeCardTest : public SmokeRunTest {
protected:
    void SetUp() override {
        SmokeRunTest::SetUp();
        worker = &pool;
        drawCard = [](const RunResult& r, bool) { return std::optional<ShareImage>(ShareImage(cardPicture(r), r.shareText())); };
        encodeCard = [this](const Bitmap& picture) {
            gate.wait();
            return encodeFastPng(picture);
        };
    }
    void TearDown() override {
        gate.release();
        model.reset();
        SmokeRunTest::TearDown();
    }

    BackgroundWorker pool{1};
    ShareCardGate gate;
};

TEST_F(SmokeRunTest, AFinishedRunWritesThirteenSortedKeysAndExitsZero) {
    makeSmoke(home);
    model->onLaunch();
    ASSERT_NE(model->session(), nullptr);
    EXPECT_EQ(model->session()->scene->size().width, AppModel::kSmokeSceneWidth);
    runUntilExit();
    ASSERT_EQ(exits, std::vector<int>{0});
    const nlohmann::json report = readReport();
    std::vector<std::string> keys;
    for (const auto& item : report.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"bossDefeated", "dayKey", "dayNumber", "fingerprint", "headline", "ok",
                                              "outcome", "roomsVisited", "score", "seconds", "shareCard", "version",
                                              "wallSeconds"}));
    // Written in that order, too.
    EXPECT_LT(reportText.find("\"bossDefeated\""), reportText.find("\"wallSeconds\""));
    EXPECT_EQ(report["ok"], true);
    EXPECT_EQ(report["dayKey"], model->today().dayKey);
    EXPECT_EQ(report["dayNumber"], model->today().dayNumber);
    EXPECT_EQ(report["fingerprint"], *Dungeon::generate(DailyInfo::seedForKey(model->today().dayKey)).fingerprint());
    EXPECT_EQ(report["version"], "1.0.0");
    EXPECT_EQ(report["shareCard"], true);
    EXPECT_TRUE(fs::exists(home / "Quorvale" / "Smoke" / "sharecard.png"));
    EXPECT_TRUE(model->history().runs().empty()) << "a smoke run never counts";
    EXPECT_TRUE(errors.empty());
}

TEST_F(SmokeCardTest, TheReportWaitsForTheCardsPngAndSavesItsExactBytes) {
    makeSmoke(home);
    model->onLaunch();
    for (int i = 0; i < 200000 && model->screen() != AppModel::Screen::results; ++i) {
        clock.advance(AppModel::kSmokeInterval);
        queue.drain();
    }
    ASSERT_EQ(model->screen(), AppModel::Screen::results);
    // The results show at once; the report waits for the PNG.
    EXPECT_FALSE(fs::exists(home / "Quorvale" / "Smoke" / "smoke.json"));
    EXPECT_FALSE(fs::exists(home / "Quorvale" / "Smoke" / "sharecard.png"));
    gate.release();
    pool.waitIdle();  // behind the room pictures the run asked for
    runUntilExit();
    ASSERT_EQ(exits, std::vector<int>{0});
    EXPECT_EQ(readReport()["shareCard"], true);
    // The same bytes as the card drawn and encoded in one go for the same run.
    ASSERT_TRUE(model->lastResult().has_value());
    const auto expected = encodeFastPng(cardPicture(*model->lastResult()));
    ASSERT_TRUE(expected.has_value());
    std::ifstream in(home / "Quorvale" / "Smoke" / "sharecard.png", std::ios::binary);
    const std::vector<std::uint8_t> written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, *expected);
}

TEST_F(SmokeRunTest, TheTimeLimitIsMeasuredOnTheMonotonicClock) {
    makeSmoke(home);
    model->onLaunch();
    clock.advance(AppModel::kSmokeTimeLimit);  // exactly the limit: not yet over it
    queue.drain();
    EXPECT_TRUE(exits.empty());
    date += std::chrono::hours(1);  // the wall clock jumping does not matter
    clock.advance(0.01);
    queue.drain();
    runUntilExit(0.05, 100);
    ASSERT_EQ(exits, std::vector<int>{1});
    const nlohmann::json report = readReport();
    EXPECT_EQ(report["ok"], false);
    EXPECT_EQ(report["error"], "timeout");
    EXPECT_GE(report["room"].get<int>(), 1);
    EXPECT_LE(report["room"].get<int>(), 9);
    EXPECT_GT(report["elapsed"].get<double>(), 0);
    EXPECT_FALSE(model->smokeTimerRunning());
}

TEST_F(SmokeRunTest, ARunStartsWithoutTheReportAndCardOfTheLastOne) {
    const fs::path folder = home / "Quorvale" / "Smoke";
    fs::create_directories(folder);
    std::ofstream(folder / "smoke.json") << "{\"ok\": true}\n";
    std::ofstream(folder / "sharecard.png") << "\x89PNG old";
    makeSmoke(home);
    model->onLaunch();
    // Ended now (a closed window, a signal), the run leaves nothing that says it passed.
    EXPECT_FALSE(fs::exists(folder / "smoke.json"));
    EXPECT_FALSE(fs::exists(folder / "sharecard.png"));
    // A run that times out writes its report and no card.
    clock.advance(AppModel::kSmokeTimeLimit + 1);
    runUntilExit(0.05, 100);
    ASSERT_EQ(exits, std::vector<int>{1});
    EXPECT_EQ(readReport()["ok"], false);
    EXPECT_FALSE(fs::exists(folder / "sharecard.png"));
}

TEST_F(SmokeRunTest, AReportThatCannotBeWrittenFailsTheRunWithOneLine) {
    // The data folder is an ordinary file: nothing can be created under it.
    std::ofstream(home / "file") << "x";
    makeSmoke(home / "file");
    RunResult r;
    r.mode = RunMode::daily(model->today().dayNumber, model->today().dayKey);
    model->finishSmoke(AppModel::smokeReport(r, false, 1.0));
    runUntilExit(0.05, 100);
    EXPECT_EQ(exits, std::vector<int>{1});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("smoke report"), std::string::npos);
}

TEST_F(SmokeRunTest, TheExitWaitsAFifthOfASecond) {
    makeSmoke(home);
    model->finishSmoke({{"ok", true}});
    clock.advance(0.19);
    queue.drain();
    EXPECT_TRUE(exits.empty());
    clock.advance(0.02);
    queue.drain();
    EXPECT_EQ(exits, std::vector<int>{0});
}

}  // namespace
}  // namespace qv
