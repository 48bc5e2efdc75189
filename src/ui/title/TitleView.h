#pragma once

#include <string>

#include "app/AppModel.h"
#include "platform/ui/Views.h"

namespace qv::ui {

// The first screen: the wordmark and today's Daily Dungeon panel on the left, the ways into a
// run and the three menu tiles on the right. It keeps no state: it reads the model and calls
// its actions.
struct TitleView {
    // Below this available height the compact layout applies.
    static constexpr double kCompactHeight = 520;

    // The texts the panel shows, from the model as it stands at `now`.
    struct Texts {
        std::string header;     // "DAILY DUNGEON #7"
        std::string date;       // DailyInfo::displayDate of today
        std::string countdown;  // "New dungeon in 05:12:09"
        std::string bestToday;  // grouped, or "—"
        std::string allTime;    // grouped, or "—"
        std::string streak;     // "3d"
    };
    static Texts texts(AppModel& model, Date now);
    static bool isCompact(double height) { return height < kCompactHeight; }

    // The whole screen for the space it is given.
    static view::AnyView body(AppModel& model);
    static view::AnyView layout(AppModel& model, view::Size size);
};

}  // namespace qv::ui
