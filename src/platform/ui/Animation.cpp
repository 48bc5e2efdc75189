/*
 * Computes an animated number as a function of the clock: nothing ticks, and value, velocity and
 * done work out the state from the start time on each call. setTarget samples the motion under way
 * and stores that as the new start, so later reads run from there. Curves send the elapsed
 * fraction through a Bézier easing, while springs use the closed solution of a damped oscillator,
 * which works on the displacement from the target and not on the value itself.
 */
#include "platform/ui/Animation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv::view {

namespace {

// y of the cubic Bézier from (0, 0) to (1, 1) with control points (x1, y1), (x2, y2) at the
// x given, found by bisection on the monotone x(t).
double bezier(double x1, double y1, double x2, double y2, double x) {
    // Written as a negation so that a NaN progress gives 0 instead of entering the bisection.
    if (!(x > 0)) return 0;
    if (!(x < 1)) return 1;
    const auto coord = [](double a, double b, double t) {
        const double u = 1 - t;
        return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
    };
    double lo = 0, hi = 1;
    for (int i = 0; i < 48; ++i) {
        const double mid = (lo + hi) / 2;
        if (coord(x1, x2, mid) < x) lo = mid;
        else hi = mid;
    }
    return coord(y1, y2, (lo + hi) / 2);
}

}  // namespace

double easeInOut(double progress) { return bezier(0.42, 0, 0.58, 1, progress); }
double easeOut(double progress) { return bezier(0, 0, 0.58, 1, progress); }

void AnimatedValue::setTarget(double target, double now, Animation animation) {
    if (target == to_) return;
    // Both samples must be taken before a field changes, since they read the old start, target and
    // animation.
    const double current = value(now);
    const double v = velocity(now);
    from_ = current;
    to_ = target;
    start_ = now;
    span_ = std::abs(target - current);
    animation_ = animation;
    // velocity gives 0 for a curve, so a spring that takes over from one starts at rest.
    v0_ = animation.kind == Animation::Kind::spring ? v : 0;
    // A zero, negative or NaN duration or response jumps straight to the target, which also keeps
    // the later divisions by it from being reached.
    if (animation.kind == Animation::Kind::none ||
        (animation.kind != Animation::Kind::spring && !(animation.duration > 0)) ||
        (animation.kind == Animation::Kind::spring && !(animation.response > 0))) {
        from_ = target;
        animation_ = Animation::none();
        v0_ = 0;
    }
}

void AnimatedValue::springState(double t, double& x, double& v) const {
    const double w = 2 * std::numbers::pi / animation_.response;
    const double z = std::max(0.0, animation_.damping);
    const double x0 = from_ - to_;
    const double u0 = v0_;
    // The three cases need their own formulas: at z == 1 both wd and r would be 0 and are divisors
    // in the other two. With response 0.5 and damping 0.8, w is about 12.57 and wd is 0.6 of that,
    // about 7.54.
    if (z < 1) {
        const double wd = w * std::sqrt(1 - z * z);
        const double a = x0;
        const double b = (u0 + z * w * x0) / wd;
        const double e = std::exp(-z * w * t);
        const double c = std::cos(wd * t), s = std::sin(wd * t);
        x = e * (a * c + b * s);
        v = e * ((-z * w) * (a * c + b * s) + (-a * wd * s + b * wd * c));
    } else if (z == 1) {
        const double b = u0 + w * x0;
        const double e = std::exp(-w * t);
        x = e * (x0 + b * t);
        v = e * (b - w * (x0 + b * t));
    } else {
        const double r = w * std::sqrt(z * z - 1);
        const double r1 = -z * w + r, r2 = -z * w - r;
        const double c2 = (u0 - r1 * x0) / (r2 - r1);
        const double c1 = x0 - c2;
        x = c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
        v = c1 * r1 * std::exp(r1 * t) + c2 * r2 * std::exp(r2 * t);
    }
}

double AnimatedValue::value(double now) const {
    const double t = std::max(0.0, now - start_);
    switch (animation_.kind) {
        case Animation::Kind::none: return to_;
        case Animation::Kind::linear:
        case Animation::Kind::easeInOut:
        case Animation::Kind::easeOut: {
            const double p = std::clamp(t / animation_.duration, 0.0, 1.0);
            const double f = animation_.kind == Animation::Kind::linear      ? p
                             : animation_.kind == Animation::Kind::easeInOut ? easeInOut(p)
                                                                             : easeOut(p);
            // The end returns to_ itself, because the interpolation can miss it by a rounding
            // error.
            return p >= 1 ? to_ : from_ + (to_ - from_) * f;
        }
        case Animation::Kind::spring: {
            if (done(now)) return to_;
            double x, v;
            springState(t, x, v);
            return to_ + x;
        }
    }
    return to_;
}

double AnimatedValue::velocity(double now) const {
    if (animation_.kind != Animation::Kind::spring || done(now)) return 0;
    double x, v;
    springState(std::max(0.0, now - start_), x, v);
    return v;
}

bool AnimatedValue::done(double now) const {
    const double t = std::max(0.0, now - start_);
    switch (animation_.kind) {
        case Animation::Kind::none: return true;
        case Animation::Kind::spring: {
            double x, v;
            springState(t, x, v);
            // The floor keeps the tolerance above zero when a spring is retargeted to the very
            // point it is passing, where span_ is 0. For a span of 100 it settles within 0.5 of
            // the target at a speed of at most 5 per second.
            const double span = std::max(span_, 1e-9);
            // Nearly still: slower than crossing the remaining tolerance in a tenth of a second.
            return std::abs(x) <= 0.005 * span && std::abs(v) <= 0.05 * span;
        }
        default: return t >= animation_.duration;
    }
}

}  // namespace qv::view
