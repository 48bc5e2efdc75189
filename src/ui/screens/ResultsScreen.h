#pragma once

#include <memory>
#include <string>

#include "platform/ui/Views.h"
#include "ui/screens/ScreenServices.h"

namespace qv::screens {

// After a run: the share card's preview beside the headline, the class line with the best
// badge, the score panel and the actions (share, copy, play again, ranks, home). Create one
// each time the screen is shown: it grows in once, and COPIED / the share note last 1.6 s.
class ResultsScreen {
public:
    explicit ResultsScreen(ScreenServices services);
    ~ResultsScreen();
    ResultsScreen(const ResultsScreen&) = delete;
    ResultsScreen& operator=(const ResultsScreen&) = delete;

    view::AnyView body() const;

    static constexpr double kNoteSeconds = 1.6;
    // How long the line under the buttons says where the card went.
    static constexpr double kShareNoteSeconds = 4;
    static constexpr double kColumnMaxWidth = 460;

    // The preview's height for the available height.
    static double previewHeight(double availableHeight, bool compact);
    // "+1,250", or "—" for nothing.
    static std::string scorePartText(std::int64_t value);
    // "KNIGHT · 01:23.50".
    static std::string classLine(const RunResult& result);
    // "NEW DAILY BEST" or "NEW BEST".
    static std::string badgeText(const RunMode& mode);

    bool copied() const { return state_->copied; }
    const std::string& shareNote() const { return state_->shareNote; }

private:
    struct State {
        bool copied = false;
        std::string shareNote;  // shown under the buttons for a moment after a save
        std::uint64_t shareGeneration = 0;
    };
    void copy();
    void share();
    view::AnyView shareNoteLine(bool compact) const;
    // The card's place: a panel with the card's glow, under the card and in its stead.
    static view::AnyView cardPlace(double width, double height, Color glow);
    view::AnyView layout(view::Size available) const;
    view::AnyView rightColumn(const RunResult& result, view::Size available) const;
    view::AnyView scorePanel(const RunResult& result, bool compact) const;
    view::AnyView actions(const RunResult& result, bool compact) const;

    ScreenServices s_;
    std::shared_ptr<State> state_;
};

}  // namespace qv::screens
