/*
 * Prepares a gradient's stops once, filtered, clamped and sorted, so that each colour lookup is a
 * binary search followed by a linear mix of the two neighbouring stops.
 */
#include "platform/canvas/Gradient.h"

#include <algorithm>
#include <cmath>

namespace qv {

GradientRamp::GradientRamp(const Gradient& g) {
    auto finite = [](const Color& c) {
        return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
    };
    for (const auto& s : g.stops) {
        if (std::isfinite(s.location) && finite(s.color)) stops_.push_back({std::clamp(s.location, 0.0, 1.0), s.color});
    }
    // The sort has to be stable: at() takes the last of several stops at one location, which gives
    // a hard colour edge there.
    std::stable_sort(stops_.begin(), stops_.end(),
                     [](const Gradient::Stop& a, const Gradient::Stop& b) { return a.location < b.location; });
}

Color GradientRamp::at(double t) const {
    if (stops_.empty()) return Color::clear();
    // The last stop at or before t.
    const auto after = std::upper_bound(stops_.begin(), stops_.end(), t,
                                        [](double t, const Gradient::Stop& s) { return t < s.location; });
    if (after == stops_.begin()) return stops_.front().color;
    const Gradient::Stop& a = *(after - 1);
    if (after == stops_.end() || !(t > a.location)) return a.color;
    const Gradient::Stop& b = *after;
    // Here a.location < t < b.location, so the divisor is above zero. Stops at 0.2 and 0.6 with t
    // = 0.3 give f = 0.25.
    const double f = (t - a.location) / (b.location - a.location);
    return {a.color.r + (b.color.r - a.color.r) * f, a.color.g + (b.color.g - a.color.g) * f,
            a.color.b + (b.color.b - a.color.b) * f, a.color.a + (b.color.a - a.color.a) * f};
}

}  // namespace qv
