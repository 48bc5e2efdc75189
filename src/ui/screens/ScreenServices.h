#pragma once

#include <functional>
#include <optional>

#include "app/GameCenterManager.h"
#include "app/RunHistoryStore.h"
#include "app/SettingsStore.h"
#include "app/ShareImage.h"
#include "audio/SFX.h"
#include "world/DailyInfo.h"
#include "world/RunConfig.h"

namespace qv::screens {

// The screens the shell switches between.
enum class ScreenID { title, classSelect, playing, results, history, leaderboard, settings };

// Where the run in progress stands, as the pause menu shows it.
struct RunStanding {
    RunMode mode;
    PlayerClass playerClass = PlayerClass::knight;
    int roomId = 0;       // the id of the room the player is in
    double elapsed = 0;   // seconds of simulated run time
};

// What the screens ask of the application model. The shell implements it over its model;
// tests and the lab implement it with a recorder.
class ScreenNavigator {
public:
    virtual ~ScreenNavigator() = default;

    // Plays the back sound, ends any run session, shows the title and starts the menu music.
    virtual void backToTitle() = 0;
    // Shows another screen (the caller has played its sound).
    virtual void show(ScreenID screen) = 0;
    // Today's daily dungeon.
    virtual DailyInfo today() const = 0;
    // The mode the next run starts in (daily of today or practice), set by the title screen.
    virtual RunMode pendingMode() const = 0;
    // Starts a run of the pending mode with the chosen class and trail (plays its own sound).
    virtual void startRun(PlayerClass playerClass, TrailStyle trail) = 0;
    // One interface sound at volume 1.
    virtual void playSound(SFX sfx) = 0;

    // The last finished run, whether it set a new best, and its share card once rendered.
    virtual const RunResult* lastResult() const = 0;
    virtual bool lastResultIsBest() const = 0;
    virtual const ShareImage* shareImage() const = 0;
    // The share card is still being drawn (it comes later, unless it cannot be made).
    virtual bool shareCardPending() const { return false; }
    // A new run like the last one (plays its own sound).
    virtual void playAgain() = 0;
    // Puts text on the clipboard.
    virtual void copyToClipboard(const std::string& text) = 0;
    // Saves the share card where the player keeps pictures and puts its caption on the
    // clipboard, off the main thread; `noted` is then handed the short note the SHARE button
    // shows for a moment ("Card saved to ~/Pictures/Quorvale.png", or what went wrong), on
    // the main thread.
    virtual void shareCard(const ShareImage& image, std::function<void(std::string note)> noted) = 0;
    // Runs `task` on the main queue `seconds` from now.
    virtual void after(double seconds, std::function<void()> task) = 0;
    // A screen's own state changed outside the stores: rebuild it at the next frame.
    virtual void refresh() = 0;

    // ---- The run in progress (the pause menu) ----
    // Where it stands; none without a run.
    virtual std::optional<RunStanding> runStanding() const = 0;
    // Each plays its own sound: resumes the paused run, starts the same run afresh, or ends
    // it here and shows its results.
    virtual void resume() = 0;
    virtual void restartRun() = 0;
    virtual void abandonRun() = 0;
};

// Everything a screen reads and calls; all owned by the model's context and outliving the screen.
struct ScreenServices {
    ScreenNavigator& navigator;
    SettingsStore& settings;
    RunHistoryStore& history;
    GameCenterManager& gameCenter;
};

}  // namespace qv::screens
