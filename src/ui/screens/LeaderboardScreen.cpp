/*
 * Shows two boards side by side: scores fetched from the game service and the player's own daily
 * runs from the local history. Appearing or changing the scope starts a load, whose reply fills
 * the shared state and asks the navigator to refresh; the next layout then draws from that state.
 * A generation counter in the state decides which reply still counts. The local panel needs no
 * load, as it ranks stored runs during layout. Both panels turn their data into the same row type
 * and draw it with one function.
 */
#include "ui/screens/LeaderboardScreen.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/Controls.h"
#include "ui/kit/ClassPortrait.h"
#include "ui/screens/HistoryScreen.h"
#include "ui/screens/ScreenKit.h"

namespace qv::screens {

using namespace view;

namespace {

// Two independent signs use gold here: the rank for places 1 to 3, and the score and background
// for a highlighted row. A highlighted row in place 8 keeps a dim rank.
AnyView boardRowView(const BoardRow& row) {
    const Color rankColor = paletteColor(row.rank <= 3 ? Palette::goldColor : Palette::textDimColor);
    const Color scoreColor = paletteColor(row.highlighted ? Palette::goldColor : Palette::textColor);
    TextSpec name = textStyle(FontFace::medium, 13, paletteColor(Palette::textColor));
    name.lineLimit = 1;
    return hstack({text("#" + std::to_string(row.rank), monoStyle(13, rankColor))
                       .frame({.width = 46, .alignment = Alignment::leading()}),
                   // The name takes the row's free width (the flexible space of the row), so it is
                   // cut only when the row is really too narrow.
                   text(row.name, name).frame({.maxWidth = kInfinity, .alignment = Alignment::leading()}),
                   text(groupedNumber(row.score), monoStyle(13, scoreColor))},
                  10)
        .padding(EdgeInsets::symmetric(10, 7))
        .background(shape(Shape::roundedRect(10),
                          {.fill = Paint::solid(row.highlighted ? paletteColor(Palette::goldColor, 0.12)
                                                                : paletteColor(Palette::shadowColor, 0.5))}))
        .stateKey(row.id);
}

AnyView panelLabel(kit::Icon icon, const char* title, DisplayColor color) {
    return symbolLabel(icon, title, textStyle(FontFace::bold, 12, paletteColor(color), 1.2));
}

AnyView dimMessage(const std::string& message, double minHeight) {
    TextSpec spec = textStyle(FontFace::medium, 13, paletteColor(Palette::textDimColor));
    spec.alignment = TextAlign::center;
    return text(message, spec).frame({.maxWidth = kInfinity, .minHeight = minHeight});
}

}  // namespace

// The state lives behind a shared pointer so that a pending reply can hold a weak reference to it
// and find out whether the screen still exists.
LeaderboardScreen::LeaderboardScreen(ScreenServices services) : s_(services), state_(std::make_shared<State>()) {}

LeaderboardScreen::~LeaderboardScreen() = default;

void LeaderboardScreen::appear() { load(); }

// Moving the generation on makes a reply still under way fail its check, so it neither changes the
// state nor refreshes a screen that has gone. The next appearance starts a new load.
void LeaderboardScreen::disappear() { ++state_->generation; }

// Choosing the scope already shown does nothing, which avoids a needless load. Otherwise the
// refresh comes after load() has set the loading flag, so the spinner and the new local rows show
// before the reply arrives.
void LeaderboardScreen::setDaily(bool daily) {
    if (state_->daily == daily) return;
    state_->daily = daily;
    load();
    s_.navigator.refresh();
}

void LeaderboardScreen::load() {
    // Each load supersedes the ones before it: their replies, whenever they come, are dropped.
    const std::uint64_t generation = ++state_->generation;
    state_->loading = true;
    // The callback must not own the state: a strong reference would keep it alive after the screen
    // is destroyed. The navigator is held as a plain pointer and is used only once the state has
    // proved to be alive and current.
    std::weak_ptr<State> weak = state_;
    ScreenNavigator* nav = &s_.navigator;
    s_.gameCenter.loadBoard(state_->daily, [weak, generation, nav](GameCenterManager::Board board) {
        const std::shared_ptr<State> state = weak.lock();
        // If the scope changes during load 1, load 2 moves the generation to 2. The reply to load
        // 1 still carries 1 and is dropped, even when it comes last, so it cannot replace the
        // newer board.
        if (!state || state->generation != generation) return;
        state->board = std::move(board);
        state->loading = false;
        nav->refresh();
    });
}

LeaderboardScreen::ServiceRows LeaderboardScreen::serviceRows(const GameCenterManager::Board& board) {
    const auto rowOf = [](const GameCenterManager::Entry& e, bool highlighted) {
        return BoardRow{e.id, e.rank, e.name, e.score, highlighted};
    };
    ServiceRows out;
    for (const GameCenterManager::Entry& e : board.entries) out.rows.push_back(rowOf(e, e.isLocalPlayer));
    // The player's own entry is added separately only when the fetched entries do not contain an
    // equal one; otherwise the player would be listed twice.
    if (board.localEntry && std::find(board.entries.begin(), board.entries.end(), *board.localEntry) == board.entries.end()) {
        out.extraLocal = rowOf(*board.localEntry, true);
    }
    return out;
}

// Lowers every letter that does not start a word, so \"FLOOR REACHED\" becomes \"Floor Reached\".
// Only white space starts a new word; a letter after a hyphen is lowered.
std::string LeaderboardScreen::capitalizedWords(std::string_view text) {
    std::string out(text);
    bool wordStart = true;
    for (char& c : out) {
        // The character functions accept only unsigned char values or EOF, and a plain char may be
        // negative for bytes of non-ASCII text.
        const auto u = static_cast<unsigned char>(c);
        if (std::isspace(u)) {
            wordStart = true;
            continue;
        }
        c = static_cast<char>(wordStart ? std::toupper(u) : std::tolower(u));
        wordStart = false;
    }
    return out;
}

std::string LeaderboardScreen::localRowName(const RunResult& run) {
    const std::string tail = run.outcome == RunOutcome::victory ? formatRunTime(run.seconds) : capitalizedWords(run.headline());
    return std::string(kit::classDisplayName(run.playerClass)) + " · " + tail;
}

// For today's board the rows keep the order in which the history store returns the runs, without a
// limit. For the all-time board the daily runs are picked out, sorted by total score and cut to
// kAllTimeLocalRows. Either way, an empty result makes the panel show its message.
std::vector<BoardRow> LeaderboardScreen::localRows(const RunHistoryStore& history, bool daily, std::string_view todayKey) {
    std::vector<RunResult> runs;
    if (daily) {
        runs = history.dailyRuns(todayKey);
    } else {
        for (const RunResult& r : history.runs()) {
            if (r.mode.isDaily()) runs.push_back(r);
        }
        // The stable sort leaves runs with equal scores in the order the history holds them. The
        // cut must follow the sort, or high scores further down the history would be lost.
        std::stable_sort(runs.begin(), runs.end(),
                         [](const RunResult& a, const RunResult& b) { return totalScore(a) > totalScore(b); });
        if (runs.size() > kAllTimeLocalRows) runs.resize(kAllTimeLocalRows);
    }
    std::vector<BoardRow> rows;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // Ranks are positions counted from 1, so two equal scores still get different ranks. Only
        // the first row is highlighted.
        rows.push_back({runs[i].id.uuidString(), std::int64_t(i) + 1, localRowName(runs[i]), totalScore(runs[i]), i == 0});
    }
    return rows;
}

