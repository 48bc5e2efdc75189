/*
 * Shows the stored runs as a scrolling list of cards under a row of summary figures. Each layout
 * reads the history store afresh, turns its totals into labelled strings, and builds one card per
 * run in the order the store gives them. The free functions for score, mode and date hold the
 * formatting apart from the views, and the total score is also what other screens can rank runs
 * by.
 */
#include "ui/screens/HistoryScreen.h"

#include <ctime>

#include "ui/kit/ClassPortrait.h"
#include "ui/screens/ScreenKit.h"

namespace qv::screens {

using namespace view;

namespace {
constexpr const char* kNone = "—";
}  // namespace

std::int64_t totalScore(const RunResult& run) { return run.score.total(); }

// The number is the one kept in the run's own mode, so an old daily run goes on showing the day it
// was played for.
std::string modeLabel(const RunMode& mode) {
    return mode.isDaily() ? "DAILY #" + std::to_string(mode.dayNumber) : "PRACTICE";
}

std::string rowDateText(Date date) {
    // Whole seconds straight to time_t: the system clock counts nanoseconds in 64 bits, which
    // ends in the year 2262, while a stored date may be as late as 9999.
    const std::time_t t = static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(date).time_since_epoch().count());
    std::tm local{};
    // The conversion fails when the year does not fit the calendar structure; the row then gets an
    // empty date text.
    if (!localtime_r(&t, &local)) return {};
    char buffer[64];
    // A result of 0 means the text did not fit, and the buffer's contents are then unspecified, so
    // they must not be returned. The dash in %-d and %-I is an extension of the platform's C
    // library that drops the leading zero: \"4:53\", not \"04:53\".
    if (std::strftime(buffer, sizeof buffer, "%b %-d, %Y at %-I:%M %p", &local) == 0) return {};
    return buffer;
}

// Figures that have no meaning yet show a dash: the best score while it is below 1, the fastest
// time while no win exists. The counts and the streak show their number even at zero, as in
// \"0d\".
std::vector<SummaryPill> HistoryScreen::summary(const RunHistoryStore& history, std::string_view todayKey) {
    const std::int64_t best = history.bestScore();
    const std::optional<RunResult> fastest = history.fastestWin();
    return {
        {"RUNS", std::to_string(history.runs().size()), Palette::cyanColor},
        {"VICTORIES", std::to_string(history.winCount()), Palette::goldColor},
        {"BEST SCORE", best < 1 ? kNone : groupedNumber(best), Palette::magentaColor},
        {"FASTEST WIN", fastest ? formatRunTime(fastest->seconds) : kNone, Palette::limeColor},
        {"DAILY STREAK", std::to_string(history.dailyStreak(todayKey)) + "d", Palette::orangeColor},
    };
}

// The outcome colours the headline and the panel, gold for a victory, while the mode label takes
// its colour from the mode alone. A won practice run therefore has a cyan label on a gold panel.
AnyView HistoryScreen::row(const RunResult& run, bool compact) {
    const bool won = run.outcome == RunOutcome::victory;
    const DisplayColor modeColor = run.mode.isDaily() ? Palette::goldColor : Palette::cyanColor;
    AnyView lines = vstack(
        {text(modeLabel(run.mode), textStyle(FontFace::bold, 11, paletteColor(modeColor), 1)),
         text(run.headline(), textStyle(FontFace::heavy, compact ? 14 : 16,
                                        paletteColor(won ? Palette::goldColor : Palette::redColor))),
         text(rowDateText(run.date), textStyle(FontFace::medium, 11, paletteColor(Palette::textDimColor)))},
        2, HAlign::leading);
    AnyView figures = vstack({text(groupedNumber(totalScore(run)), monoStyle(compact ? 15 : 18, paletteColor(Palette::textColor))),
                              text(formatRunTime(run.seconds), monoStyle(12, paletteColor(Palette::textDimColor)))},
                             2, HAlign::trailing);
    AnyView content = hstack({classPortrait(run.playerClass, compact ? 36 : 44), lines, spacer(8), figures}, 12)
                          .padding(EdgeInsets::symmetric(14, compact ? 6 : 10));
    // Keying the row by the run's id ties its view state to the run rather than to its position,
    // which shifts when runs are added.
    return neonPanel(content, won ? Palette::goldColor : Palette::violetColor, 14)
        .stateKey(run.id.uuidString());
}

// The pills stay in place even with no runs; only the area under them switches between the list
// and the message.
AnyView HistoryScreen::layout(view::Size available) const {
    const bool compact = isCompact(available);
    std::vector<AnyView> pills;
    for (const SummaryPill& p : summary(s_.history, s_.navigator.today().dayKey)) {
        pills.push_back(statPill(p.title, p.value, p.color));
    }
    AnyView content;
    if (!s_.history.runs().empty()) {
        std::vector<AnyView> rows;
        for (const RunResult& run : s_.history.runs()) rows.push_back(row(run, compact));
        // The rows' glows may spill into the gap above the list and past its sides.
        const double gap = ColumnFrame::forSize(available).spacing;
        content = scrollView(lazyVStack(std::move(rows), 8).padding(EdgeInsets{0, 0, 12, 0}),
                             {.clipOutset = {gap, kGlowReach, kGlowReach, kGlowReach}})
                      .id("historyList");
    } else {
        content = vstack({symbol(kit::Icon::figureRun, 40, paletteColor(Palette::violetColor)),
                          text("No runs yet", textStyle(FontFace::heavy, 22, paletteColor(Palette::textColor))).id("historyEmpty"),
                          text("Today's dungeon is waiting. Every run you finish shows up here.",
                               textStyle(FontFace::medium, 14, paletteColor(Palette::textDimColor)))},
                         10)
                      .frame({.maxWidth = kInfinity, .maxHeight = kInfinity});
    }
    ScreenNavigator& nav = s_.navigator;
    return menuColumn({screenHeader("RUN HISTORY", Palette::limeColor, [&nav] { nav.backToTitle(); }),
                       hstack(std::move(pills), 10), content},
                      kMaxWidth, available);
}

AnyView HistoryScreen::body() const {
    return geometryReader([this](view::Size available) { return layout(available); });
}

}  // namespace qv::screens
