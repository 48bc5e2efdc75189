#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ChangeSignal.h"
#include "app/LeaderboardBackend.h"
#include "platform/dispatch/MainQueue.h"
#include "world/RunResult.h"

namespace qv {

// The online leaderboards: signs the local player in, sends the score of a counted daily run
// of the current day to the daily and the all-time board, and loads a board's top 50 for the
// leaderboard screen. Every failure becomes the one-line status text or a board's message;
// nothing is thrown. Runs on the main thread; the service's replies come back as main-queue
// tasks that hold the manager weakly.
class GameCenterManager {
public:
    struct Entry {
        std::string id;  // the player's identifier
        std::int64_t rank = 0;
        std::string name;
        std::int64_t score = 0;
        bool isLocalPlayer = false;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    struct Board {
        std::vector<Entry> entries;  // in the order the service gives them
        std::optional<Entry> localEntry;
        std::int64_t totalPlayers = 0;
        std::optional<std::string> message;

        static Board empty() { return {}; }
        static Board withMessage(std::string message) {
            Board b;
            b.message = std::move(message);
            return b;
        }
        friend bool operator==(const Board&, const Board&) = default;
    };

    static constexpr const char* kDailyLeaderboard = "com.quorvale.leaderboard.daily";
    static constexpr const char* kAllTimeLeaderboard = "com.quorvale.leaderboard.alltime";

    // Status texts.
    static constexpr const char* kSigningIn = "Signing in to online leaderboards…";
    static constexpr const char* kTurnedOff = "Online leaderboards are turned off for this session.";
    static constexpr const char* kNotInThisVersion =
        "Online leaderboards are not available in this version. Your runs and bests are saved on this computer.";
    static constexpr const char* kSignedInPrefix = "Signed in as ";
    static constexpr const char* kSignedOut = "Sign in to online leaderboards in Settings to join them.";
    static constexpr const char* kUnavailablePrefix = "Online leaderboards unavailable: ";
    static constexpr const char* kSubmitFailedPrefix = "Couldn't submit score: ";
    // Board messages.
    static constexpr const char* kBoardsNotInThisVersion = "Online leaderboards are not available in this version.";
    static constexpr const char* kLoadFailedPrefix = "Couldn't load the leaderboard: ";
    static constexpr const char* kNotSetUp = "Leaderboard not set up yet.";
    static constexpr const char* kNoScores = "No scores yet today. Be the first.";

    static constexpr std::int64_t kBoardSize = 50;

    // Whether this build may use the online service. No build for this platform carries the
    // capability, so the service is always created disabled here.
    static bool hasGameCenterEntitlement() { return false; }

    // A disabled service shows `reason` as its status for good. An enabled one needs a
    // backend; without one it counts as disabled.
    GameCenterManager(bool enabled, std::string reason, MainQueue& queue,
                      std::unique_ptr<LeaderboardBackend> backend = nullptr);
    ~GameCenterManager();
    GameCenterManager(const GameCenterManager&) = delete;
    GameCenterManager& operator=(const GameCenterManager&) = delete;

    bool isEnabled() const { return isEnabled_; }
    bool isAuthenticated() const { return isAuthenticated_; }
    const std::optional<std::string>& playerName() const { return playerName_; }
    const std::string& status() const { return status_; }
    bool started() const { return started_; }

    // Shows the service's sign-in view over the game's window; without one the view is not shown.
    void setSheetPresenter(std::function<void(const LeaderboardBackend::SignInSheet&)> presenter);

    // Installs the sign-in handler, once; nothing when disabled.
    void authenticate();
    // One sign-in report of the service.
    void handleAuthentication(const std::optional<LeaderboardBackend::SignInSheet>& sheet,
                              const std::optional<LeaderboardBackend::Error>& error);

    // Sends a daily result of `todayKey` to both boards; `done` learns whether the service
    // took it. Refused at once (false) when disabled, signed out, for practice runs and for
    // a daily of another day.
    void submit(const RunResult& result, std::string_view todayKey, std::function<void(bool)> done = {});
    // The daily or the all-time board. `done` runs at once when no request is needed, else
    // from a main-queue task (never when the manager is gone by then).
    void loadBoard(bool daily, std::function<void(Board)> done);

    Entry makeEntry(const LeaderboardBackend::Entry& entry) const;

    ChangeSignal& changes() { return changes_; }

private:
    // Wraps a reply of the service so that it runs on the main queue, and only while this
    // manager still exists.
    template <class Reply>
    std::function<void(Reply)> onMain(std::function<void(GameCenterManager&, Reply)> handle);
    void setStatus(std::string status);
    void loadEntries(std::string leaderboardID, std::function<void(Board)> done);

    bool isEnabled_;
    bool isAuthenticated_ = false;
    std::optional<std::string> playerName_;
    std::string status_;
    bool started_ = false;

    MainQueue& queue_;
    std::unique_ptr<LeaderboardBackend> backend_;
    std::function<void(const LeaderboardBackend::SignInSheet&)> presentSheet_;
    ChangeSignal changes_;
    std::shared_ptr<GameCenterManager*> self_;
};

}  // namespace qv
