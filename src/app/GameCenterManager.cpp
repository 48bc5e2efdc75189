/*
 * Checks the enabled and signed-in state before asking the online service for anything, and turns
 * its replies into status text, boards or a plain yes or no. Replies pass through `onMain`, which
 * moves them to the main queue and drops them once the manager is gone. `authenticate` has to come
 * first, because the signed-in flag that `submit` and `loadBoard` test is set only by a sign-in
 * report. Loading a board takes two requests, one for the leaderboard and one for its entries.
 */
#include "app/GameCenterManager.h"

namespace qv {

// Members are set in the order the class declares them: `isEnabled_` before `status_` reads it,
// and both before `backend` is moved away. With `enabled` true but a null backend, `isEnabled_` is
// false and `reason` becomes the status.
GameCenterManager::GameCenterManager(bool enabled, std::string reason, MainQueue& queue,
                                     std::unique_ptr<LeaderboardBackend> backend)
    : isEnabled_(enabled && backend != nullptr),
      status_(isEnabled_ ? std::string(kSigningIn) : std::move(reason)),
      queue_(queue),
      backend_(std::move(backend)),
      self_(std::make_shared<GameCenterManager*>(this)) {}

// Drops the lasting strong reference before any member is destroyed, so tasks still queued find
// nothing to lock.
GameCenterManager::~GameCenterManager() { self_.reset(); }

template <class Reply>
std::function<void(Reply)> GameCenterManager::onMain(std::function<void(GameCenterManager&, Reply)> handle) {
    // The queue pointer is captured separately because a reply may arrive after the manager has
    // gone; the queue itself must still exist then. The lock is taken inside the posted task, not
    // on arrival, since the manager can also go between the two.
    std::weak_ptr<GameCenterManager*> weak = self_;
    MainQueue* queue = &queue_;
    return [weak, queue, handle = std::move(handle)](Reply reply) {
        queue->post([weak, handle, reply = std::move(reply)]() mutable {
            if (auto self = weak.lock()) handle(**self, std::move(reply));
        });
    };
}

void GameCenterManager::setStatus(std::string status) {
    status_ = std::move(status);
    changes_.announce();
}

void GameCenterManager::setSheetPresenter(std::function<void(const LeaderboardBackend::SignInSheet&)> presenter) {
    presentSheet_ = std::move(presenter);
}

void GameCenterManager::authenticate() {
    if (!isEnabled_ || started_) return;
    started_ = true;
    backend_->setAuthenticationHandler(onMain<LeaderboardBackend::SignInReport>(
        [](GameCenterManager& self, LeaderboardBackend::SignInReport report) {
            self.handleAuthentication(report.sheet, report.error);
        }));
}

void GameCenterManager::handleAuthentication(const std::optional<LeaderboardBackend::SignInSheet>& sheet,
                                             const std::optional<LeaderboardBackend::Error>& error) {
    // A report with a sheet only asks for the view to be shown; the signed-in state and the status
    // stay as they were.
    if (sheet) {
        if (presentSheet_) presentSheet_(*sheet);
        return;
    }
    // The backend's current player decides the outcome, not the report, so an error matters only
    // when nobody is signed in.
    auto local = backend_ ? backend_->localPlayer() : LeaderboardBackend::LocalPlayer{};
    isAuthenticated_ = local.isAuthenticated;
    playerName_ = isAuthenticated_ ? std::optional(local.player.displayName) : std::nullopt;
    if (isAuthenticated_) {
        setStatus(kSignedInPrefix + local.player.displayName);
    } else if (!error) {
        setStatus(kSignedOut);
    } else {
        setStatus(kUnavailablePrefix + error->localizedDescription);
    }
}

void GameCenterManager::submit(const RunResult& result, std::string_view todayKey, std::function<void(bool)> done) {
    // Captures `done` by reference, so it may be used only before `done` is moved into the reply
    // handler below.
    auto finish = [&](bool accepted) {
        if (done) done(accepted);
    };
    // A daily run begun before the day changes keeps its old key and is refused once `todayKey`
    // has moved on.
    if (!isEnabled_ || !isAuthenticated_ || !result.mode.isDaily() || result.mode.dayKey != todayKey) {
        finish(false);
        return;
    }
    backend_->submitScore(
        result.score.total(), result.mode.dayNumber, {kDailyLeaderboard, kAllTimeLeaderboard},
        onMain<std::optional<LeaderboardBackend::Error>>(
            [done = std::move(done)](GameCenterManager& self, std::optional<LeaderboardBackend::Error> error) {
                // Only the text changes; the player stays signed in, so later scores are still
                // sent.
                if (error) self.setStatus(kSubmitFailedPrefix + error->localizedDescription);
                if (done) done(!error);
            }));
}

void GameCenterManager::loadBoard(bool daily, std::function<void(Board)> done) {
    if (!isEnabled_) {
        done(Board::withMessage(kBoardsNotInThisVersion));
        return;
    }
    if (!isAuthenticated_) {
        // The status doubles as the board's message, for instance the signing-in text while no
        // report has come yet.
        done(Board::withMessage(status_));
        return;
    }
    backend_->loadLeaderboards(
        {daily ? kDailyLeaderboard : kAllTimeLeaderboard},
        onMain<LeaderboardBackend::LeaderboardsReply>(
            [done = std::move(done)](GameCenterManager& self, LeaderboardBackend::LeaderboardsReply reply) {
                if (reply.error) {
                    done(Board::withMessage(kLoadFailedPrefix + reply.error->localizedDescription));
                } else if (reply.leaderboards.empty()) {
                    done(Board::withMessage(kNotSetUp));
                } else {
                    // Only one leaderboard was asked for, so the first in the reply is taken.
                    self.loadEntries(reply.leaderboards.front(), done);
                }
            }));
}

void GameCenterManager::loadEntries(std::string leaderboardID, std::function<void(Board)> done) {
    LeaderboardBackend::EntryQuery query;
    // Both boards use this same query and differ only in the leaderboard ID. Start 1 with length
    // 50 asks for places 1 to 50.
    query.playerScope = LeaderboardBackend::PlayerScope::global;
    query.timeScope = LeaderboardBackend::TimeScope::allTime;
    query.rangeStart = 1;
    query.rangeLength = kBoardSize;
    backend_->loadEntries(
        std::move(leaderboardID), query,
        onMain<LeaderboardBackend::EntriesReply>(
            [done = std::move(done)](GameCenterManager& self, LeaderboardBackend::EntriesReply reply) {
                if (reply.error) {
                    done(Board::withMessage(kLoadFailedPrefix + reply.error->localizedDescription));
                    return;
                }
                Board board;
                for (const auto& entry : reply.entries) board.entries.push_back(self.makeEntry(entry));
                if (reply.localEntry) board.localEntry = self.makeEntry(*reply.localEntry);
                board.totalPlayers = reply.totalPlayers;
                // An empty list still keeps the local entry and the player total beside the
                // message.
                if (board.entries.empty()) board.message = kNoScores;
                done(std::move(board));
            }));
}

GameCenterManager::Entry GameCenterManager::makeEntry(const LeaderboardBackend::Entry& entry) const {
    // The local player's row is found by player ID, not by display name.
    std::string localID = backend_ ? backend_->localPlayer().player.gamePlayerID : std::string();
    return Entry{entry.player.gamePlayerID, entry.rank, entry.player.displayName, entry.score,
                 entry.player.gamePlayerID == localID};
}

}  // namespace qv
