/*
 * Draws one menu screen from a chosen fixture state into a PNG and prints how long its first build
 * and a rebuild took. Game screens are handed on to gameScreenCommand. For the others the options
 * become a ScreenState, which shapes a ScreenFixture, and a UiHost on a manual clock shows the
 * screen over its backdrop. The host is updated once, stepped through the entrance animations,
 * then invalidated and updated again before its composite is written.
 */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include <nlohmann/json.hpp>

#include "Args.h"
#include "Commands.h"
#include "SceneRun.h"
#include "ScreenState.h"
#include "app/GameContext.h"
#include "fixtures/ScreenFixture.h"
#include "platform/ui/UiHost.h"
#include "ui/card/ShareCardRenderer.h"
#include "ui/kit/NeonBackground.h"
#include "ui/screens/ClassSelectScreen.h"
#include "ui/screens/HistoryScreen.h"
#include "ui/screens/LeaderboardScreen.h"
#include "ui/screens/ResultsScreen.h"
#include "ui/screens/SettingsScreen.h"
#include "ui/shell/AppNavigator.h"
#include "ui/shell/ScreenContent.h"
#include "ui/shell/ScreenSwitcher.h"

namespace lab {

namespace {

using namespace qv::screens;

// A signed-in service with a top list that leaves the local player out, so the extra row shows.
void scriptSignedIn(ScreenFixture& f) {
    using Entry = qv::LeaderboardBackend::Entry;
    f.gameCenter->authenticate();
    f.backend->local = {true, {"G:me", "You"}};
    f.backend->reportSignIn({});
    // The sign-in posts its next steps to the queue. Run them now, or the service would still be
    // signing in when the screen is made.
    f.queue.drain();
    const char* names[] = {"Nyx", "Orrin", "Petra", "Quill", "Rook", "Sable", "Tamsin", "Ulric", "Vesper", "Wren"};
    for (const char* board : {qv::GameCenterManager::kDailyLeaderboard, qv::GameCenterManager::kAllTimeLeaderboard}) {
        auto& reply = f.backend->boards[board];
        for (int i = 0; i < 10; ++i) reply.entries.push_back(Entry{{std::string("G:") + names[i], names[i]}, i + 1, 15800 - 930 * i});
        // Rank 57 with 2440 points lies far below the tenth entry, which has 15800 - 930 * 9 =
        // 7430.
        reply.localEntry = Entry{{"G:me", "You"}, 57, 2440};
        reply.totalPlayers = 812;
    }
}

// The title screen as the game shows it: a model over in-memory stores on the fixture's day,
// holding the fixture's history, switched by the shell's own switcher.
struct TitleFixture {
    // Moves the settings, the history and the service out of the fixture, so no other screen can
    // be built from f afterwards. The model is given the address of f.queue, so f must also
    // outlive this object.
    TitleFixture(ScreenFixture& f, qv::view::UiHost& host) {
        qv::AppStores stores;
        stores.settings = std::move(f.settings);
        stores.history = std::move(f.history);
        stores.gameCenter = std::move(f.gameCenter);
        qv::AppModel::Services services;
        services.queue = &f.queue;
        services.now = [] { return ScreenFixture::sampleToday(); };
        model = std::make_unique<qv::AppModel>(qv::LaunchOptions{}, std::move(stores), std::move(services));
        navigator = std::make_unique<qv::ui::AppNavigator>(*model, f.queue, qv::ui::AppNavigator::Desktop{});
        switcher = std::make_unique<qv::ui::ScreenSwitcher>(*model, host, *navigator);
        // Puts the title on the host; screenCommand makes no setScreen call of its own for it.
        switcher->update(false);
    }
    // The order matters: members are destroyed from the last to the first, so the switcher goes
    // before the navigator, and both go before the model they were built on.
    std::unique_ptr<qv::AppModel> model;
    std::unique_ptr<qv::ui::AppNavigator> navigator;
    std::unique_ptr<qv::ui::ScreenSwitcher> switcher;
};

// The fixture's choices: the defaults, then --state FILE.json, then the single flags.
ScreenState readState(Args& a) {
    ScreenState state;
    const auto file = a.text("--state");
    // The flags are collected first and set after the file, so a flag wins: a file with board
    // "daily" and the flag --board allTime give allTime.
    std::vector<std::pair<std::string_view, std::string>> flags;
    for (std::string_view key : ScreenState::keys()) {
        if (auto value = a.text("--" + std::string(key))) flags.emplace_back(key, *value);
    }
    // Nothing can be taken from the arguments after this, which is why screenCommand reads NAME,
    // --out, --size and --tree before it calls readState.
    a.finish();
    if (file) state.applyFile(*file);
    for (const auto& [key, value] : flags) state.set(key, value, "--" + std::string(key));
    return state;
}

}  // namespace

int screenCommand(const std::vector<std::string>& argv) {
    // A game screen is recognised only as the first argument, and its whole command line goes on
    // untouched, before Args takes anything from it.
    if (!argv.empty() && isGameScreen(argv.front())) return gameScreenCommand(argv);
    Args a(argv);
    const std::string name = a.operand("NAME");
    const auto out = a.text("--out");
    const auto sizeText = a.text("--size");
    const auto tree = a.text("--tree");
    const ScreenState state = readState(a);
    if (!out) throw UsageError("--out FILE.png is required");
    const qv::Size points = sizeText ? parseSize(*sizeText) : qv::Size{1280, 800};
    const qv::view::Size size{points.width, points.height};
    // The game screens (the run, its pause overlay and quit dialog) are drawn by the game
    // host's own lab file; their names join this list with it.
    const std::vector<std::string_view> names = {"title", "classSelect", "results", "settings", "history", "leaderboard"};
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        throw UsageError(
            "screen NAME: title, classSelect, results, settings, history, leaderboard, playing, paused or quitDialog (not '" +
            name + "')");
    }
    requireFonts();
    qv::GameContext context;

