#include "platform/canvas/AlphaBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/canvas/PixelMemory.h"

namespace qv {
namespace {

// Radii of three box filters whose succession has the variance of a Gaussian of sigma.
std::array<int, 3> boxRadii(double sigma) {
    std::array<int, 3> radii{0, 0, 0};
    if (!(sigma >= 0.2) || !std::isfinite(sigma)) return radii;
    constexpr int n = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    const int upper = lower + 2;
    const double mIdeal = (12 * sigma * sigma - n * lower * lower - 4 * n * lower - 3 * n) / (-4.0 * lower - 4);
    const int m = int(std::lround(mIdeal));
    for (int i = 0; i < n; ++i) radii[i] = ((i < m ? lower : upper) - 1) / 2;
    return radii;
}

// Glows are mostly thin: the outline of a room, a ring, a small shape in a large box. The
// image is cut into square tiles and only tiles within the blur's reach of a drawn pixel are
// blurred; everywhere else the result is known to stay transparent.
constexpr int kTile = 16;

// One box pass down a strip of kTile columns, a whole row at a time: the columns' running
// sums advance together as a few vector operations. Zero above and below the strip.
void boxStrip(const float* __restrict in, float* __restrict out, int height, int r) {
    const float scale = 1.0f / float(2 * r + 1);
    float sums[kTile] = {};
    for (int y = 0; y < std::min(r, height); ++y) {
        const float* src = in + std::size_t(y) * kTile;
        for (int x = 0; x < kTile; ++x) sums[x] += src[x];
    }
    for (int y = 0; y < height; ++y) {
        if (y + r < height) {
            const float* add = in + std::size_t(y + r) * kTile;
            for (int x = 0; x < kTile; ++x) sums[x] += add[x];
        }
        float* dst = out + std::size_t(y) * kTile;
        for (int x = 0; x < kTile; ++x) dst[x] = sums[x] * scale;
        if (y - r >= 0) {
            const float* sub = in + std::size_t(y - r) * kTile;
            for (int x = 0; x < kTile; ++x) sums[x] -= sub[x];
        }
    }
}

// Truncated to 0 ... top; written on integers so that the loops using it vectorise.
inline int clampedInt(float v, int top) {
    const int i = int(v);
    return i < 0 ? 0 : (i > top ? top : i);
}

bool anyDrawn(const std::uint8_t* p, int n) {
    std::uint8_t any = 0;
    for (int i = 0; i < n; ++i) any |= p[i];
    return any != 0;
}

// What one thread keeps between blurs: growing a buffer once is cheap, fresh memory on
// every glow is not. The row pass's buffer, room-sized for a room's glow, is leased from
// the pool every drawing thread shares instead.
struct BlurScratch {
    std::vector<std::uint8_t> drawn, live;
    std::vector<float> stripA, stripB;
};

}  // namespace

int alphaBlurReach(double sigma) {
    const auto radii = boxRadii(sigma);
    return radii[0] + radii[1] + radii[2];
}

void blurAlpha(std::uint8_t* data, int width, int height, int stride, double sigma) {
    const auto radii = boxRadii(sigma);
    const int reach = radii[0] + radii[1] + radii[2];
    if (reach == 0 || width <= 0 || height <= 0) return;
    thread_local BlurScratch s;

    // Tiles holding a drawn pixel, then widened by the reach: the live tiles.
    const int tilesX = (width + kTile - 1) / kTile, tilesY = (height + kTile - 1) / kTile;
    auto tile = [tilesX](int tx, int ty) { return std::size_t(ty) * tilesX + tx; };
    s.drawn.assign(std::size_t(tilesX) * tilesY, 0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = data + std::size_t(y) * stride;
        for (int tx = 0; tx < tilesX; ++tx) {
            const int x0 = tx * kTile;
            if (anyDrawn(row + x0, std::min(kTile, width - x0))) s.drawn[tile(tx, y / kTile)] = 1;
        }
    }
    const int grow = (reach + kTile - 1) / kTile;
    std::vector<std::uint8_t>& wide = s.live;
    wide.assign(s.drawn.size(), 0);
    for (int ty = 0; ty < tilesY; ++ty) {
        for (int tx = 0; tx < tilesX; ++tx) {
            if (!s.drawn[tile(tx, ty)]) continue;
            for (int x = std::max(0, tx - grow); x <= std::min(tilesX - 1, tx + grow); ++x) wide[tile(x, ty)] = 1;
        }
    }
    s.drawn.assign(s.drawn.size(), 0);
    for (int ty = 0; ty < tilesY; ++ty) {
        for (int tx = 0; tx < tilesX; ++tx) {
            if (!wide[tile(tx, ty)]) continue;
            for (int y = std::max(0, ty - grow); y <= std::min(tilesY - 1, ty + grow); ++y) s.drawn[tile(tx, y)] = 1;
        }
    }
    const std::vector<std::uint8_t>& live = s.drawn;

    // The box passes along rows and down columns commute, so all row passes come first. Each
    // run of live tiles is blurred on its own: the pixels beyond it are transparent and the
    // blur cannot carry anything into them. The row passes keep 8 fractional bits.
    // The blur along rows, 8.8 fixed point, for the pass down columns.
    const ScratchPool::Lease rowMemory = ScratchPool::canvas().lease(std::size_t(width) * height * sizeof(std::uint16_t));
    auto* rows = reinterpret_cast<std::uint16_t*>(rowMemory.data());
    if (!rows) return;
    auto stripOf = [](std::size_t cells) {
        if (s.stripA.size() < cells) {
            s.stripA.resize(cells);
            s.stripB.resize(cells);
        }
    };
    // A run is read across, the rows of its tile side by side, so that one box pass moves
    // down all of them at once (a running sum along a single row is a chain of dependent
    // additions; sixteen side by side are a few vector operations).
    for (int ty = 0; ty < tilesY; ++ty) {
        const int y0 = ty * kTile, lanes = std::min(kTile, height - y0);
        for (int tx = 0; tx < tilesX;) {
            if (!live[tile(tx, ty)]) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end < tilesX && live[tile(end, ty)]) ++end;
            const int x0 = tx * kTile, x1 = std::min(width, end * kTile), n = x1 - x0;
            stripOf(std::size_t(n) * kTile);
            float* a = s.stripA.data();
            float* b = s.stripB.data();
            if (lanes < kTile) std::fill(a, a + std::size_t(n) * kTile, 0.0f);
            for (int l = 0; l < lanes; ++l) {
                const std::uint8_t* src = data + std::size_t(y0 + l) * stride + x0;
                for (int i = 0; i < n; ++i) a[std::size_t(i) * kTile + l] = src[i];
            }
            for (int r : radii) {
                if (r == 0) continue;
                boxStrip(a, b, n, r);
                std::swap(a, b);
            }
            std::uint16_t* dst = rows + std::size_t(y0) * width + x0;
            for (int i = 0; i < n; ++i) {
                const float* across = a + std::size_t(i) * kTile;
                std::uint16_t fixed[kTile];
                for (int l = 0; l < kTile; ++l) fixed[l] = std::uint16_t(clampedInt(across[l] * 256.0f + 0.5f, 65535));
                for (int l = 0; l < lanes; ++l) dst[std::size_t(l) * width + i] = fixed[l];
            }
            tx = end;
        }
    }

