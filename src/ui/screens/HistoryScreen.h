#pragma once

#include <string>
#include <vector>

#include "art/Palette.h"
#include "platform/ui/Views.h"
#include "ui/screens/ScreenServices.h"
#include "world/RunResult.h"

namespace qv::screens {

// One summary figure over the history list.
struct SummaryPill {
    std::string title;
    std::string value;
    DisplayColor color;
};

// Every stored run, newest first, under five summary figures; an empty history shows a
// message instead of the list. Its only action is the way back.
class HistoryScreen {
public:
    explicit HistoryScreen(ScreenServices services) : s_(services) {}

    view::AnyView body() const;

    static constexpr double kMaxWidth = 900;

    // RUNS, VICTORIES, BEST SCORE, FASTEST WIN and DAILY STREAK, left to right.
    static std::vector<SummaryPill> summary(const RunHistoryStore& history, std::string_view todayKey);
    // The one-line card of a finished run.
    static view::AnyView row(const RunResult& run, bool compact);

private:
    view::AnyView layout(view::Size available) const;

    ScreenServices s_;
};

// The sum of a run's seven score parts.
std::int64_t totalScore(const RunResult& run);
// "DAILY #12" or "PRACTICE".
std::string modeLabel(const RunMode& mode);
// A run's end as the history rows show it, in the user's time zone: "Dec 16, 2026 at 4:53 PM".
std::string rowDateText(Date date);

}  // namespace qv::screens
