/*
 * Lays out the title menu from the model: the wordmark and daily panel on the left, the ways into
 * a run and three menu tiles on the right. `body` waits for the size it is given, then `layout`
 * chooses between compact and normal measures and takes its strings from `texts`. Nothing is
 * stored between calls, so the figures are as fresh as the last layout; only the countdown renews
 * itself on a timer. Buttons act on the model alone, and the change of screen follows from there.
 */
#include "ui/title/TitleView.h"

#include <algorithm>
#include <cstdio>

#include "platform/ui/Controls.h"
#include "ui/kit/ContentKeys.h"
#include "ui/kit/Icon.h"
#include "ui/kit/IconLabel.h"
#include "ui/kit/NeonButtonStyle.h"
#include "ui/kit/NeonPanel.h"
#include "ui/kit/ScreenPainting.h"
#include "ui/kit/StatPill.h"
#include "ui/kit/Wordmark.h"
#include "ui/screens/ScreenKit.h"
#include "world/DailyInfo.h"

namespace qv::ui {

using view::AnyView;
using view::FrameSpec;
using view::kInfinity;

namespace {

const char* kEmDash = "\u2014";

// Kerning is not among the arguments of `named`, so it is set on the finished style; leaving it
// out means 0.
view::TextSpec textSpec(const char* face, double size, Color colour, double kerning = 0) {
    view::TextSpec spec = view::TextSpec::named(face, size, colour);
    spec.style.kerning = kerning;
    return spec;
}

// One of the three menu tiles: a symbol over a caption on a dark rounded plate.
AnyView iconTile(kit::Icon icon, std::string caption, DisplayColor tint, std::function<void()> action) {
    auto face = [](Canvas& canvas, Rect rect, kit::Icon icon, const std::string& caption, DisplayColor tint) {
        Path plate;
        plate.addRoundedRect(rect, 14);
        canvas.setFillColor(kit::color(Palette::shadowColor, 0.75));
        canvas.fill(plate);
        kit::rim(canvas, rect, 14, 1.5, kit::color(tint, 0.5));
        const Color ink = kit::color(tint);
        const TextStyle captionStyle{{FontFace::bold, 9.5}, 0.8};
        const double captionHeight = kit::lineHeight(captionStyle);
        const double symbolHeight = 17 * 1.05;
        // Symbol, a gap of 4 and caption are centred as one block. In a tile 52 high with a
        // caption 12 high the block is 17.85 + 4 + 12 = 33.85, so it starts 26 - 16.925 = 9.075
        // below the tile's top.
        const double top = rect.midY() - (symbolHeight + 4 + captionHeight) / 2;
        kit::drawIcon(canvas, icon, {rect.midX(), top + symbolHeight / 2}, 17, ink);
        TextFit fit;
        fit.maxWidth = std::max(0.0, rect.width - 8);
        fit.maxLines = 1;
        // A caption too wide for its single line may shrink to 0.7 of its size, which lets narrow
        // tiles keep the longer words.
        fit.minimumScale = 0.7;
        kit::Label text = kit::placeText(caption, captionStyle, {rect.x + 4, top + symbolHeight + 4, rect.width - 8, captionHeight},
                                         fit);
        kit::drawText(canvas, text.block, text.origin(), ink);
    };
    // Equal minimum and maximum fix the height at 52, while the unbounded width lets the tiles of
    // a row share the space.
    return view::button(std::move(action), view::paintOf(face, icon, std::move(caption), tint))
        .frame(FrameSpec{.maxWidth = kInfinity, .minHeight = 52, .maxHeight = 52});
}

}  // namespace

// Only the countdown goes by `now`. The number, date, best run and streak go by the model's own
// `today`, so past midnight they stay on the old day until the model moves on.
TitleView::Texts TitleView::texts(AppModel& model, Date now) {
    const DailyInfo& today = model.today();
    RunHistoryStore& history = model.history();
    Texts t;
    char number[32];
    // The cast makes the argument match `%lld` whatever integer type the day number has. The
    // longest such number takes 20 characters and a terminator, well within the 32.
    std::snprintf(number, sizeof number, "%lld", static_cast<long long>(today.dayNumber));
    t.header = std::string("DAILY DUNGEON #") + number;
    t.date = DailyInfo::displayDate(today.dayKey);
    t.countdown = "New dungeon in " + DailyInfo::countdownText(now);
    const auto bestToday = history.bestDailyRun(today.dayKey);
    // The dash depends on there being a run, not on its score: a daily run that scored 0 is still
    // shown as a number.
    t.bestToday = bestToday ? groupedNumber(bestToday->score.total()) : kEmDash;
    const std::int64_t allTime = history.bestScore();
    // Here the score itself decides, so an all-time best of 0 shows the dash.
    t.allTime = allTime >= 1 ? groupedNumber(allTime) : kEmDash;
    // The streak has no dash: none at all reads "0d", three days "3d".
    t.streak = std::to_string(history.dailyStreak(today.dayKey)) + "d";
    return t;
}

// The model is captured by reference here and in the closures of `layout`, so it must outlive the
// view and its buttons.
AnyView TitleView::body(AppModel& model) {
    return view::geometryReader([&model](view::Size size) { return layout(model, size); });
}

AnyView TitleView::layout(AppModel& model, view::Size size) {
    // Height alone chooses the compact measures; width affects just the right column and the side
    // margins.
    const bool compact = isCompact(size.height);
    const double w = size.width;
    const Texts t = texts(model, model.now());
    // Picks one of a pair of measures: `c(17, 21)` is 17 in a compact window and 21 otherwise.
    auto c = [compact](double small, double normal) { return compact ? small : normal; };

    // ---- The daily panel ----
    AnyView header = view::hstack({view::text(t.header, textSpec("AvenirNext-Heavy", c(17, 21), kit::color(Palette::goldColor), 1.5)),
                                   view::text(t.date, textSpec("AvenirNext-Bold", c(11, 13), kit::color(Palette::textDimColor)))},
                                  10, view::VAlign::center);
    AnyView tagline = view::text("Nine rooms. Three foes. One Warden. Same dungeon for everyone on Earth today.",
                                 textSpec("AvenirNext-Medium", c(12.5, 15), kit::color(Palette::textColor, 0.85)))
                          .fixedSize(false, true);
    // Worked out here because the timeline's callback runs after this function has returned; it
    // takes the number by value and needs neither `c` nor `compact`.
    const double countdownSize = c(12, 14);
    // Each tick reads the clock again. The strings in `t` were made once for this layout, so a
    // countdown taken from them would stand still between layouts.
    AnyView countdown = view::timeline(1.0, false, [&model, countdownSize](double) {
        view::TextSpec spec = textSpec("AvenirNext-Bold", countdownSize, kit::color(Palette::cyanColor));
        // Digits of equal width keep the line from shifting sideways as the time changes.
        spec.style.tabularDigits = true;
        const Color ink = kit::color(Palette::cyanColor);
        AnyView glass = view::paintOf(
                            [](Canvas& canvas, Rect r, Color ink, double size) {
                                kit::drawIcon(canvas, kit::Icon::hourglass, {r.midX(), r.midY()}, size, ink);
                            },
                            ink, countdownSize)
                            .frame(countdownSize * 1.1, countdownSize * 1.2);
        // The hourglass is rebuilt with the text at every tick, in a frame scaled from the text
        // size: at 14 it is 15.4 wide and 16.8 high.
        return view::hstack({glass, view::text("New dungeon in " + DailyInfo::countdownText(model.now()), spec)}, 6,
                            view::VAlign::center)
            .id("countdown");
    });
    AnyView stats = view::hstack({screens::statPill("BEST TODAY", t.bestToday, Palette::goldColor),
                                  screens::statPill("ALL-TIME", t.allTime, Palette::magentaColor),
                                  screens::statPill("STREAK", t.streak, Palette::limeColor)},
                                 10, view::VAlign::center)
                        .frame(FrameSpec{.maxWidth = 420});
    AnyView dailyPanel = screens::neonPanel(view::vstack({header, tagline, countdown, stats}, c(6, 10), view::HAlign::leading)
                                                .padding(c(12, 18)),
                                            {Palette::gold, 0.8}, 18)
                             .id("dailyPanel");

    const kit::Wordmark wordmark{c(44, 64)};
    const kit::Size markSize = wordmark.intrinsicSize();
    // The wordmark is painted as a picture, so its words have to be supplied separately as a
    // label.
    AnyView mark = view::paintOf([](Canvas& canvas, Rect r, const kit::Wordmark& m) { m.paint(canvas, r); }, wordmark)
                       .frame(markSize.width, markSize.height)
                       .label(kit::Wordmark::kAccessibilityLabel);

    // The unbounded width makes this column take what the fixed right column leaves, with its
    // content kept at the leading edge.
    AnyView left = view::vstack({mark, dailyPanel}, c(10, 18), view::HAlign::leading)
                       .frame(FrameSpec{.maxWidth = kInfinity, .alignment = view::Alignment::leading()});

    // ---- The ways into a run ----
    AnyView playDaily = screens::neonButton({"PLAY DAILY", kit::Icon::bolt}, {Palette::magentaColor, true, c(58, 68)},
                                            [&model] { model.playDaily(); })
                            .keyboardShortcut(view::Shortcut::defaultAction)
                            .id("playDaily");
    AnyView practice = screens::neonButton({"PRACTICE", kit::Icon::infinity}, {Palette::cyanColor, false, c(44, 52)},
                                           [&model] { model.choosePractice(); })
                           .id("playPractice");
    // Makes the action for one tile. The inner closure copies `screen`, since the parameter is
    // gone by the time the tile is pressed.
    auto open = [&model](AppModel::Screen screen) {
        return [&model, screen] {
            model.playSound(SFX::uiTap);
            model.setScreen(screen);
        };
    };
    AnyView tiles = view::hstack({iconTile(kit::Icon::trophy, "LEADERBOARD", Palette::goldColor, open(AppModel::Screen::leaderboard))
                                      .label("Leaderboard")
                                      .id("openLeaderboard"),
                                  iconTile(kit::Icon::clockArrow, "HISTORY", Palette::limeColor, open(AppModel::Screen::history))
                                      .label("History")
                                      .id("openHistory"),
                                  iconTile(kit::Icon::gear, "SETTINGS", Palette::cyanColor, open(AppModel::Screen::settings))
                                      .label("Settings")
                                      .id("openSettings")},
                                 12, view::VAlign::center);
    // The column takes 42% of the width up to 360: a width of 800 gives 336, and from about 857 on
    // it stays at 360.
    AnyView right = view::vstack({playDaily, practice, tiles}, c(10, 14), view::HAlign::center)
                        .frame(FrameSpec{.width = std::min(0.42 * w, 360.0)});

    // The side margins are 6% of the width but at least 24, so the minimum holds below a width of
    // 400; at 1000 they are 60.
    return view::hstack({left, right}, c(28, 56), view::VAlign::center)
        .padding(view::EdgeInsets::horizontal(std::max(24.0, 0.06 * w)))
        .frame(FrameSpec{.maxWidth = kInfinity, .maxHeight = kInfinity});
}

}  // namespace qv::ui
