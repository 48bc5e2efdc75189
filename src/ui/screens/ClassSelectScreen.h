#pragma once

#include <array>
#include <string>

#include "platform/ui/Views.h"
#include "ui/screens/ScreenServices.h"

namespace qv::screens {

// The choice before a run: three class cards, four trail swatches and START RUN. The choice
// lives in the settings store, written on every tap; the screen keeps nothing.
class ClassSelectScreen {
public:
    explicit ClassSelectScreen(ScreenServices services) : s_(services) {}

    view::AnyView body() const;

    static constexpr double kMaxRowWidth = 980;
    // How many looks a card's frame takes on its way between chosen and not (each painted
    // once a selection, instead of one a frame).
    static constexpr double kSelectionLookSteps = 6;

    struct Ability {
        const char* kind;
        const char* name;
        const char* detail;
    };
    struct ClassCard {
        PlayerClass playerClass;
        const char* tagline;
        std::array<int, 4> stats;  // POWER, RANGE, SPEED, DEFENSE: lit bars out of five
        std::array<Ability, 3> abilities;  // ATTACK, SPECIAL, PASSIVE
    };
    static const std::array<ClassCard, 3>& cards();

    // "DAILY DUNGEON #12" or "PRACTICE RUN".
    static std::string headerTitle(const RunMode& pendingMode, const DailyInfo& today);
    // The swatch of a trail: a dark disc with the trail's colour ring, or the no-trail mark.
    static view::AnyView trailSwatch(TrailStyle trail, bool selected, double size);

private:
    view::AnyView layout(view::Size available) const;
    view::AnyView card(const ClassCard& card, bool selected, bool compact) const;

    ScreenServices s_;
};

}  // namespace qv::screens
