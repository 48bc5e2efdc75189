#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Views.h"
#include "ui/screens/ScreenServices.h"

namespace qv::screens {

// One row of a board: a service entry or a stored run.
struct BoardRow {
    std::string id;
    std::int64_t rank = 0;
    std::string name;
    std::int64_t score = 0;
    bool highlighted = false;
};

// The online board (today's daily or all-time) beside the player's own stored daily runs.
// Each time the screen appears and each time the choice changes it loads that board; a reply
// to a load that has since been superseded is dropped, so the board shown always belongs to
// the current choice. Create one each time the screen is shown.
class LeaderboardScreen {
public:
    explicit LeaderboardScreen(ScreenServices services);
    ~LeaderboardScreen();
    LeaderboardScreen(const LeaderboardScreen&) = delete;
    LeaderboardScreen& operator=(const LeaderboardScreen&) = delete;

    view::AnyView body() const;

    // The screen came into view: loads the chosen board.
    void appear();
    // The screen left the view: a load still running is dropped when its reply comes.
    void disappear();
    // The picker: true for today's board, false for all-time. A change starts a new load.
    void setDaily(bool daily);

    bool daily() const { return state_->daily; }
    bool loading() const { return state_->loading; }
    const GameCenterManager::Board& board() const { return state_->board; }

    static constexpr double kMaxWidth = 980;
    static constexpr std::size_t kAllTimeLocalRows = 20;

    // The service board's rows: its entries, then the local entry when it is not among them.
    struct ServiceRows {
        std::vector<BoardRow> rows;
        std::optional<BoardRow> extraLocal;  // after a violet divider
    };
    static ServiceRows serviceRows(const GameCenterManager::Board& board);
    // The local panel's rows: today's daily runs, or the best 20 dailies of any day.
    static std::vector<BoardRow> localRows(const RunHistoryStore& history, bool daily, std::string_view todayKey);
    // The name of a local row: "Knight · 04:12.33" or "Archer · Fell In Room 4".
    static std::string localRowName(const RunResult& run);
    // "FELL IN ROOM 4" -> "Fell In Room 4".
    static std::string capitalizedWords(std::string_view text);
    // The panel's message when a board has no entries.
    static std::string boardMessage(const GameCenterManager::Board& board);

private:
    struct State {
        bool daily = true;
        GameCenterManager::Board board = GameCenterManager::Board::empty();
        bool loading = false;
        std::uint64_t generation = 0;
    };
    void load();
    view::AnyView layout(view::Size available) const;
    view::AnyView servicePanel() const;
    view::AnyView localPanel() const;

    ScreenServices s_;
    std::shared_ptr<State> state_;
};

}  // namespace qv::screens
