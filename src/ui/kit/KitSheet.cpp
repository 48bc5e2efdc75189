/*
 * Draws a fixed specimen sheet of the kit's pieces. The sheet has its own 1280 by 1600
 * coordinates; one transform at the start fits them to the canvas, and the sections after it use
 * plain constants. Backdrops are drawn in a clipped, shifted space of their own, the other pieces
 * straight in sheet coordinates. Times and press states are constants too, so nothing here depends
 * on a clock or on input.
 */
#include "ui/kit/KitSheet.h"

#include <algorithm>
#include <array>

#include "ui/kit/ClassPortrait.h"
#include "ui/kit/IconButtonStyle.h"
#include "ui/kit/NeonBackground.h"
#include "ui/kit/NeonButtonStyle.h"
#include "ui/kit/NeonPanel.h"
#include "ui/kit/ScreenHeader.h"
#include "ui/kit/StatPill.h"
#include "ui/kit/Wordmark.h"

namespace qv::kit {
namespace {

// Any fixed moment; the second backdrop is 1.5 s later so the grid and motes have moved.
constexpr double kSheetTime = 787'000'000.0;

void caption(Canvas& canvas, const char* text, Point at) {
    drawText(canvas, layoutText(text, {{FontFace::bold, 13}, 1}), at, color(Palette::textDimColor));
}

}  // namespace

void KitSheet::draw(Canvas& canvas, double w, double h) {
    canvas.save();
    canvas.setFillColor(color(Palette::backgroundColor));
    canvas.fillRect({0, 0, w, h});
    const double s = std::min(w / kWidth, h / kHeight);
    // The offset is in canvas units, so it comes before the scale. A 640 by 1600 canvas gives s =
    // 0.5, a picture of 640 by 800 and a shift of (0, 400).
    canvas.translate((w - kWidth * s) / 2, (h - kHeight * s) / 2);
    canvas.scale(s, s);

    // Backdrops side by side, each with a wordmark on it.
    const double bw = 610, bh = 420;
    for (int i = 0; i < 2; ++i) {
        // The two sit at x = 20 and x = 650 and end at 630 and 1260, leaving 20 at each side of
        // the sheet.
        const Rect r{20 + i * (bw + 20.0), 40, bw, bh};
        canvas.save();
        // drawFrame fills from (0, 0), so the space is shifted to the backdrop's corner, after a
        // clip set in sheet coordinates. The caption waits for the restore, because at y = 14 it
        // lies above the clip.
        canvas.clipToRect(r);
        canvas.translate(r.x, r.y);
        NeonBackground{i == 0 ? Palette::magentaColor : Palette::cyanColor, false}.drawFrame(canvas, bw, bh,
                                                                                           kSheetTime + 1.5 * i);
        const Wordmark mark{i == 0 ? 64.0 : 44.0};
        mark.paint(canvas, {0, 0, bw, bh});
        canvas.restore();
        caption(canvas, i == 0 ? "backdrop t, wordmark 64" : "backdrop t + 1.5 s, wordmark 44", {r.x, 14});
    }

    // Buttons.
    const double by = 500;
    caption(canvas, "neon buttons: filled, outline, pressed, disabled", {20, by});
    // In each State the first value is the press and the second is whether the button is enabled.
    const std::array<std::pair<NeonButtonStyle, NeonButtonStyle::State>, 4> buttons{{
        {{Palette::cyanColor, true, 56}, {0, true}},
        {{Palette::magentaColor, false, 56}, {0, true}},
        {{Palette::cyanColor, true, 56}, {1, true}},
        {{Palette::goldColor, true, 56}, {0, false}},
    }};
    const std::array<const char*, 4> titles{"DAILY DUNGEON", "PRACTICE", "PRESSED", "DISABLED"};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // A step of 305 with a width of 280 leaves gaps of 25; the last button ends at 1235.
        buttons[i].first.paint(canvas, {40 + double(i) * 305, by + 40, 280, 56}, buttons[i].second, titles[i]);
    }

