/*
 * Turns a finished run's room list into a small map. layout() fits the rooms' grid into the given
 * area and yields a cell size, one centre per room and the usable door pairs; draw() asks it for
 * these and then paints doors, squares and marks in that order. Room numbers are indexes into the
 * centres, and they tie the links, the visited and cleared lists and the special rooms 0 and 8
 * together.
 */
#include "ui/card/RunMapView.h"

#include <algorithm>

#include "ui/kit/ScreenPainting.h"

namespace qv {

using namespace kit;

std::optional<RunMapView::Layout> RunMapView::layout(double w, double h) const {
    const std::size_t n = result.roomKinds.size();
    // The grid is a flat list of x, y pairs, so n rooms need 2 * n entries. The check also guards
    // the reads of entries 0 and 1 that follow.
    if (n == 0 || result.roomGrid.size() < 2 * n) return std::nullopt;
    std::int64_t minX = result.roomGrid[0], maxX = minX, minY = result.roomGrid[1], maxY = minY;
    for (std::size_t i = 0; i < n; ++i) {
        minX = std::min(minX, result.roomGrid[2 * i]);
        maxX = std::max(maxX, result.roomGrid[2 * i]);
        minY = std::min(minY, result.roomGrid[2 * i + 1]);
        maxY = std::max(maxY, result.roomGrid[2 * i + 1]);
    }
    // A stored result's grid can hold any 64-bit numbers: the spans are taken as doubles,
    // where a difference cannot overflow.
    const double cols = double(maxX) - double(minX) + 1, rows = double(maxY) - double(minY) + 1;
    Layout l;
    // A small map is laid out as if it were at least 3 cells wide and high, and the first term
    // caps the cell at 0.32 of the width. In a 190 x 190 area, 3 x 3 rooms give min(60.8, 63.3,
    // 63.3) = 60.8, and 5 columns give 38.
    l.cell = std::min({w / 5 * 1.6, w / std::max(cols, 3.0), h / std::max(rows, 3.0)});
    const double originX = (w - cols * l.cell) / 2, originY = (h - rows * l.cell) / 2;
    for (std::size_t i = 0; i < n; ++i) {
        const double gx = double(result.roomGrid[2 * i]) - double(minX), gy = double(result.roomGrid[2 * i + 1]) - double(minY);
        // Grid y grows upwards while the canvas grows downwards, so rows are flipped: with 3 rows,
        // gy 0 lies 2.5 cells below the origin and gy 2 half a cell.
        l.centres.push_back({originX + (gx + 0.5) * l.cell, originY + (rows - 1 - gy + 0.5) * l.cell});
    }
    // A door to a room the result does not have is left out rather than drawn to nowhere.
    const auto& links = result.roomLinks;
    // Links are a flat list of pairs; an odd entry at the end is ignored.
    for (std::size_t k = 0; k + 1 < links.size(); k += 2) {
        const std::int64_t a = links[k], b = links[k + 1];
        if (a < 0 || b < 0 || a >= std::int64_t(n) || b >= std::int64_t(n)) continue;
        l.links.emplace_back(int(a), int(b));
    }
    return l;
}

void RunMapView::draw(Canvas& canvas, double w, double h) const {
    const auto l = layout(w, h);
    if (!l) return;
    const double c = l->cell;
    const bool death = result.outcome == RunOutcome::death;
    canvas.save();

    if (!l->links.empty()) {
        Path doors;
        // Doors run from centre to centre and are painted first, so the squares cover their ends
        // and they show in the gaps.
        for (const auto& [a, b] : l->links) doors.addLine(l->centres[a], l->centres[b]);
        canvas.setStrokeColor(color(Palette::textDimColor, 0.6));
        canvas.setLineWidth(std::max(0.08 * c, 3.0));
        canvas.stroke(doors);
    }

    const double s = 0.66 * c;
    const auto has = [](const std::vector<std::int64_t>& v, std::int64_t i) {
        return std::find(v.begin(), v.end(), i) != v.end();
    };
    for (std::size_t idx = 0; idx < l->centres.size(); ++idx) {
        const auto i = std::int64_t(idx);
        const Point p = l->centres[idx];
        const bool visited = has(result.stats.visitedRooms, i);
        // The start room counts as cleared as soon as it was visited.
        const bool cleared = has(result.stats.clearedRooms, i) || (i == 0 && visited);
        DisplayColor fill = Palette::panelColor;
        // The first match wins: in a lost run the red of the death room comes before the cleared
        // and visited colours, and otherwise room 8 turns gold even if it is listed as cleared.
        if (death && result.stats.deathRoom && *result.stats.deathRoom == i + 1) {
            fill = Palette::redColor;
        } else if (!death && i == 8) {
            fill = Palette::goldColor;
        } else if (cleared) {
            fill = Palette::magentaColor;
        } else if (visited) {
            fill = Palette::violetColor;
        }
        const Path square = roundedRectPath({p.x - s / 2, p.y - s / 2, s, s}, 0.18 * s);
        canvas.setFillColor(color(fill, visited ? 0.95 : 0.8));
        canvas.fill(square);
        canvas.setStrokeColor(visited ? Color::white(0.85) : color(Palette::textDimColor, 0.5));
        canvas.setLineWidth(3);
        canvas.stroke(square);
        if (i == 8) {
            const double d = 0.22 * s;
            Path diamond;
            diamond.addPolygon({{p.x, p.y - d}, {p.x + d, p.y}, {p.x, p.y + d}, {p.x - d, p.y}});
            canvas.setFillColor(color(death ? Palette::redColor : Palette::backgroundColor));
            canvas.fill(diamond);
        }
        if (i == 0) {
            const double r = 0.2 * s;
            canvas.setStrokeColor(Color::white());
            canvas.setLineWidth(std::max(0.07 * s, 2.5));
            canvas.stroke(ellipsePath({p.x - r, p.y - r, 2 * r, 2 * r}));
        }
    }
    canvas.restore();
}

}  // namespace qv
