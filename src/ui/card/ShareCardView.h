#pragma once

#include <string>

#include "art/Palette.h"
#include "platform/canvas/Canvas.h"
#include "world/RunResult.h"

namespace qv {

// The 1080 x 1350 picture that sums a finished run up: mode and date, verdict, class, time,
// score, four statistics and the route map, in points of a scale-1 canvas.
struct ShareCardView {
    RunResult result;
    bool isBest = false;  // the run set a new best score

    static constexpr int kWidth = 1080;
    static constexpr int kHeight = 1350;

    // "DAILY DUNGEON #12 · DEC 21, 2026" or "PRACTICE RUN · SEED 00AB12".
    std::string subtitle() const;
    // "SLAIN", "NOT REACHED" or "PHASE 2/3".
    std::string bossText() const;
    // 100 for a headline of at most 12 characters, else 84.
    double headlineSize() const;
    // "NEW DAILY BEST" or "NEW PERSONAL BEST".
    std::string badgeText() const;
    std::string routeTitle() const;
    std::string footer() const;
    DisplayColor outcomeColor() const;
    // The value size of a tile: 70 when large, 28 for values of 8 or more characters, else 40.
    static double statValueSize(bool large, const std::string& value);

    // The whole card into the top-down space over (0, 0, kWidth, kHeight).
    void draw(Canvas& canvas) const;
};

}  // namespace qv
