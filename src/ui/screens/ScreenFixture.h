#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ScriptedLeaderboardBackend.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/MainQueue.h"
#include "ui/screens/ScreenServices.h"

namespace qv::screens {

// A navigator that records what the screens ask of it, for tests and the lab.
class RecordingNavigator : public ScreenNavigator {
public:
    DailyInfo day;
    RunMode mode = RunMode::practice();
    std::vector<SFX> sounds;
    std::vector<ScreenID> shown;
    int backs = 0;
    int refreshes = 0;
    struct StartedRun {
        PlayerClass playerClass;
        TrailStyle trail;
    };
    std::vector<StartedRun> started;

    void backToTitle() override {
        sounds.push_back(SFX::uiBack);
        ++backs;
        shown.push_back(ScreenID::title);
    }
    void show(ScreenID screen) override { shown.push_back(screen); }
    DailyInfo today() const override { return day; }
    RunMode pendingMode() const override { return mode; }
    void startRun(PlayerClass playerClass, TrailStyle trail) override {
        sounds.push_back(SFX::uiConfirm);
        started.push_back({playerClass, trail});
    }
    void playSound(SFX sfx) override { sounds.push_back(sfx); }

    std::optional<RunResult> result;
    bool isBest = false;
    std::optional<ShareImage> image;
    std::vector<std::string> clipboard;
    std::vector<std::string> sharedCaptions;
    int playAgains = 0;
    struct Delayed {
        double at;
        std::function<void()> task;
    };
    std::vector<Delayed> delayed;
    double now = 0;

    const RunResult* lastResult() const override { return result ? &*result : nullptr; }
    bool lastResultIsBest() const override { return isBest; }
    const ShareImage* shareImage() const override { return image ? &*image : nullptr; }
    void playAgain() override {
        sounds.push_back(SFX::uiConfirm);
        ++playAgains;
    }
    void copyToClipboard(const std::string& text) override { clipboard.push_back(text); }
    std::string shareCard(const ShareImage& card) override {
        sharedCaptions.push_back(card.caption());
        return "Card saved to ~/Pictures/Quorvale.png · caption copied";
    }
    void after(double seconds, std::function<void()> task) override { delayed.push_back({now + seconds, std::move(task)}); }
    // Moves the recorder's clock on, running the delayed tasks that fall due.
    void advance(double seconds) {
        now += seconds;
        std::vector<Delayed> due;
        std::erase_if(delayed, [&](Delayed& d) {
            if (d.at > now) return false;
            due.push_back(std::move(d));
            return true;
        });
        for (Delayed& d : due) d.task();
    }
    void refresh() override { ++refreshes; }

    std::optional<RunStanding> standing;
    int resumes = 0;
    int restarts = 0;
    int abandons = 0;
    std::optional<RunStanding> runStanding() const override { return standing; }
    void resume() override {
        sounds.push_back(SFX::uiConfirm);
        ++resumes;
    }
    void restartRun() override {
        sounds.push_back(SFX::uiConfirm);
        ++restarts;
    }
    void abandonRun() override { ++abandons; }
};

// The stores a screen reads, in memory: throw-away settings, a history without a file and a
// leaderboard service over a scripted backend (signed out unless the script says otherwise).
struct ScreenFixture {
    // The day the sample history ends on: 2026-12-16, daily #7.
    static Date sampleToday();
    // A dozen runs over the last days, newest first: dailies and practice, victories and
    // deaths of all three classes, two of them today.
    static std::vector<RunResult> sampleRuns();
    // Two runs the autopilot really played, with their stats and route, for the results
    // screen and its share card: today's daily won by an archer, and a knight's practice run
    // on a fixed seed that ends in a death.
    static RunResult playedDailyVictory();
    static RunResult playedPracticeDeath();

    // `enabledService`: the leaderboard service talks to `backend`; otherwise it is
    // disabled with the status text this platform shows.
    explicit ScreenFixture(bool enabledService = false);
    ~ScreenFixture();

    void addRuns(const std::vector<RunResult>& runs);
    ScreenServices services() { return {navigator, *settings, *history, *gameCenter}; }

    ManualClock clock;
    MainQueue queue;
    RecordingNavigator navigator;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<RunHistoryStore> history;
    ScriptedLeaderboardBackend* backend = nullptr;  // owned by the service
    std::unique_ptr<GameCenterManager> gameCenter;
};

}  // namespace qv::screens
