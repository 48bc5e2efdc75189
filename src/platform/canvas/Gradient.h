#pragma once

#include <vector>

#include "platform/canvas/Color.h"

namespace qv {

// Colour stops of a linear or radial gradient, locations 0 ... 1 in ascending order.
struct Gradient {
    struct Stop {
        double location = 0;
        Color color;
    };
    std::vector<Stop> stops;

    // Stops spaced evenly from 0 to 1 (a single colour sits at 0).
    static Gradient evenlySpaced(const std::vector<Color>& colors) {
        Gradient g;
        const std::size_t n = colors.size();
        for (std::size_t i = 0; i < n; ++i) {
            g.stops.push_back({n > 1 ? double(i) / double(n - 1) : 0.0, colors[i]});
        }
        return g;
    }
};

// A gradient's colour along its run, from the stops it paints with: those with a finite
// location and colour (others are left out, as Cairo leaves them), locations held to 0 ... 1
// and in ascending order, stops at one location in their given order.
class GradientRamp {
public:
    explicit GradientRamp(const Gradient& g);

    // No stops to paint with.
    bool empty() const { return stops_.empty(); }
    // The colour at t: the first stop's before it, the last stop's past it and that of the
    // last of several stops at t; between two stops their colours mixed in proportion.
    // Clear without stops.
    Color at(double t) const;

private:
    std::vector<Gradient::Stop> stops_;
};

// Whether a gradient keeps painting its end colours before its start and past its end.
struct GradientExtend {
    bool beforeStart = false;
    bool afterEnd = false;

    static constexpr GradientExtend both() { return {true, true}; }
    static constexpr GradientExtend none() { return {false, false}; }
    static constexpr GradientExtend pastEnd() { return {false, true}; }
};

}  // namespace qv
