#include "platform/canvas/AlphaBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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

// One box pass along rows: out[x] = mean of in[x - r ... x + r], zero outside.
void boxRows(const float* in, float* out, int width, int height, int r) {
    const float scale = 1.0f / float(2 * r + 1);
    for (int y = 0; y < height; ++y) {
        const float* src = in + std::size_t(y) * width;
        float* dst = out + std::size_t(y) * width;
        float sum = 0;
        for (int x = 0; x < std::min(r, width); ++x) sum += src[x];
        for (int x = 0; x < width; ++x) {
            if (x + r < width) sum += src[x + r];
            dst[x] = sum * scale;
            if (x - r >= 0) sum -= src[x - r];
        }
    }
}

// One box pass along columns, a whole row at a time so memory is read in order.
void boxColumns(const float* in, float* out, int width, int height, int r, std::vector<float>& sums) {
    const float scale = 1.0f / float(2 * r + 1);
    sums.assign(std::size_t(width), 0.0f);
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

}  // namespace

int alphaBlurReach(double sigma) {
    const auto radii = boxRadii(sigma);
    return radii[0] + radii[1] + radii[2];
}

void blurAlpha(std::uint8_t* data, int width, int height, int stride, double sigma) {
    const auto radii = boxRadii(sigma);
    if (radii[0] + radii[1] + radii[2] == 0 || width <= 0 || height <= 0) return;
    const std::size_t n = std::size_t(width) * std::size_t(height);
    std::vector<float> a(n), b(n), sums;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) a[std::size_t(y) * width + x] = data[std::size_t(y) * stride + x];
    }
    for (int r : radii) {
        if (r == 0) continue;
        boxRows(a.data(), b.data(), width, height, r);
        boxColumns(b.data(), a.data(), width, height, r, sums);
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float v = a[std::size_t(y) * width + x];
            data[std::size_t(y) * stride + x] = std::uint8_t(std::clamp(v + 0.5f, 0.0f, 255.0f));
        }
    }
}

}  // namespace qv
