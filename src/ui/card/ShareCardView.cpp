/*
 * Composes the share card from a run's result. The short text methods pick wording, type sizes and
 * the outcome colour; draw() lays out those texts, adds up the block heights, lets spacerLengths()
 * share out the height that is left, and then paints the column from top to bottom with a running
 * y. Because heights are measured before anything in the column is painted, the gaps can adapt to
 * the text. Background layers come before the column and the border after it, so the order of
 * calls is also the stacking order.
 */
#include "ui/card/ShareCardView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "art/Sprites.h"
#include "platform/canvas/TextCase.h"
#include "ui/card/CardGrid.h"
#include "ui/card/RunMapView.h"
#include "ui/kit/ClassPortrait.h"
#include "ui/kit/ScreenPainting.h"
#include "world/DailyInfo.h"

namespace qv {

using namespace kit;
namespace {

constexpr double W = ShareCardView::kWidth;
constexpr double H = ShareCardView::kHeight;
constexpr double kSideMargin = 64, kTopMargin = 52;
// 1080 less 64 on either side leaves 952 points for the tiles, the route panel and the long texts.
constexpr double kColumnWidth = W - 2 * kSideMargin;

TextStyle heavy(double size, double kerning = 0) { return {{FontFace::heavy, size}, kerning}; }
TextStyle demiBold(double size) { return {{FontFace::demiBold, size}, 0}; }

// Counts UTF-8 characters rather than bytes: continuation bytes have the form 10xxxxxx and are
// skipped, so a two-byte accented letter counts as one. The size thresholds below rely on this. A
// combining mark still counts as a character of its own.
std::size_t characterCount(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char ch : s) n += (ch & 0xC0) != 0x80;
    return n;
}

// One tile of the statistics rows.
struct Tile {
    std::string title;
    std::string value;
    DisplayColor accent;
    bool large = false;

    TextStyle titleStyle() const { return heavy(large ? 22 : 20, 3); }
    // The size depends on the length of the value, so tiles of one row can differ in height;
    // ShareCardView::draw() allows for that.
    TextStyle valueStyle() const { return heavy(ShareCardView::statValueSize(large, value)); }
    // Adds up the same pieces that draw() stacks: 14 above, the title, a gap of 4, the value and
    // 14 below. Change the two together, or the value no longer sits evenly in its tile.
    double height() const { return 14 + lineHeight(titleStyle()) + 4 + lineHeight(valueStyle()) + 14; }

    void draw(Canvas& canvas, Rect r) const {
        const Path shape = roundedRectPath(r, 22);
        canvas.setFillColor(rgba(Palette::panel, 0.78));
        canvas.fill(shape);
        rim(canvas, r, 22, 3, color(accent, 0.55));
        const double th = lineHeight(titleStyle());
        const Label t = placeText(title, titleStyle(), {r.x, r.y + 14, r.width, th});
        drawText(canvas, t.block, t.origin(), color(Palette::textDimColor));
        const Label v = placeText(value, valueStyle(), {r.x, r.y + 14 + th + 4, r.width, lineHeight(valueStyle())},
                                  {r.width, 1, 0.5});
        drawText(canvas, v.block, v.origin(), color(accent), {{color(accent, 0.6), 10}});
    }
};

struct LegendRow {
    DisplayColor swatch;
    Color rimColor;
    std::string label;

    static TextStyle style() { return demiBold(28); }
    // At least as high as the 28-point swatch, so a smaller line of text cannot make rows overlap.
    double height() const { return std::max(28.0, lineHeight(style())); }

