/*
 * Shows the navigator's last run result as a card preview beside a scrolling column, sized from
 * the space the geometry reader reports. body() hands that size to layout(), which places the card
 * and calls rightColumn(), and that stacks the headline, scorePanel() and actions(). copy() and
 * share() write short-lived notes into the shared State and refresh, and timers take the notes
 * away again. The delayed callbacks hold State weakly and never touch the screen object, so they
 * do nothing once the screen is gone; the navigator must outlive them.
 */
#include "ui/screens/ResultsScreen.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/Controls.h"
#include "ui/kit/ClassPortrait.h"
#include "ui/kit/NeonButtonStyle.h"
#include "ui/kit/ScreenPainting.h"
#include "ui/screens/ScreenKit.h"

namespace qv::screens {

using namespace view;

namespace {

// `part` is a pointer to a member of the breakdown, not a value, so the table can be constant and
// one loop can read the same part from whichever run is shown.
struct ScoreRowSpec {
    const char* id;
    const char* label;
    std::int64_t ScoreBreakdown::*part;
    DisplayColor dot;
};

// The order here is the order on screen. The total comes from ScoreBreakdown::total() and not from
// these rows, so a part added to the breakdown needs its own entry here to be seen.
constexpr ScoreRowSpec kScoreRows[] = {
    {"resultsRow.kills", "Kills", &ScoreBreakdown::kills, Palette::magentaColor},
    {"resultsRow.loot", "Loot", &ScoreBreakdown::loot, Palette::cyanColor},
    {"resultsRow.coins", "Coins", &ScoreBreakdown::coins, Palette::goldColor},
    {"resultsRow.rooms", "Rooms cleared", &ScoreBreakdown::rooms, Palette::limeColor},
    {"resultsRow.boss", "Boss bonus", &ScoreBreakdown::boss, Palette::goldColor},
    {"resultsRow.time", "Time bonus", &ScoreBreakdown::time, Palette::cyanColor},
    {"resultsRow.hearts", "Hearts left", &ScoreBreakdown::hearts, Palette::redColor},
};

}  // namespace

ResultsScreen::ResultsScreen(ScreenServices services) : s_(services), state_(std::make_shared<State>()) {}

ResultsScreen::~ResultsScreen() = default;

// The height is what is left after a margin, capped at 620. In the roomy layout 600 gives 520, and
// from 700 up the cap holds; in the compact one 360 gives 332.
double ResultsScreen::previewHeight(double availableHeight, bool compact) {
    return std::min(620.0, availableHeight - (compact ? 28 : 80));
}

// Zero and negative values both give the dash, so a plus sign never stands before a minus.
std::string ResultsScreen::scorePartText(std::int64_t value) { return value >= 1 ? "+" + groupedNumber(value) : "—"; }

std::string ResultsScreen::classLine(const RunResult& result) {
    return upperCased(kit::classDisplayName(result.playerClass)) + " · " + formatRunTime(result.seconds);
}

std::string ResultsScreen::badgeText(const RunMode& mode) { return mode.isDaily() ? "NEW DAILY BEST" : "NEW BEST"; }

// Without a result nothing is copied and no sound plays. Otherwise the flag is set before the
// refresh so that the rebuilt button reads COPIED, and the timer later clears it and refreshes
// again.
void ResultsScreen::copy() {
    const RunResult* result = s_.navigator.lastResult();
    if (!result) return;
    s_.navigator.copyToClipboard(result->shareText());
    s_.navigator.playSound(SFX::uiConfirm);
    state_->copied = true;
    s_.navigator.refresh();
    // A weak hold keeps the waiting timer from extending the life of State after the screen has
    // been destroyed.
    std::weak_ptr<State> weak = state_;
    ScreenNavigator* nav = &s_.navigator;
    s_.navigator.after(kNoteSeconds, [weak, nav] {
        if (auto st = weak.lock()) {
            st->copied = false;
            nav->refresh();
        }
    });
}

// Does nothing until the card has been drawn. The note's timer starts in the save callback and not
// at the tap, so a slow save does not eat into the time the note is shown.
void ResultsScreen::share() {
    const ShareImage* image = s_.navigator.shareImage();
    if (!image) return;
    std::weak_ptr<State> weak = state_;
    ScreenNavigator* nav = &s_.navigator;
    // The note shows once the card is saved (on another thread), for a while from then.
    s_.navigator.shareCard(*image, [weak, nav](std::string note) {
        const auto state = weak.lock();
        if (!state) return;  // the screen has gone meanwhile
        state->shareNote = std::move(note);
        // Each note takes a new number and its timer remembers it. If note 1 comes at 0 s and note
        // 2 at 3 s, the timer at 4 s holds 1 while State holds 2, so it leaves the text alone;
        // note 2 is cleared at 7 s by its own timer.
        const std::uint64_t generation = ++state->shareGeneration;
        nav->refresh();
        nav->after(kShareNoteSeconds, [weak, nav, generation] {
            auto st = weak.lock();
            if (!st || st->shareGeneration != generation) return;
            st->shareNote.clear();
            nav->refresh();
        });
    });
}

// Lists the parts of the score over a thin divider and the total. A part worth nothing keeps its
// row, with a dimmed dash, so the panel has the same rows for every run.
AnyView ResultsScreen::scorePanel(const RunResult& result, bool compact) const {
    std::vector<AnyView> rows;
    const double size = compact ? 12 : 14;
    for (const ScoreRowSpec& spec : kScoreRows) {
        // Member access binds tighter than the pointer-to-member operator, so this reads the part
        // named by the row out of result.score.
        const std::int64_t value = result.score.*spec.part;
        TextSpec label = textStyle(FontFace::medium, size, paletteColor(Palette::textColor, 0.85));
        label.lineLimit = 1;
        label.minimumScale = 0.8;
        // The label takes the free width itself (the flexible space of the row, at least 4
        // points before the value), so it shrinks only when the cell is really too narrow.
        rows.push_back(hstack({shape(Shape::circle(), {.fill = Paint::solid(paletteColor(spec.dot))}).frame(7, 7),
                               text(spec.label, label).frame({.maxWidth = kInfinity, .alignment = Alignment::leading()}),
                               text(scorePartText(value),
                                    monoStyle(size, paletteColor(value >= 1 ? Palette::textColor : Palette::textDimColor)))
                                   .padding(EdgeInsets{0, 4 + 6, 0, 0})},
                              6)
                           .id(spec.id));
    }
    // Two columns fold the seven rows into four lines, which saves height on a compact screen.
    AnyView grid = lazyVGrid(std::move(rows), {.columns = compact ? 2 : 1,
                                               .columnSpacing = 18,
                                               .rowSpacing = compact ? 4.0 : 6.0,
                                               .minColumnWidth = 10,
                                               .cellAlignment = Alignment::leading()});
    AnyView total = hstack({text("SCORE", textStyle(FontFace::heavy, compact ? 16 : 20, paletteColor(Palette::textColor))), spacer(8),
                            text(groupedNumber(result.score.total()), monoStyle(compact ? 22 : 28, paletteColor(Palette::goldColor)))
                                .shadow(paletteColor(Palette::goldColor, 0.6), 8)
                                .id("resultsScore")});
    return neonPanel(vstack({grid, colorFill(paletteColor(Palette::violetColor)).frame({.height = 1, .maxWidth = kInfinity}), total}, 6)
                         .padding(compact ? 10 : 16),
                     Palette::violetColor, 18);
}

// Builds three rows of buttons: share and copy, play again, then ranks and home. The note line
// follows as a fourth row when a card exists or is on its way.
AnyView ResultsScreen::actions(const RunResult& result, bool compact) const {
    const double b = compact ? 42 : 52;
    // copy() and share() are not const, so this const builder needs the cast to call them. They
    // change the shared State and leave the screen's own members as they are. The callbacks keep
    // this raw pointer, so the screen must outlive its view.
    ResultsScreen* self = const_cast<ResultsScreen*>(this);
    ScreenNavigator& nav = s_.navigator;
    std::vector<AnyView> first;
    // While the card is being drawn SHARE keeps its place, so nothing moves when it comes.
    const bool cardComing = nav.shareImage() || nav.shareCardPending();
    // With neither a card nor one being drawn, SHARE is left out altogether, and the note line
    // below with it, since no note could come.
    if (cardComing) {
        first.push_back(neonButton(kit::iconLabel("SHARE", "square.and.arrow.up"), {Palette::cyanColor, true, b}, [self] { self->share(); })
                            .id("shareButton")
                            .hidden(!nav.shareImage()));
    }
    first.push_back(neonButton(state_->copied ? kit::iconLabel("COPIED", "checkmark") : kit::iconLabel("COPY TEXT", "doc.on.doc"),
                                   {Palette::cyanColor, false, b}, [self] { self->copy(); })
                        .id("copyText"));
    // The mode changes just the wording; both labels lead to the same playAgain() call.
    AnyView again = neonButton(kit::iconLabel(result.mode.isDaily() ? "RUN IT BACK" : "PLAY AGAIN", "arrow.counterclockwise"),
                               {Palette::magentaColor, true, b}, [&nav] { nav.playAgain(); })
                        .keyboardShortcut(Shortcut::defaultAction)
                        .id("playAgain");
    // The last row is lower than the ones above, at 0.85 of their height: 44.2 against 52, or 35.7
    // against 42 when compact. The tap sound is played here, before the screen changes.
    AnyView ranks = neonButton(kit::iconLabel("RANKS", "trophy.fill"), {Palette::goldColor, false, 0.85 * b}, [&nav] {
                        nav.playSound(SFX::uiTap);
                        nav.show(ScreenID::leaderboard);
                    }).id("resultsLeaderboard");
    AnyView home = neonButton(kit::iconLabel("HOME", "house.fill"), {Palette::textDimColor, false, 0.85 * b}, [&nav] { nav.backToTitle(); })
                       .keyboardShortcut(Shortcut::cancelAction)
                       .id("homeButton");
    std::vector<AnyView> rows{hstack(std::move(first), 10), hstack({again}, 10), hstack({ranks, home}, 10)};
    if (cardComing) rows.push_back(shareNoteLine(compact));
    return vstack(std::move(rows), compact ? 8 : 14);
}

AnyView ResultsScreen::shareNoteLine(bool compact) const {
    // The line keeps its height while empty, so the column does not move when a note comes.
    TextSpec spec = textStyle(FontFace::medium, compact ? 11.5 : 12.5, paletteColor(Palette::textColor, 0.85));
    spec.lineLimit = 1;
    spec.minimumScale = 0.7;
    // The height is taken from the same font style as the note and set as both minimum and
    // maximum, so a change of the text size carries over to the empty line.
    const double height = kit::lineHeight(spec.style);
    AnyView line = state_->shareNote.empty() ? spacer(0) : text(state_->shareNote, spec).id("shareNote");
    return line.frame({.maxWidth = kInfinity, .minHeight = height, .maxHeight = height, .alignment = Alignment::leading()});
}

// The outcome sets the headline's colour and its glow together: gold for a victory, red for
// anything else. The class line keeps the colour of the class.
AnyView ResultsScreen::rightColumn(const RunResult& result, view::Size available) const {
    const bool compact = isCompact(available);
    const bool won = result.outcome == RunOutcome::victory;
    const DisplayColor headlineColour = won ? Palette::goldColor : Palette::redColor;
    TextSpec headline = textStyle(FontFace::heavy, compact ? 34 : 48, paletteColor(headlineColour));
    headline.lineLimit = 1;
    headline.minimumScale = 0.6;
    std::vector<AnyView> classRow{
        text(classLine(result), textStyle(FontFace::bold, compact ? 12 : 14, paletteColor(kit::classColor(result.playerClass))))};
    // The badge joins the class line's row, so a new best adds no row to the column. Its fixed
    // size keeps it from being squeezed there.
    if (s_.navigator.lastResultIsBest()) {
        classRow.push_back(text(badgeText(result.mode), textStyle(FontFace::bold, 10, paletteColor(Palette::backgroundColor), 1))
                               .fixedSize(true, true)
                               .padding(EdgeInsets::symmetric(8, 3))
                               .background(shape(Shape::capsule(), {.fill = Paint::solid(paletteColor(Palette::limeColor))}))
                               .id("resultsBadge"));
    }
    AnyView block = vstack({text(result.mode.title(), textStyle(FontFace::bold, compact ? 11 : 13, paletteColor(Palette::goldColor), 1.5)),
                            text(result.headline(), headline).shadow(paletteColor(headlineColour, 0.8), 14).id("resultsHeadline"),
                            hstack(std::move(classRow), 10)},
                           4, HAlign::leading);
    // The minimum height makes short content fill the visible height; taller content grows past it
    // and scrolls.
    AnyView content = vstack({block, scorePanel(result, compact), actions(result, compact)}, compact ? 8 : 14, HAlign::leading)
                          .padding(EdgeInsets::vertical(compact ? 10 : 24))
                          .frame({.minHeight = available.height});
    // The clip area is widened at the sides so that the glow of buttons and panels is not cut off
    // at the column's edge.
    return scrollView(content, {.showsIndicators = false, .clipOutset = EdgeInsets::horizontal(kGlowReach)})
        .frame({.maxWidth = kColumnMaxWidth});
}

AnyView ResultsScreen::cardPlace(double width, double height, Color glow) {
    return shape(Shape::roundedRect(14), {.fill = Paint::solid(paletteColor(Palette::panelColor))})
        .frame(width, height)
        .shadow(glow, 22);
}

// Without a last result there is nothing to lay out, and the view is empty. Otherwise the same
// size and glow go to both forms of the preview, so the right column does not shift when the card
// arrives.
AnyView ResultsScreen::layout(view::Size available) const {
    const RunResult* result = s_.navigator.lastResult();
    if (!result) return emptyView();
    const bool compact = isCompact(available);
    const double h = previewHeight(available.height, compact);
    // The card is four fifths as wide as it is high: a height of 620 gives 496, and 520 gives 416.
    const double w = 0.8 * h;
    const bool won = result->outcome == RunOutcome::victory;
    // The card's place with its glow, and the card in a picture of its own over it (an empty
    // one while the card is being drawn): when the card comes nothing else is painted again.
    const Color glow = paletteColor(won ? Palette::goldColor : Palette::magentaColor, 0.5);
    AnyView preview;
    if (const ShareImage* card = s_.navigator.shareImage()) {
        preview = cardPlace(w, h, glow).overlay(image(card->preview(), card->image())
                                                    .frame(w, h)
                                                    .clipShape(Shape::roundedRect(14))
                                                    .id("shareCardImage")
                                                    .label("Share card")
                                                    .ownLayer());
    } else {
        preview = cardPlace(w, h, glow).id("sharePlaceholder").overlay(spacer(0).frame(w, h).ownLayer());
    }
    AnyView row = hstack({preview, rightColumn(*result, available)}, compact ? 20 : 40)
                      .padding(EdgeInsets::horizontal(ColumnFrame::forSize(available).horizontalPadding))
                      .frame({.maxWidth = kInfinity, .maxHeight = kInfinity});
    // The entrance runs from 0 to 1: the row starts transparent at 96% of its size, is half opaque
    // at 98% halfway, and ends opaque at full size. The row is captured by value because the
    // frames are drawn after layout() has returned.
    return animated(1, Animation::spring(0.5, 0.8),
                    // Every frame of the entrance wraps the row anew: the row itself is shared by them all.
                    [row](double t) { return row.frame(FrameSpec{}).opacity(t).scaleEffect(0.96 + 0.04 * t); }, 0.0);
}

// The reader calls back with the size it is given, and the callback holds `this`, so the screen
// has to stay alive as long as the view.
AnyView ResultsScreen::body() const {
    return geometryReader([this](view::Size available) { return layout(available); });
}

}  // namespace qv::screens
