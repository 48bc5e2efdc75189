#include <chrono>
#include <cstdio>
#include <memory>

#include <nlohmann/json.hpp>

#include "Args.h"
#include "Commands.h"
#include "SceneRun.h"
#include "app/GameContext.h"
#include "platform/ui/UiHost.h"
#include "ui/kit/NeonBackground.h"
#include "ui/screens/ClassSelectScreen.h"
#include "ui/screens/HistoryScreen.h"
#include "ui/screens/LeaderboardScreen.h"
#include "ui/screens/ResultsScreen.h"
#include "ui/screens/ScreenFixture.h"
#include "ui/screens/SettingsScreen.h"

namespace lab {

namespace {

using namespace qv::screens;

// A signed-in service with a top list that leaves the local player out, so the extra row shows.
void scriptSignedIn(ScreenFixture& f) {
    using Entry = qv::LeaderboardBackend::Entry;
    f.gameCenter->authenticate();
    f.backend->local = {true, {"G:me", "You"}};
    f.backend->reportSignIn({});
    f.queue.drain();
    const char* names[] = {"Nyx", "Orrin", "Petra", "Quill", "Rook", "Sable", "Tamsin", "Ulric", "Vesper", "Wren"};
    for (const char* board : {qv::GameCenterManager::kDailyLeaderboard, qv::GameCenterManager::kAllTimeLeaderboard}) {
        auto& reply = f.backend->boards[board];
        for (int i = 0; i < 10; ++i) reply.entries.push_back(Entry{{std::string("G:") + names[i], names[i]}, i + 1, 15800 - 930 * i});
        reply.localEntry = Entry{{"G:me", "You"}, 57, 2440};
        reply.totalPlayers = 812;
    }
}

}  // namespace

int screenCommand(const std::vector<std::string>& argv) {
    if (!argv.empty() && isGameScreen(argv.front())) return gameScreenCommand(argv);
    Args a(argv);
    const std::string name = a.operand("NAME");
    const auto out = a.text("--out");
    const auto sizeText = a.text("--size");
    const auto tree = a.text("--tree");
    const std::string history = a.choice("--history", {"sample", "empty"}).value_or("sample");
    const std::string service = a.choice("--service", {"off", "signedIn"}).value_or("off");
    const std::string board = a.choice("--board", {"daily", "allTime"}).value_or("daily");
    const std::string mode = a.choice("--mode", {"daily", "practice"}).value_or("daily");
    const std::string run = a.choice("--run", {"dailyVictory", "practiceDeath", "noCard"}).value_or("dailyVictory");
    a.finish();
    if (!out) throw UsageError("--out FILE.png is required");
    const qv::Size points = sizeText ? parseSize(*sizeText) : qv::Size{1280, 800};
    const qv::view::Size size{points.width, points.height};
    requireFonts();
    qv::GameContext context;

    ScreenFixture fixture(service == "signedIn");
    fixture.navigator.mode = mode == "daily" ? qv::RunMode::daily(fixture.navigator.day.dayNumber, fixture.navigator.day.dayKey)
                                             : qv::RunMode::practice();
    const std::vector<qv::RunResult> sample = ScreenFixture::sampleRuns();
    fixture.navigator.result = run == "practiceDeath" ? sample[2] : sample[1];
    fixture.navigator.isBest = run == "dailyVictory";
    if (run != "noCard") fixture.navigator.image = qv::ShareImage::render(*fixture.navigator.result, fixture.navigator.isBest);
    if (history == "sample") fixture.addRuns(ScreenFixture::sampleRuns());
    if (service == "signedIn") scriptSignedIn(fixture);

    qv::ManualClock clock;
    qv::view::UiHost host({.windowPoints = size, .clock = clock.clock(), .treeDumpPath = tree});
    const double t = 0;  // the backdrop at rest
    const auto background = [&host, t](qv::DisplayColor accent) {
        host.setBackground([accent, t] {
            return qv::view::paint([accent, t](qv::Canvas& c, qv::Rect r) {
                qv::kit::NeonBackground{accent, true}.drawFrame(c, r.width, r.height, t);
            });
        });
    };
    std::unique_ptr<SettingsScreen> settings;
    std::unique_ptr<HistoryScreen> historyScreen;
    std::unique_ptr<LeaderboardScreen> leaderboard;
    std::unique_ptr<ClassSelectScreen> classSelect;
    std::unique_ptr<ResultsScreen> results;
    if (name == "classSelect") {
        classSelect = std::make_unique<ClassSelectScreen>(fixture.services());
        background(qv::Palette::magentaColor);
        host.setScreen(name, [&] { return classSelect->body(); }, false);
    } else if (name == "results") {
        results = std::make_unique<ResultsScreen>(fixture.services());
        const bool won = fixture.navigator.result->outcome == qv::RunOutcome::victory;
        background(won ? qv::Palette::goldColor : qv::Palette::redColor);
        host.setScreen(name, [&] { return results->body(); }, false);
    } else if (name == "settings") {
        settings = std::make_unique<SettingsScreen>(fixture.services());
        background(qv::Palette::cyanColor);
        host.setScreen(name, [&] { return settings->body(); }, false);
    } else if (name == "history") {
        historyScreen = std::make_unique<HistoryScreen>(fixture.services());
        background(qv::Palette::limeColor);
        host.setScreen(name, [&] { return historyScreen->body(); }, false);
    } else if (name == "leaderboard") {
        leaderboard = std::make_unique<LeaderboardScreen>(fixture.services());
        background(qv::Palette::goldColor);
        host.setScreen(name, [&] { return leaderboard->body(); }, false);
        leaderboard->appear();
        leaderboard->setDaily(board == "daily");
        fixture.queue.drain();
    } else {
        throw UsageError("screen NAME: classSelect, results, settings, history or leaderboard (not '" + name + "')");
    }
    const auto elapsedMs = [](auto since) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
    };
    const auto start = std::chrono::steady_clock::now();
    host.update();
    const double firstMs = elapsedMs(start);
    // The entrance animations to their end.
    for (int i = 0; i < 120 && host.nextFrameTime() <= clock.now(); ++i) {
        clock.advance(1.0 / 60);
        host.update();
    }
    // A rebuild of the whole screen, as after a change of its model.
    host.invalidate();
    const auto again = std::chrono::steady_clock::now();
    host.update();
    const double rebuildMs = elapsedMs(again);
    if (!qv::writePng(host.composite(), *out)) throw std::runtime_error("could not write '" + *out + "'");
    nlohmann::json report;
    report["screen"] = name;
    report["out"] = *out;
    report["size"] = {size.width, size.height};
    report["elements"] = host.elements().size();
    report["firstUpdateMs"] = firstMs;
    report["rebuildMs"] = rebuildMs;
    std::puts(report.dump().c_str());
    return 0;
}

}  // namespace lab