    void draw(Canvas& canvas, Point topLeft) const {
        const double h = height();
        const Rect square{topLeft.x, topLeft.y + (h - 28) / 2, 28, 28};
        canvas.setFillColor(color(swatch));
        canvas.fill(roundedRectPath(square, 5));
        rim(canvas, square, 5, 2.5, rimColor);
        // The 10000-point box is far wider than the short legend labels, so its width does not
        // limit them; left alignment starts the text 14 points after the swatch.
        const Label l = placeText(label, style(), {square.maxX() + 14, topLeft.y, 10000, h}, {}, TextAlign::left);
        drawText(canvas, l.block, l.origin(), color(Palette::textColor, 0.88));
    }
};

// Lengths of flexible spacers sharing `free` points: equal shares, none below its minimum.
std::vector<double> spacerLengths(const std::vector<double>& minimums, double free) {
    std::vector<std::size_t> order(minimums.size());
    std::iota(order.begin(), order.end(), 0);
    // The largest minimums are served first. A spacer that needs more than an equal share takes it
    // before the others divide what remains, so one pass is enough.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return minimums[a] > minimums[b]; });
    std::vector<double> out(minimums.size());
    double left = free;
    std::size_t count = minimums.size();
    for (std::size_t i : order) {
        // With minimums 12, 12, 16, 16, 12 and 70 free points, the equal share of 14 is too little
        // for the first 16, and 13.5 too little for the second; the remaining 38 points give the
        // others 12.67 each. If `free` is too small or negative, each spacer gets its minimum and
        // the sum exceeds `free`. Results go back to the input positions.
        out[i] = std::max(minimums[i], left / double(count));
        left -= out[i];
        --count;
    }
    return out;
}

// The outcome's glow: a 900-point circle blurred by 140 points. A blur that wide has no
// detail a quarter of the resolution would lose, so it is made on a canvas a quarter the
// size and stretched over the card, which costs a sixteenth of the blur.
void drawOutcomeGlow(Canvas& canvas, DisplayColor outcome) {
    constexpr double kReduction = 0.25;
    // Rounded up to whole pixels: 270 x 338, where a quarter of 1350 would be 337.5.
    const int w = int(std::ceil(W * kReduction)), h = int(std::ceil(H * kReduction));
    auto small = Canvas::create(w, h);
    // Without the small canvas the card is still drawn, just without its glow.
    if (!small) return;
    // The height is passed in card points, 338 / 0.25 = 1352, so the circle below can use the
    // card's own coordinates.
    useTopDownSpace(*small, h / kReduction, kReduction);
    const Path glow = ellipsePath({W / 2 - 450, H / 2 - 450 - 120, 900, 900});
    castShadows(*small, {{color(outcome, 0.22), 140}}, [&] { small->fillShadow(glow, 1); });
    // Stretched to 1080 x 1352 rather than to the card's height, which keeps the scale at exactly
    // 4 both ways; the 2 extra points fall below the bottom edge.
    drawImage(canvas, std::move(*small).takeBitmap(), {0, 0, w / kReduction, h / kReduction});
}

}  // namespace

std::string ShareCardView::subtitle() const {
    if (result.mode.isDaily()) {
        return "DAILY DUNGEON #" + std::to_string(result.mode.dayNumber) + " \u00B7 " +
               DailyInfo::displayDate(result.mode.dayKey);
    }
    // Sixteen digits and the terminating zero.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llX", static_cast<unsigned long long>(result.seed));
    // Shows the first six of the sixteen digits, the seed's top 24 bits. The zero padding keeps
    // the digits in fixed places: 0x00AB12CD34EF5678 reads 00AB12.
    return "PRACTICE RUN \u00B7 SEED " + std::string(hex, 6);
}

std::string ShareCardView::bossText() const {
    // Victory is tested first, so a won run reads SLAIN whatever phase was recorded.
    if (result.outcome == RunOutcome::victory) return "SLAIN";
    if (result.bossPhaseReached < 1) return "NOT REACHED";
    return "PHASE " + std::to_string(result.bossPhaseReached) + "/3";
}

double ShareCardView::headlineSize() const { return characterCount(result.headline()) <= 12 ? 100 : 84; }

std::string ShareCardView::badgeText() const {
    return result.mode.isDaily() ? "NEW DAILY BEST" : "NEW PERSONAL BEST";
}

