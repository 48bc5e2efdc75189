#pragma once

namespace qv {

// A drawing colour: sRGB components 0 ... 1 with straight (not premultiplied) alpha.
struct Color {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 1;

    static constexpr Color white(double alpha = 1) { return {1, 1, 1, alpha}; }
    static constexpr Color black(double alpha = 1) { return {0, 0, 0, alpha}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    constexpr Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
};

}  // namespace qv
