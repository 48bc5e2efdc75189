/*
 * A request's answer is built from the script as it stands when the request arrives, then bound
 * into a callback that `reply` runs or queues. Changing the script later does not alter a reply
 * already held. The mutex guards the held queue alone, not the script, the records or the handler.
 */
#include "app/ScriptedLeaderboardBackend.h"

namespace qv {

void ScriptedLeaderboardBackend::reply(std::function<void()> send) {
    // Clearing `holdReplies` affects later requests only; replies already held still wait for
    // `releaseReplies`.
    if (!holdReplies) {
        send();
        return;
    }
    std::lock_guard lock(mutex_);
    held_.push_back(std::move(send));
}

void ScriptedLeaderboardBackend::releaseReplies() {
    std::vector<std::function<void()>> replies;
    {
        std::lock_guard lock(mutex_);
        replies.swap(held_);
    }
    // Run outside the lock, so a callback that makes another request can queue its reply without
    // deadlock; that reply waits for the next release.
    for (auto& send : replies) send();
}

void ScriptedLeaderboardBackend::reportSignIn(SignInReport report) {
    if (handler_) handler_(std::move(report));
}

void ScriptedLeaderboardBackend::setAuthenticationHandler(std::function<void(SignInReport)> handler) {
    handler_ = std::move(handler);
    ++handlerInstalls_;
}

void ScriptedLeaderboardBackend::submitScore(std::int64_t score, std::int64_t context,
                                             std::vector<std::string> leaderboardIDs,
                                             std::function<void(std::optional<Error>)> done) {
    submissions.push_back({score, context, std::move(leaderboardIDs)});
    reply([done = std::move(done), error = submitError] { done(error); });
}

void ScriptedLeaderboardBackend::loadLeaderboards(std::vector<std::string> leaderboardIDs,
                                                  std::function<void(LeaderboardsReply)> done) {
    leaderboardRequests.push_back(leaderboardIDs);
    LeaderboardsReply answer;
    answer.error = leaderboardsError;
    // Boards not set up is no error: the reply then carries neither an error nor the identifiers.
    if (!answer.error && leaderboardsSetUp) answer.leaderboards = leaderboardIDs;
    reply([done = std::move(done), answer] { done(answer); });
}

void ScriptedLeaderboardBackend::loadEntries(std::string leaderboardID, EntryQuery query,
                                             std::function<void(EntriesReply)> done) {
    entriesRequests.push_back({leaderboardID, query});
    EntriesReply answer;
    if (entriesError) {
        answer.error = entriesError;
    } else if (auto it = boards.find(leaderboardID); it != boards.end()) {
        answer = it->second;
    }
    reply([done = std::move(done), answer] { done(answer); });
}

}  // namespace qv