std::string ShareCardView::routeTitle() const { return result.mode.isDaily() ? "TODAY'S ROUTE" : "YOUR ROUTE"; }

std::string ShareCardView::footer() const {
    return result.mode.isDaily() ? "Same dungeon for everyone today \u00B7 #Quorvale"
                                 : "Practice makes the daily \u00B7 #Quorvale";
}

DisplayColor ShareCardView::outcomeColor() const {
    return result.outcome == RunOutcome::death ? Palette::redColor : Palette::goldColor;
}

double ShareCardView::statValueSize(bool large, const std::string& value) {
    if (large) return 70;
    // "PHASE 2/3" has 9 characters and gets 28, as does "NOT REACHED"; "SLAIN" has 5 and gets 40.
    return characterCount(value) >= 8 ? 28 : 40;
}

void ShareCardView::draw(Canvas& canvas) const {
    const DisplayColor outcome = outcomeColor();
    const DisplayColor classCol = classColor(result.playerClass);

    // Back layers: gradient, grid, the outcome's glow.
    fillVertical(canvas, rectPath({0, 0, W, H}), {0, 0, W, H},
                 {rgba(RGB::fromBytes(28, 11, 68)), rgba(Palette::background), rgba(RGB::fromBytes(11, 4, 38))});
    // Half of the grid's own 0.18 leaves the lines at an opacity of 0.09.
    CardGrid::draw(canvas, W, H, 0.5);
    drawOutcomeGlow(canvas, outcome);

    // The content column's blocks, measured first.
    const TextBlock title = layoutText("QUORVALE", heavy(64, 6));
    const TextBlock sub = layoutText(subtitle(), heavy(28, 3), {kColumnWidth});
    // The gap of 10 is used again where the subtitle is painted. The same holds for the other
    // fixed gaps in these sums: each has a twin in the painting code, and the two must change
    // together.
    const double headerH = title.height + 10 + sub.height;

    const std::string headline = result.headline();
    const TextBlock head = layoutText(headline, heavy(headlineSize(), 2), {kColumnWidth, 1, 0.5});
    const TextBlock badge = layoutText(badgeText(), heavy(26, 4));
    // Padding of the pill: 8 points above and below the text, 26 at either side.
    const double badgeH = badge.height + 16, badgeW = badge.width + 52;
    // The badge takes up height only when it is shown; otherwise its room goes to the spacers.
    const double headlineH = head.height + (isBest ? 8 + badgeH : 0);

    const std::string className = upperCased(classDisplayName(result.playerClass));
    const TextBlock heroName = layoutText(className, heavy(52));
    const TextBlock timeTitle = layoutText("TIME", heavy(22, 4));
    const TextBlock time = layoutText(formatRunTime(result.seconds), {{FontFace::monoBold, 64}, 0, true});
    const double heroTextH = heroName.height + 8 + timeTitle.height + 8 + time.height;
    const double heroTextW = std::max({heroName.width, timeTitle.width, time.width});
    // At least the 230-point diameter of the portrait's glow, so the circle stays inside its row.
    const double heroH = std::max(230.0, heroTextH);

    const std::int64_t loot = result.stats.totalLoot();
    const Tile score{"SCORE", groupedNumber(result.score.total()), Palette::goldColor, true};
    const std::array<Tile, 4> small{
        Tile{"KILLS", std::to_string(result.stats.totalKills()), Palette::magentaColor},
        Tile{"LOOT", std::to_string(loot), Palette::cyanColor},
        Tile{"ROOMS", std::to_string(result.stats.visitedRooms.size()) + "/9", Palette::limeColor},
        Tile{"BOSS", bossText(), outcome}};
    double smallRowH = 0;
    // The row is as high as its tallest tile, since a long boss text makes that tile lower than
    // its neighbours.
    for (const auto& t : small) smallRowH = std::max(smallRowH, t.height());
    const double tilesH = score.height() + 16 + smallRowH;

    const TextBlock routeHeading = layoutText(routeTitle(), heavy(24, 3));
    // The swatches repeat the fills of RunMapView::draw(), so a colour changed there must change
    // here too. The second row follows the outcome: red marks the room of a lost run's end, gold
    // the boss room otherwise.
    const std::array<LegendRow, 3> legend{
        LegendRow{Palette::magentaColor, Color::white(0.85), "Room cleared"},
        result.outcome == RunOutcome::death ? LegendRow{Palette::redColor, Color::white(0.85), "Where the run ended"}
                                            : LegendRow{Palette::goldColor, Color::white(0.85), "Boss defeated"},
        LegendRow{Palette::panelColor, color(Palette::textDimColor, 0.6), "Not reached"}};
    double legendH = routeHeading.height;
    for (const auto& row : legend) legendH += 14 + row.height();
    // The panel fits the 190-point map or the legend, whichever is higher, with 24 points of
    // padding above and below.
    const double routeH = 24 + std::max(190.0, legendH) + 24;

    const TextBlock foot = layoutText(footer(), demiBold(27), {kColumnWidth});

    const double blocks = headerH + headlineH + heroH + tilesH + routeH + foot.height;
    // Five gaps for six blocks: they take the even places that the numbered steps below leave out.
    // The column may use 1350 - 2 * 52 = 1246 points.
    const std::vector<double> spacers = spacerLengths({12, 12, 16, 16, 12}, H - 2 * kTopMargin - blocks);
    const double total = blocks + std::accumulate(spacers.begin(), spacers.end(), 0.0);
    // When the spacers use up the free height, the last term is 0 and the column starts at the top
    // margin. When the minimums do not fit, it is negative and the overflow is split evenly
    // between top and bottom.
    double y = kTopMargin + (H - 2 * kTopMargin - total) / 2;
    const double left = kSideMargin, mid = W / 2;

    // 1. Header.
    drawGradientText(canvas, title, {mid - title.width / 2, y}, {Color::white(), rgba(RGB::fromBytes(191, 248, 255))},
                     {{color(Palette::cyanColor, 0.9), 18}, {color(Palette::magentaColor, 0.6), 40}});
    drawText(canvas, sub, {mid - sub.width / 2, y + title.height + 10}, color(Palette::goldColor));
    y += headerH + spacers[0];

    // 3. Headline and the best badge.
    drawText(canvas, head, {mid - head.width / 2, y}, color(outcome), {{color(outcome, 0.85), 24}});
    if (isBest) {
        const Rect pill{mid - badgeW / 2, y + head.height + 8, badgeW, badgeH};
        const Path shape = capsule(pill);
        // The glow comes before the fill, so the pill covers the part of it that lies underneath.
        castShadows(canvas, {{color(Palette::limeColor, 0.8), 16}}, [&] { canvas.fillShadow(shape, 1); });
        canvas.setFillColor(color(Palette::limeColor));
        canvas.fill(shape);
        drawText(canvas, badge, {pill.x + 26, pill.y + 8}, color(Palette::backgroundColor));
    }
    y += headlineH + spacers[1];

    // 5. Hero row: portrait and the class, time column.
    {
        const double rowW = 230 + 44 + heroTextW;
        // The portrait, a gap of 44 and the widest of the three texts are centred as one group.
        const double x0 = left + (kColumnWidth - rowW) / 2;
        const Point c{x0 + 115, y + heroH / 2};
        canvas.save();
        // The gradient runs out to a radius of 130, so at 115 it has not faded out yet; the clip
        // gives it a clean round edge.
        canvas.clip(ellipsePath({c.x - 115, c.y - 115, 230, 230}));
        canvas.drawRadialGradient(Gradient::evenlySpaced({color(classCol, 0.45), color(classCol, 0)}), c, 10, c, 130,
                                  GradientExtend::both());
        canvas.restore();
        const Rect ring{c.x - 98, c.y - 98, 196, 196};
        // A 6-point stroke reaches 3 points to each side of its path. Inset by 3, the ring covers
        // radii 92 to 98 and ends exactly at the 196-point square.
        const Path ringPath = ellipsePath(ring.insetBy(3, 3));
        canvas.save();
        canvas.setLineWidth(6);
        castShadows(canvas, {{color(classCol), 16}}, [&] { canvas.strokeShadow(ringPath, 1); });
        canvas.setStrokeColor(color(classCol));
        canvas.stroke(ringPath);
        canvas.restore();
        // Without a picture the glow and the ring remain.
        if (auto picture = Sprites::drawClassPortrait(result.playerClass, 64, 64)) {
            drawImage(canvas, *picture, {c.x - 82, c.y - 82, 164, 164});
        }
        const double tx = x0 + 230 + 44;
        double ty = y + (heroH - heroTextH) / 2;
        drawText(canvas, heroName, {tx, ty}, color(classCol));
        ty += heroName.height + 8;
        drawText(canvas, timeTitle, {tx, ty}, color(Palette::textDimColor));
        ty += timeTitle.height + 8;
        drawText(canvas, time, {tx, ty}, Color::white(), {{color(Palette::cyanColor, 0.6), 10}});
    }
    y += heroH + spacers[2];

    // 7. Tiles.
    score.draw(canvas, {left, y, kColumnWidth, score.height()});
    {
        const double rowTop = y + score.height() + 16;
        // Three gaps of 18 leave (952 - 54) / 4 = 224.5 points for each tile.
        const double tileW = (kColumnWidth - 3 * 18) / 4;
        for (std::size_t i = 0; i < small.size(); ++i) {
            const double h = small[i].height();
            // A lower tile is centred in the row instead of being stretched.
            small[i].draw(canvas, {left + double(i) * (tileW + 18), rowTop + (smallRowH - h) / 2, tileW, h});
        }
    }
    y += tilesH + spacers[3];

    // 9. Route panel.
    {
        const Rect panel{left, y, kColumnWidth, routeH};
        const Path shape = roundedRectPath(panel, 26);
        canvas.setFillColor(rgba(Palette::shadow, 0.75));
        canvas.fill(shape);
        rim(canvas, panel, 26, 3, color(Palette::violetColor, 0.6));
        const double innerH = routeH - 48;
        canvas.save();
        // RunMapView paints from its own (0, 0), so the origin is moved to the map's corner,
        // centred in height beside the legend. The restore below brings the card's coordinates
        // back for the legend.
        canvas.translate(left + 24, y + 24 + (innerH - 190) / 2);
        RunMapView{result}.draw(canvas, 190, 190);
        canvas.restore();
        const double lx = left + 24 + 190 + 40;
        double ly = y + 24 + (innerH - legendH) / 2;
        drawText(canvas, routeHeading, {lx, ly}, color(Palette::textDimColor));
        ly += routeHeading.height;
        for (const auto& row : legend) {
            ly += 14;
            row.draw(canvas, {lx, ly});
            ly += row.height();
        }
    }
    y += routeH + spacers[4];

    // 11. Footer.
    drawText(canvas, foot, {mid - foot.width / 2, y}, color(Palette::textColor, 0.8));

    // Border: a gradient ring 10 points wide inside the edge.
    Path ring;
    ring.addRect({0, 0, W, H});
    // The inner outline starts down its left side, against the turn of the outer rectangle, so the
    // middle is left out of the clip and only the 10-point frame takes the gradient. That is why
    // the border can be painted last without covering the content.
    ring.addPolygon({{10, 10}, {10, H - 10}, {W - 10, H - 10}, {W - 10, 10}});
    canvas.save();
    canvas.clip(ring);
    canvas.drawLinearGradient(Gradient::evenlySpaced({color(Palette::cyanColor), color(Palette::magentaColor),
                                                      color(Palette::goldColor)}),
                              {0, 0}, {W, H}, GradientExtend::both());
    canvas.restore();
}

}  // namespace qv
