#pragma once

#include <map>
#include <mutex>

#include "app/LeaderboardBackend.h"

namespace qv {

// A leaderboard service that answers from a script, for tests and the lab: every request
// is recorded, and each reply is given at once or held until released (from any thread).
class ScriptedLeaderboardBackend : public LeaderboardBackend {
public:
    struct Submission {
        std::int64_t score = 0;
        std::int64_t context = 0;
        std::vector<std::string> leaderboardIDs;
    };
    struct EntriesRequest {
        std::string leaderboardID;
        EntryQuery query;
    };

    // The script.
    LocalPlayer local;
    std::optional<Error> submitError;
    std::optional<Error> leaderboardsError;
    bool leaderboardsSetUp = true;  // false: no board found under the identifier
    std::optional<Error> entriesError;
    std::map<std::string, EntriesReply> boards;  // by identifier; unknown ones are empty
    bool holdReplies = false;

    // Calls the installed sign-in handler as the service would.
    void reportSignIn(SignInReport report);
    // Gives every held reply, in the order the requests came.
    void releaseReplies();

    // What was asked.
    int handlerInstalls() const { return handlerInstalls_; }
    bool hasHandler() const { return static_cast<bool>(handler_); }
    std::vector<Submission> submissions;
    std::vector<std::vector<std::string>> leaderboardRequests;
    std::vector<EntriesRequest> entriesRequests;

    void setAuthenticationHandler(std::function<void(SignInReport)> handler) override;
    LocalPlayer localPlayer() const override { return local; }
    void submitScore(std::int64_t score, std::int64_t context, std::vector<std::string> leaderboardIDs,
                     std::function<void(std::optional<Error>)> done) override;
    void loadLeaderboards(std::vector<std::string> leaderboardIDs, std::function<void(LeaderboardsReply)> done) override;
    void loadEntries(std::string leaderboardID, EntryQuery query, std::function<void(EntriesReply)> done) override;

private:
    void reply(std::function<void()> send);

    std::function<void(SignInReport)> handler_;
    int handlerInstalls_ = 0;
    std::mutex mutex_;
    std::vector<std::function<void()>> held_;
};

}  // namespace qv