std::string LeaderboardScreen::boardMessage(const GameCenterManager::Board& board) {
    return board.message.value_or("No scores yet.");
}

// Loading is tested first, so the previous board, which stays in the state until a reply replaces
// it, is not shown under the new scope. The message appears only when loading is over and the
// board has no entries.
AnyView LeaderboardScreen::servicePanel() const {
    const State& st = *state_;
    // No "open the service's own board" link: this platform has no such view to open.
    AnyView header = panelLabel(kit::Icon::globe, "ONLINE", Palette::goldColor);
    AnyView content;
    if (st.loading) {
        content = spinner(paletteColor(Palette::goldColor)).frame({.maxWidth = kInfinity, .minHeight = 120}).id("leaderboardLoading");
    } else if (!st.board.entries.empty()) {
        const ServiceRows rows = serviceRows(st.board);
        std::vector<AnyView> views;
        for (const BoardRow& r : rows.rows) views.push_back(boardRowView(r));
        // The extra row goes below a thin line, which sets it apart from the entries above, as its
        // rank need not follow theirs.
        if (rows.extraLocal) {
            views.push_back(colorFill(paletteColor(Palette::violetColor)).frame({.height = 1, .maxWidth = kInfinity}));
            views.push_back(boardRowView(*rows.extraLocal));
        }
        content = scrollView(lazyVStack(std::move(views), 6), {.hugsContent = true}).id("leaderboardEntries");
    } else {
        content = dimMessage(boardMessage(st.board), 120).id("leaderboardMessage");
    }
    return neonPanel(vstack({header, content}, 8, HAlign::leading).padding(14), Palette::goldColor, 16).id("leaderboardService");
}