    for (int tx = 0; tx < tilesX; ++tx) {
        const int x0 = tx * kTile, columns = std::min(width, x0 + kTile) - x0;
        for (int ty = 0; ty < tilesY;) {
            if (!live[tile(tx, ty)]) {
                ++ty;
                continue;
            }
            int end = ty;
            while (end < tilesY && live[tile(tx, end)]) ++end;
            const int y0 = ty * kTile, y1 = std::min(height, end * kTile), n = y1 - y0;
            stripOf(std::size_t(n) * kTile);
            float* a = s.stripA.data();
            float* b = s.stripB.data();
            for (int y = 0; y < n; ++y) {
                const std::uint16_t* src = rows + std::size_t(y0 + y) * width + x0;
                float* line = a + std::size_t(y) * kTile;
                for (int i = 0; i < columns; ++i) line[i] = float(src[i]) * (1.0f / 256.0f);
                for (int i = columns; i < kTile; ++i) line[i] = 0.0f;
            }
            for (int r : radii) {
                if (r == 0) continue;
                boxStrip(a, b, n, r);
                std::swap(a, b);
            }
            for (int y = 0; y < n; ++y) {
                std::uint8_t* dst = data + std::size_t(y0 + y) * stride + x0;
                const float* v = a + std::size_t(y) * kTile;
                std::uint8_t level[kTile];
                for (int i = 0; i < kTile; ++i) level[i] = std::uint8_t(clampedInt(v[i] + 0.5f, 255));
                std::memcpy(dst, level, std::size_t(columns));
            }
            ty = end;
        }
    }
}

}  // namespace qv
