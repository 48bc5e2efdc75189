#pragma once

#include <algorithm>
#include <cmath>

#include "world/Dungeon.h"
#include "world/Vec2.h"

namespace qv {

// Moves a circle through the room's grid of 64-point cells. The displacement is cut into
// sub-steps of at most half the radius, so even the fastest mover (a dodge plus a
// knockback) cannot skip a whole cell; after each sub-step the circle is pushed out of the
// solid cells it overlaps, in at most three passes so that a circle wedged in a corner
// still settles every step. `isSolid(column, row)` is the mover's own rule.
template <class IsSolid>
Vec2 moveCircleThroughCells(Vec2 centre, double r, Vec2 displacement, const IsSolid& isSolid) {
    const double rr = r * r;

    // One pass over the cells under the circle's bounding square, rows upward, columns left
    // to right; the bounds come from the centre at the start of the pass.
    auto pass = [&](Vec2& c) {
        bool pushed = false;
        const int row0 = cellOf(c.y - r);
        const int row1 = cellOf(c.y + r);
        const int col0 = cellOf(c.x - r);
        const int col1 = cellOf(c.x + r);
        for (int cy = row0; cy <= row1; ++cy) {
            for (int cx = col0; cx <= col1; ++cx) {
                if (!isSolid(cx, cy)) continue;
                const double left = kTileSize * cx;
                const double bottom = kTileSize * cy;
                const double right = left + kTileSize;
                const double top = bottom + kTileSize;
                const Vec2 closest{std::min(std::max(c.x, left), right),
                                   std::min(std::max(c.y, bottom), top)};
                const Vec2 delta = c - closest;
                const double d2 = delta.x * delta.x + delta.y * delta.y;
                if (d2 >= rr) continue;
                if (d2 > 1e-12) {
                    const double len = std::sqrt(d2);
                    c.x += ((r - len) * delta.x) / len;
                    c.y += ((r - len) * delta.y) / len;
                } else {
                    // The centre sits inside the square: leave through the nearest edge,
                    // ties going left, right, bottom, top.
                    const double toLeft = c.x - left;
                    const double toRight = right - c.x;
                    const double toBottom = c.y - bottom;
                    const double toTop = top - c.y;
                    const double m = std::min(std::min(toLeft, toRight), std::min(toBottom, toTop));
                    if (m == toLeft) {
                        c.x = left - r;
                    } else if (m == toRight) {
                        c.x = right + r;
                    } else if (m == toBottom) {
                        c.y = bottom - r;
                    } else {
                        c.y = top + r;
                    }
                }
                pushed = true;
            }
        }
        return pushed;
    };
    auto resolve = [&](Vec2& c) {
        for (int passes = 1; pass(c) && passes < 3; ++passes) {
        }
    };

    const double length = displacement.length();
    if (length <= 1e-9) {
        resolve(centre);
        return centre;
    }
    const double n = std::max(1.0, std::ceil(length / (0.5 * r)));
    const Vec2 sub = displacement / n;
    for (double i = 0; i < n; i += 1) {
        centre += sub;
        resolve(centre);
    }
    return centre;
}

}  // namespace qv