    // Icon buttons and the header.
    const double iy = 640;
    caption(canvas, "icon buttons (rest, pressed) and a screen header", {20, iy});
    IconButtonStyle{Palette::cyanColor}.paint(canvas, {40, iy + 30, 44, 44}, false, Icon::chevronLeft);
    IconButtonStyle{Palette::cyanColor}.paint(canvas, {110, iy + 30, 44, 44}, true, Icon::chevronLeft);
    IconButtonStyle{Palette::goldColor}.paint(canvas, {180, iy + 30, 44, 44}, false, Icon::pause);
    const ScreenHeader header{"RUN HISTORY", Palette::magentaColor};
    header.paint(canvas, {300, iy + 30, 600, header.height()}, false);

    // A panel holding the three portraits.
    const double py = 760;
    caption(canvas, "panel with the three class portraits (96) and one without its picture", {20, py});
    const Rect panelRect{40, py + 30, 700, 190};
    const NeonPanel panel{Palette::violetColor, 22};
    panel.paintBehind(canvas, panelRect);
    const std::array<PlayerClass, 3> classes{PlayerClass::knight, PlayerClass::archer, PlayerClass::alchemist};
    for (std::size_t i = 0; i < classes.size(); ++i) {
        ClassPortrait{classes[i], 96}.paint(canvas, {70 + double(i) * 160, py + 77, 96, 96});
        const auto name = layoutText(classDisplayName(classes[i]), {{FontFace::heavy, 16}, 2});
        // 118 is the first portrait's middle, 70 + 96 / 2, so taking off half the text width
        // centres each name under its portrait.
        drawText(canvas, name, {118 + double(i) * 160 - name.width / 2, py + 180}, color(classColor(classes[i])));
    }
    ClassPortrait{PlayerClass::knight, 96}.paint(canvas, {560, py + 77, 96, 96}, std::nullopt);
    panel.paintOver(canvas, panelRect);

    // Pills.
    const double sy = 1010;
    caption(canvas, "stat pills, long values shrink then cut", {20, sy});
    const std::array<StatPill, 4> pills{{{"SCORE", "12,345", Palette::goldColor},
                                         {"BEST TIME", "1234:56.78", Palette::cyanColor},
                                         {"A VERY LONG PILL TITLE INDEED", "9,876,543,210,123", Palette::magentaColor},
                                         {"ROOMS", "9/9", Palette::limeColor}}};
    // Four pills and three gaps of 12 fill 1200: (1200 - 36) / 4 = 291 each.
    const double pillW = (1200 - 3 * 12) / 4.0;
    for (std::size_t i = 0; i < pills.size(); ++i) {
        pills[i].paint(canvas, {40 + double(i) * (pillW + 12), sy + 30, pillW, pills[i].height()});
    }
    const std::array<StatPill, 4> narrow{{{"DAMAGE DEALT", "123,456,789", Palette::redColor},
                                          {"POTIONS", "3", Palette::limeColor},
                                          {"ELITES", "WAY TOO MANY", Palette::violetColor},
                                          {"COINS COLLECTED THIS RUN", "1,234,567,890,123", Palette::goldColor}}};
    for (std::size_t i = 0; i < narrow.size(); ++i) {
        // At 88 wide these have less than a third of the room of the row above, with the same gap
        // of 12.
        narrow[i].paint(canvas, {40 + double(i) * 100, sy + 110, 88, narrow[i].height()});
    }

    // A reduce-motion backdrop at the bottom.
    const Rect still{20, 1240, 1240, 340};
    caption(canvas, "backdrop with reduce motion (gold accent)", {20, 1216});
    canvas.save();
    // The sloping grid lines run 40 below the given height and past both sides; the clip cuts them
    // off.
    canvas.clipToRect(still);
    canvas.translate(still.x, still.y);
    NeonBackground{Palette::goldColor, true}.drawFrame(canvas, still.width, still.height, kSheetTime);
    canvas.restore();
    // Closes the save made before the sheet's scaling, so the caller gets its own transform back.
    canvas.restore();
}

}  // namespace qv::kit
