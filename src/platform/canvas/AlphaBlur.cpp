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

// One box pass along a line: out[x] = mean of in[x - r ... x + r], zero outside.
void boxLine(const float* in, float* out, int n, int r) {
    const float scale = 1.0f / float(2 * r + 1);
    float sum = 0;
    for (int x = 0; x < std::min(r, n); ++x) sum += in[x];
    for (int x = 0; x < n; ++x) {
        if (x + r < n) sum += in[x + r];
        out[x] = sum * scale;
        if (x - r >= 0) sum -= in[x - r];
    }
}

// One box pass down a strip `width` columns wide, a whole row at a time so memory is read
// in order.
void boxStrip(const float* in, float* out, int width, int height, int r, float* sums) {
    const float scale = 1.0f / float(2 * r + 1);
    std::fill(sums, sums + width, 0.0f);
    for (int y = 0; y < std::min(r, height); ++y) {
        const float* src = in + std::size_t(y) * width;
        for (int x = 0; x < width; ++x) sums[x] += src[x];
    }
    for (int y = 0; y < height; ++y) {
        if (y + r < height) {
            const float* add = in + std::size_t(y + r) * width;
            for (int x = 0; x < width; ++x) sums[x] += add[x];
        }
        float* dst = out + std::size_t(y) * width;
        for (int x = 0; x < width; ++x) dst[x] = sums[x] * scale;
        if (y - r >= 0) {
            const float* sub = in + std::size_t(y - r) * width;
            for (int x = 0; x < width; ++x) sums[x] -= sub[x];
        }
    }
}

bool anyDrawn(const std::uint8_t* p, int n) {
    std::uint8_t any = 0;
    for (int i = 0; i < n; ++i) any |= p[i];
    return any != 0;
}

// What one thread keeps between blurs: growing a buffer once is cheap, fresh memory on
// every glow is not.
struct BlurScratch {
    ScratchMemory rows;  // the blur along rows, 8.8 fixed point, for the pass down columns
    std::vector<std::uint8_t> drawn, live;
    std::vector<float> lineA, lineB, stripA, stripB, sums;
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
    // blur cannot carry anything into them.
    auto* rows = reinterpret_cast<std::uint16_t*>(s.rows.get(std::size_t(width) * height * sizeof(std::uint16_t)));
    if (!rows) return;
    s.lineA.resize(std::size_t(width));
    s.lineB.resize(std::size_t(width));
    for (int ty = 0; ty < tilesY; ++ty) {
        for (int tx = 0; tx < tilesX;) {
            if (!live[tile(tx, ty)]) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end < tilesX && live[tile(end, ty)]) ++end;
            const int x0 = tx * kTile, x1 = std::min(width, end * kTile), n = x1 - x0;
            for (int y = ty * kTile; y < std::min(height, (ty + 1) * kTile); ++y) {
                const std::uint8_t* src = data + std::size_t(y) * stride + x0;
                float* a = s.lineA.data();
                float* b = s.lineB.data();
                for (int i = 0; i < n; ++i) a[i] = src[i];
                for (int r : radii) {
                    if (r == 0) continue;
                    boxLine(a, b, n, r);
                    std::swap(a, b);
                }
                std::uint16_t* dst = rows + std::size_t(y) * width + x0;
                for (int i = 0; i < n; ++i) dst[i] = std::uint16_t(std::clamp(a[i] * 256.0f + 0.5f, 0.0f, 65535.0f));
            }
            tx = end;
        }
    }

    s.sums.resize(kTile);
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
            const std::size_t cells = std::size_t(n) * columns;
            if (s.stripA.size() < cells) {
                s.stripA.resize(cells);
                s.stripB.resize(cells);
            }
            float* a = s.stripA.data();
            float* b = s.stripB.data();
            for (int y = 0; y < n; ++y) {
                const std::uint16_t* src = rows + std::size_t(y0 + y) * width + x0;
                for (int i = 0; i < columns; ++i) a[std::size_t(y) * columns + i] = float(src[i]) * (1.0f / 256.0f);
            }
            for (int r : radii) {
                if (r == 0) continue;
                boxStrip(a, b, columns, n, r, s.sums.data());
                std::swap(a, b);
            }
            for (int y = 0; y < n; ++y) {
                std::uint8_t* dst = data + std::size_t(y0 + y) * stride + x0;
                const float* v = a + std::size_t(y) * columns;
                for (int i = 0; i < columns; ++i) dst[i] = std::uint8_t(std::clamp(v[i] + 0.5f, 0.0f, 255.0f));
            }
            ty = end;
        }
    }
}

}  // namespace qv
