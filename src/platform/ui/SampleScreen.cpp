/*
 * Builds a sample menu screen and a moving backdrop from fixed texts and numbers. Small helpers
 * make the pills, buttons and tiles, and the screen arranges them in two columns fitted to the
 * size that the geometry reader passes in. The button actions are empty, and the caller's flag
 * sets the pressed look of the main button. The backdrop draws straight on the canvas from the
 * time and the rectangle it is given.
 */
#include "platform/ui/SampleScreen.h"

#include <cmath>

#include "platform/ui/Controls.h"

namespace qv::view {

namespace {

constexpr Color kCyan{0.2, 0.95, 1, 1};
constexpr Color kMagenta{1, 0.25, 0.85, 1};
constexpr Color kGold{1, 0.82, 0.3, 1};
constexpr Color kLime{0.6, 1, 0.3, 1};
constexpr Color kDark{0.02, 0.01, 0.06, 1};

TextSpec font(FontFace face, double size, Color color) { return {.style = {.font = {face, size}}, .color = color}; }

AnyView pill(const std::string& title, const std::string& value, Color color) {
    // The frame widens the pill before the background is added, so the background covers the full
    // width. A long value stays on one line and may shrink to 0.6 of its size, from 17 to 10.2
    // points.
    return vstack({text(title, TextSpec{.style = {.font = {FontFace::bold, 10}, .kerning = 1.5},
                                        .color = Color::white(0.6), .lineLimit = 1, .minimumScale = 0.7})
                       .padding(EdgeInsets::horizontal(6)),
                   text(value, TextSpec{.style = {.font = {FontFace::heavy, 17}}, .color = color, .lineLimit = 1,
                                        .minimumScale = 0.6})},
                  2)
        .frame({.maxWidth = kInfinity})
        .padding(EdgeInsets::vertical(8))
        .background(shape(Shape::roundedRect(12), {.fill = Paint::solid(kDark.withAlpha(0.7)),
                                                   .rim = Paint::solid(color.withAlpha(0.35))}));
}

AnyView neonButton(const std::string& title, Color color, bool filled, double height, bool pressed) {
    const Gradient g = Gradient::evenlySpaced({color.withAlpha(0.95), color.withAlpha(0.75)});
    // Lettering and corners follow the height: 68 gives 24.48 point text and a corner radius of
    // 20.4. A filled button keeps its rim, but at alpha 0. The scale comes last in the chain, so a
    // pressed button shrinks as a whole.
    return text(title, TextSpec{.style = {.font = {FontFace::heavy, 0.36 * height}, .kerning = 1.5},
                                .color = filled ? kDark : color, .lineLimit = 1})
        .padding(EdgeInsets::horizontal(22))
        .frame({.maxWidth = kInfinity, .minHeight = height})
        .background(shape(Shape::roundedRect(0.3 * height),
                          {.fill = filled ? Paint::linear(g, UnitPoint::top(), UnitPoint::bottom())
                                          : Paint::solid(kDark.withAlpha(0.7)),
                           .rim = Paint::solid(color.withAlpha(filled ? 0 : 0.85)),
                           .rimWidth = 2}))
        .shadow(color.withAlpha(pressed ? 0.9 : 0.55), pressed ? 16 : 10)
        .scaleEffect(pressed ? 0.96 : 1);
}

AnyView tile(const std::string& caption, Color color, const std::string& id) {
    return button([] {}, vstack({shape(Shape::circle(), {.rim = Paint::solid(color), .rimWidth = 2}).frame(16, 16),
                                 text(caption, TextSpec{.style = {.font = {FontFace::bold, 9.5}, .kerning = 0.8},
                                                        .color = color, .lineLimit = 1, .minimumScale = 0.7})
                                     .padding(EdgeInsets::horizontal(4))},
                                4)
                             .frame({.maxWidth = kInfinity, .minHeight = 52})
                             .background(shape(Shape::roundedRect(14), {.fill = Paint::solid(kDark.withAlpha(0.75)),
                                                                        .rim = Paint::solid(color.withAlpha(0.5)),
                                                                        .rimWidth = 1.5})))
        .id(id)
        .label(caption);
}

}  // namespace

AnyView sampleMenuScreen(bool pressed) {
    return geometryReader([pressed](Size size) {
        // Under 520 points of height the two main buttons get lower (58 and 44 instead of 68 and
        // 52) and the columns move closer, 28 apart instead of 56.
        const bool compact = size.height < 520;
        // The negative spacing pulls the two lines closer than their boxes would stand, and the id
        // and label on the stack make them one named item.
        AnyView wordmark =
            vstack({text("QUOR", TextSpec{.style = {.font = {FontFace::heavy, 32}, .kerning = 7.7}, .color = kCyan})
                        .shadow(kCyan.withAlpha(0.9), 11.5),
                    text("VALE", TextSpec{.style = {.font = {FontFace::heavy, 86.4}, .kerning = 5.1},
                                          .fill = Paint::linear(Gradient::evenlySpaced({Color::white(), Color{1, 0.7, 0.94, 1}}),
                                                                UnitPoint::top(), UnitPoint::bottom())})
                        .shadow(kMagenta.withAlpha(0.95), 14)
                        .shadow(kMagenta.withAlpha(0.5), 38)},
                   -11.5)
                .id("wordmark")
                .label("Quorvale");
        // The long sentence is held to its natural height but not its width, so it can wrap
        // without being cut. The glow is set on the background shape inside the call, not on the
        // panel, so it does not apply to the texts.
        AnyView panel =
            vstack({hstack({text("DAILY DUNGEON #12", font(FontFace::heavy, 21, kGold)).kerning(1.5),
                            text("Dec 16, 2026", font(FontFace::bold, 13, Color::white(0.6)))},
                           10),
                    text("Nine rooms. Three foes. One Warden. Same dungeon for everyone on Earth today.",
                         font(FontFace::medium, 15, Color::white(0.85)))
                        .fixedSize(false, true),
                    text("New dungeon in 07:42:10", TextSpec{.style = {.font = {FontFace::bold, 14}, .tabularDigits = true},
                                                             .color = kCyan}),
                    hstack({pill("BEST TODAY", "12,480", kGold), pill("ALL-TIME", "98,765", kMagenta),
                            pill("STREAK", "3d", kLime)},
                           10)
                        .frame({.maxWidth = 420})},
                   10, HAlign::leading)
                .padding(18)
                .background(shape(Shape::roundedRect(18), {.fill = Paint::solid(Color{0.06, 0.03, 0.14, 0.72}),
                                                           .rim = Paint::solid(kGold.withAlpha(0.8)), .rimWidth = 1.5})
                                .shadow(kGold.withAlpha(0.3), 14));
        std::vector<AnyView> runs;
        for (int i = 0; i < 12; ++i) {
            // The fixed 46 points for the rank line up the names after #1 and #12 alike. Scores
            // fall by 731 a row, from 12480 to 4439. Ids count from 0, so "run.0" shows #1.
            runs.push_back(hstack({text("#" + std::to_string(i + 1), font(FontFace::monoBold, 13, kGold)).frame({.width = 46, .alignment = Alignment::leading()}),
                                   text("Archer · 04:12.37", font(FontFace::bold, 13, Color::white())), spacer(4),
                                   text(std::to_string(12480 - 731 * i), font(FontFace::monoBold, 13, Color::white()))})
                               .padding(EdgeInsets::symmetric(10, 6))
                               .background(shape(Shape::roundedRect(10), {.fill = Paint::solid(kDark.withAlpha(0.6))}))
                               .id("run." + std::to_string(i)));
        }
        AnyView left = vstack({wordmark, panel, scrollView(lazyVStack(runs, 6)).frame({.maxHeight = 150}).id("historyList")},
                              18, HAlign::leading)
                           .frame({.maxWidth = kInfinity, .alignment = Alignment::leading()});
        // The column takes 0.42 of the width up to 360: 336 at a width of 800, 360 at 1000.
        AnyView right =
            vstack({button([] {}, neonButton("PLAY DAILY", kMagenta, true, compact ? 58 : 68, pressed))
                        .keyboardShortcut(Shortcut::defaultAction)
                        .id("playDaily"),
                    button([] {}, neonButton("PRACTICE", kCyan, false, compact ? 44 : 52, false)).id("playPractice"),
                    hstack({tile("LEADERBOARD", kGold, "openLeaderboard"), tile("HISTORY", kLime, "openHistory"),
                            tile("SETTINGS", kCyan, "openSettings")},
                           12)},
                   14)
                .frame({.width = std::min(0.42 * size.width, 360.0)});
        return hstack({left, right}, compact ? 28 : 56)
            .padding(EdgeInsets::horizontal(std::max(24.0, 0.06 * size.width)))
            .frame({.maxWidth = kInfinity, .maxHeight = kInfinity});
    });
}

AnyView sampleBackdrop(double time) {
    return paint([time](Canvas& c, Rect r) {
        const double w = r.width, h = r.height;
        painting::fillPath(c, Shape::rect().path(r), r,
                           Paint::linear(Gradient::evenlySpaced({Color{0.08, 0.02, 0.18, 1}, kDark, Color{0.02, 0, 0.06, 1}}),
                                         UnitPoint::top(), UnitPoint::bottom()));
        const Rect glow{0.1 * w, 0.33 * h, 0.8 * w, 0.5 * h};
        // The gradient is laid over r, not over the ellipse, so its centre at 0.58 of the height
        // falls on the ellipse's own: 0.33 + 0.25.
        painting::fillPath(c, Shape::ellipse().path(glow), r,
                           Paint::radial(Gradient::evenlySpaced({kMagenta.withAlpha(0.28), Color::clear()}),
                                         {0.5, 0.58}, 0, 0.45 * w));
        Path grid;
        for (int i = -14; i <= 14; ++i) grid.addLine({w / 2, 0.58 * h}, {w / 2 + i * w / 9, h + 40});
        // As the phase nears 1, each line nears the place where the next one began, so the wrap to
        // 0 shows no jump. Time must not be negative: fmod keeps the sign, and pow of a negative
        // base is NaN here.
        const double phase = std::fmod(0.35 * time, 1.0);
        for (int k = 0; k < 14; ++k) {
            // The power packs the lines near the horizon, as in perspective: at height 600, k 7
            // and phase 0 give a y of about 412, where even spacing would give 494. The last line
            // wraps near h + 40, below the visible edge.
            const double y = 0.58 * h + std::pow((k + phase) / 14, 2.2) * (0.42 * h + 40);
            grid.addLine({0, y}, {w, y});
        }
        c.setStrokeColor(Color{0.6, 0.35, 1, 0.28});
        c.setLineWidth(1);
        c.stroke(grid);
    });
}

}  // namespace qv::view
