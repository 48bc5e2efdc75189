#pragma once

// The one application model of the process: the launch switches, the three stores, today's
// daily and at most one run. It decides which screen is shown, starts, pauses, resumes,
// restarts and abandons runs, records finished ones and drives the smoke run.
//
// Observers (the screens, the shell) are told through `changes()` after every change of
// the model or of one of its stores. The scene's callbacks, the timers and the smoke driver
// reach the model as main-queue tasks that hold it weakly: never inside a scene frame, and
// never once the model is gone. Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppSounds.h"
#include "app/AppStores.h"
#include "app/ChangeSignal.h"
#include "app/LaunchOptions.h"
#include "app/RunSession.h"
#include "app/ShareCardJob.h"
#include "app/ShareImage.h"
#include "platform/canvas/Bitmap.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/storage/XdgPaths.h"
#include "world/DailyInfo.h"
#include "world/RunResult.h"

namespace qv {

class AudioManager;
class BackgroundWorker;

class AppModel {
public:
    enum class Screen { title, classSelect, playing, results, history, settings, leaderboard };

    // What the model uses of the world around it; tests hand in fakes.
    struct Services {
        MainQueue* queue = nullptr;
        AppSounds sounds = AppSounds::silent();
        // What a run's scene is handed besides the queue and the clock here: its sound player
        // and the worker that draws its room pictures.
        AudioManager* sceneSounds = nullptr;
        BackgroundWorker* worker = nullptr;
        // The current date (UTC) for today's daily and run results.
        std::function<Date()> now;
        // Monotonic seconds for the smoke run's limit and timing.
        Clock monotonic = steadySeconds;
        // Draws the share card of a result (its picture and caption); none when it cannot be
        // drawn. Runs on `worker` when there is one. A card drawn without its PNG is given one
        // by `encodeShareCard`.
        std::function<std::optional<ShareImage>(const RunResult&, bool isBest)> drawShareCard;
        // The PNG of a card's picture; none on failure. Runs on `worker` when there is one.
        std::function<std::optional<std::vector<std::uint8_t>>(const Bitmap&)> encodeShareCard;
        // Ends the process with a status (the shell leaves its loop).
        std::function<void(int)> exitProcess;
        // Where the smoke report goes ($XDG_DATA_HOME/Quorvale/Smoke).
        EnvironmentReader environment = processEnvironment;
        // Where a smoke report that could not be written is explained.
        std::function<void(const std::string&)> reportError;
    };

    static constexpr double kDayCheckInterval = 1.0;
    static constexpr double kSmokeInterval = 0.002;
    static constexpr int kSmokeFramesPerTick = 4;
    static constexpr double kSmokeTimeLimit = 240;
    static constexpr double kExitDelay = 0.2;
    static constexpr double kSmokeSceneWidth = 1280;
    static constexpr double kSmokeSceneHeight = 720;

    AppModel(LaunchOptions options, AppStores stores, Services services);
    ~AppModel();
    AppModel(const AppModel&) = delete;
    AppModel& operator=(const AppModel&) = delete;

    // ---- Published state ----
    Screen screen() const { return screen_; }
    const RunMode& pendingMode() const { return pendingMode_; }
    RunSession* session() const { return session_.get(); }
    bool isPaused() const { return isPaused_; }
    const std::optional<RunResult>& lastResult() const { return lastResult_; }
    bool lastResultIsBest() const { return lastResultIsBest_; }
    // The last run's card: its picture as soon as the worker has drawn it (at once without a
    // worker), its PNG once made (the model announces both).
    const std::optional<ShareImage>& shareImage() const { return shareCard_.image(); }
    // The card with its PNG, waiting for the worker if it is still being made; none when there
    // is no card or its PNG could not be made.
    const ShareImage* awaitShareImage();
    // The whole card as the worker will hand it back, for another thread to wait on; none when
    // no card is on its way (the card shown is then whole, or there is none).
    const std::optional<ShareCardJob::Future>& cardOnItsWay() const { return shareCard_.onItsWay(); }
    // The card is being drawn on the worker: no picture yet, but one is coming (unless it
    // cannot be made).
    bool shareCardPending() const { return !shareImage() && cardOnItsWay().has_value(); }
    const DailyInfo& today() const { return today_; }

    const LaunchOptions& options() const { return options_; }
    SettingsStore& settings() { return *stores_.settings; }
    RunHistoryStore& history() { return *stores_.history; }
    GameCenterManager& gameCenter() { return *stores_.gameCenter; }
    ChangeSignal& changes() { return changes_; }

    // The screens open the history, settings and leaderboard screens themselves.
    void setScreen(Screen screen);
    // An interface sound at full volume, for the screens' own controls.
    void playSound(SFX sfx) { services_.sounds.play(sfx, 1.0f); }
    // The current date as the model reads it (the screens' countdown).
    Date now() const { return services_.now(); }

    // ---- Lifecycle ----
    void onLaunch();
    DailyInfo makeToday() const;
    void refreshToday();
    void startRun(RunMode mode, PlayerClass playerClass, TrailStyle trail);
    void endSession();

    // ---- Actions ----
    void playDaily();
    void choosePractice();
    void startSelectedRun();
    void backToTitle();
    void pause();
    void resume();
    void restartRun();
    void abandonRun();
    void playAgain();
    void finishRun(const RunResult& result);

    // Whether a finished run is stored and submitted: no autopilot, no assist, no smoke run.
    bool runCounts() const;
    // The help line a run's display shows at its start.
    static std::string controlsHint(PlayerClass playerClass);

    // ---- Smoke run ----
    void startSmokeRun();
    void smokeTick();
    void writeSmokeReport(const RunResult& result);
    void finishSmoke(const nlohmann::json& report);
    std::optional<std::filesystem::path> smokeDirectory() const;
    // The thirteen keys of a finished run's report.
    static nlohmann::json smokeReport(const RunResult& result, bool shareCardWritten, double wallSeconds);
    bool smokeTimerRunning() const { return smokeTimer_.has_value(); }

private:
    // Runs `action` on the model as a later main-queue task, unless the model is gone.
    std::function<void()> weakTask(std::function<void(AppModel&)> action);
    void announce() { changes_.announce(); }
    // Forgets the last card and any card still being made.
    void clearShareCard();
    // Has the card of a finished run drawn and its PNG made, on the worker when there is one.
    void makeShareCard(const RunResult& result);
    // The whole card has come back from the worker.
    void collectShareCard();

    LaunchOptions options_;
    AppStores stores_;
    Services services_;
    ChangeSignal changes_;
    ShareCardJob shareCard_;
    std::vector<ChangeSignal::Subscription> cancellables_;

    Screen screen_ = Screen::title;
    RunMode pendingMode_ = RunMode::practice();
    std::unique_ptr<RunSession> session_;
    bool isPaused_ = false;
    std::optional<RunResult> lastResult_;
    bool lastResultIsBest_ = false;
    // A finished smoke run whose report waits for its card's PNG.
    bool smokeAwaitsCard_ = false;
    DailyInfo today_;

    bool launched_ = false;
    std::optional<MainQueue::TimerId> smokeTimer_;
    std::optional<MainQueue::TimerId> exitTimer_;
    std::optional<MainQueue::TimerId> dayTimer_;
    double smokeStarted_ = 0;  // monotonic seconds

    // Tasks and timers hold this weakly.
    std::shared_ptr<AppModel*> self_;
};

}  // namespace qv
