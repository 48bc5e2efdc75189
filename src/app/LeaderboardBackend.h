#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qv {

// The online leaderboard service the game talks to, reduced to the few requests it makes:
// sign the local player in, send a score, load a board's top entries. Replies may arrive on
// any thread; the caller moves them to the main thread.
class LeaderboardBackend {
public:
    struct Error {
        std::string localizedDescription;  // shown to the player as it comes
    };
    struct Player {
        std::string gamePlayerID;
        std::string displayName;
    };
    struct LocalPlayer {
        bool isAuthenticated = false;
        Player player;
    };
    // A sign-in view the service asks the game to show.
    struct SignInSheet {
        std::string title;
    };
    struct SignInReport {
        std::optional<SignInSheet> sheet;
        std::optional<Error> error;
    };
    struct Entry {
        Player player;
        std::int64_t rank = 0;  // 1 for the best
        std::int64_t score = 0;
    };
    enum class PlayerScope { global, friendsOnly };
    enum class TimeScope { today, week, allTime };
    struct EntryQuery {
        PlayerScope playerScope = PlayerScope::global;
        TimeScope timeScope = TimeScope::allTime;
        std::int64_t rangeStart = 1;   // first rank
        std::int64_t rangeLength = 50;
        friend bool operator==(const EntryQuery&, const EntryQuery&) = default;
    };
    struct LeaderboardsReply {
        std::optional<Error> error;
        std::vector<std::string> leaderboards;  // identifiers of the boards found
    };
    struct EntriesReply {
        std::optional<Error> error;
        std::vector<Entry> entries;     // in rank order
        std::optional<Entry> localEntry;  // the local player's, even outside the range
        std::int64_t totalPlayers = 0;
    };

    virtual ~LeaderboardBackend() = default;

    // Starts signing in. The service calls `handler` whenever the sign-in state changes,
    // any number of times.
    virtual void setAuthenticationHandler(std::function<void(SignInReport)> handler) = 0;
    // The local player as the service knows them now. Main thread.
    virtual LocalPlayer localPlayer() const = 0;
    // Sends one score, with a context value, to each leaderboard in turn.
    virtual void submitScore(std::int64_t score, std::int64_t context, std::vector<std::string> leaderboardIDs,
                             std::function<void(std::optional<Error>)> done) = 0;
    virtual void loadLeaderboards(std::vector<std::string> leaderboardIDs,
                                  std::function<void(LeaderboardsReply)> done) = 0;
    virtual void loadEntries(std::string leaderboardID, EntryQuery query, std::function<void(EntriesReply)> done) = 0;
};

}  // namespace qv