    ScreenFixture fixture(state.service == "signedIn");
    fixture.navigator.mode = state.mode == "daily"
                                 ? qv::RunMode::daily(fixture.navigator.day.dayNumber, fixture.navigator.day.dayKey)
                                 : qv::RunMode::practice();
    const std::vector<qv::RunResult> sample = ScreenFixture::sampleRuns();
    // A run really played, so the card shows its stats and route.
    fixture.navigator.result =
        state.run == "practiceDeath" ? ScreenFixture::playedPracticeDeath() : ScreenFixture::playedDailyVictory();
    // "noCard" plays the same daily victory as "dailyVictory", but it is neither marked as best
    // nor given a card image.
    fixture.navigator.isBest = state.run == "dailyVictory";
    if (state.run != "noCard") {
        fixture.navigator.image = qv::renderShareCard(*fixture.navigator.result, fixture.navigator.isBest);
    }
    // With "empty" no runs are added here.
    if (state.history == "sample") fixture.addRuns(sample);
    if (state.service == "signedIn") scriptSignedIn(fixture);

    // Time moves only where this function advances it, so the animation steps do not depend on the
    // speed of the machine.
    qv::ManualClock clock;
    qv::view::UiHost host({.windowPoints = size, .clock = clock.clock(), .treeDumpPath = tree});
    const double t = 0;  // the backdrop at rest
    // accent and t are copied into both inner lambdas, because the host may call them after
    // background() has returned.
    const auto background = [&host, t](qv::DisplayColor accent) {
        host.setBackground([accent, t] {
            return qv::view::paint([accent, t](qv::Canvas& c, qv::Rect r) {
                qv::kit::NeonBackground{accent, true}.drawFrame(c, r.width, r.height, t);
            });
        });
    };
    // Declared outside the branches because the setScreen lambdas capture these pointers by
    // reference and run during host.update(), long after their branch has ended. Only the pointer
    // of the chosen screen is filled.
    std::unique_ptr<TitleFixture> title;
    std::unique_ptr<SettingsScreen> settings;
    std::unique_ptr<HistoryScreen> historyScreen;
    std::unique_ptr<LeaderboardScreen> leaderboard;
    std::unique_ptr<ClassSelectScreen> classSelect;
    std::unique_ptr<ResultsScreen> results;
    if (name == "title") {
        title = std::make_unique<TitleFixture>(fixture, host);
        background(qv::ui::screenAccentColor(*title->model));
    } else if (name == "classSelect") {
        classSelect = std::make_unique<ClassSelectScreen>(fixture.services());
        background(qv::Palette::magentaColor);
        host.setScreen(name, [&] { return classSelect->body(); }, false);
    } else if (name == "results") {
        results = std::make_unique<ResultsScreen>(fixture.services());
        // The backdrop follows the outcome of the run that was played, not the name of the state:
        // gold for a victory, red for anything else.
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
        // Both calls come before the queue is drained, so that what they post is dealt with before
        // the first update draws the board. The limit of 16 rounds ends the draining even if
        // replies keep posting more.
        leaderboard->appear();
        leaderboard->setDaily(state.board == "daily");
        // A reply may post a follow-up, as the service's sign-in and load steps do.
        for (int i = 0; i < 16 && fixture.queue.drain() > 0; ++i) {
        }
    }
    const auto elapsedMs = [](auto since) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
    };
    const auto start = std::chrono::steady_clock::now();
    host.update();
    const double firstMs = elapsedMs(start);
    // The entrance animations to their end.
    for (int i = 0; i < 120 && host.nextFrameTime() <= clock.now(); ++i) {
        // One frame of 1/60 s per round. The loop ends once the host's next frame lies later than
        // the clock, or after 120 rounds, which is 2 s.
        clock.advance(1.0 / 60);
        host.update();
    }
    // A rebuild of the whole screen, as after a change of its model.
    host.invalidate();
    const auto again = std::chrono::steady_clock::now();
    host.update();
    // The entrance frames fall between the two measurements and count in neither.
    const double rebuildMs = elapsedMs(again);
    // Comes before the picture is written and the report printed, so a failure here ends the
    // command without either.
    requireTreeWritten(host);
    // This is the screen after the rebuild, so a fault that shows only when a screen is built
    // again is in the picture too.
    writeFile(*out, pngBytes(host.composite(), *out));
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