AnyView LeaderboardScreen::localPanel() const {
    const bool daily = state_->daily;
    const std::vector<BoardRow> rows = localRows(s_.history, daily, s_.navigator.today().dayKey);
    AnyView content;
    if (!rows.empty()) {
        std::vector<AnyView> views;
        for (const BoardRow& r : rows) views.push_back(boardRowView(r));
        content = scrollView(lazyVStack(std::move(views), 6), {.hugsContent = true}).id("localRuns");
    } else {
        content = dimMessage(daily ? "No daily run yet today." : "No daily runs yet.", 80).id("localRunsEmpty");
    }
    return neonPanel(vstack({panelLabel(kit::Icon::personFill, daily ? "YOUR RUNS TODAY" : "YOUR BEST DAILIES", Palette::cyanColor), content}, 8,
                            HAlign::leading)
                         .padding(14),
                     Palette::cyanColor, 16)
        .id("leaderboardLocal");
}

AnyView LeaderboardScreen::layout(view::Size available) const {
    ScreenNavigator& nav = s_.navigator;
    LeaderboardScreen* self = const_cast<LeaderboardScreen*>(this);
    // Segment 0 stands for the daily board in both directions, for the selected index and in the
    // change handler; the order of the segment titles must agree with both.
    AnyView picker = segmentedPicker({.segments = {"Today #" + std::to_string(nav.today().dayNumber), "All-time"},
                                      .selected = state_->daily ? 0 : 1,
                                      .onChange = [self](int segment) { self->setDaily(segment == 0); },
                                      .tint = paletteColor(Palette::goldColor)})
                         .frame({.width = 260})
                         .id("leaderboardScope")
                         .label("Board");
    // The local panel takes 36 percent of the width up to 320 points: 288 at a width of 800, and
    // the full 320 from about 889 on.
    const double localWidth = std::min(0.36 * available.width, 320.0);
    // The panels take the rest of the column from the top, each only as tall as it needs, so
    // the header and the picker stay where every other screen has its header.
    return menuColumn({hstack({screenHeader("LEADERBOARD", Palette::goldColor, [&nav] { nav.backToTitle(); }), picker}),
                       hstack({servicePanel().frame({.maxWidth = kInfinity}), localPanel().frame({.width = localWidth})}, 14,
                              VAlign::top)
                           .frame({.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = Alignment::top()})},
                      kMaxWidth, available);
}

AnyView LeaderboardScreen::body() const {
    return geometryReader([this](view::Size available) { return layout(available); });
}

}  // namespace qv::screens
