#pragma once

namespace qv::view {

// Timing curves of interface animations.
double easeInOut(double progress);  // cubic Bézier (0.42, 0, 0.58, 1)
double easeOut(double progress);    // cubic Bézier (0, 0, 0.58, 1)

// How an animated value moves to a new target.
struct Animation {
    enum class Kind { none, linear, easeInOut, easeOut, spring };
    Kind kind = Kind::none;
    double duration = 0;  // curves, seconds
    double response = 0;  // spring: the period of the undamped oscillation, seconds
    double damping = 1;   // spring: damping fraction

    static constexpr Animation none() { return {}; }
    static constexpr Animation linear(double seconds) { return {Kind::linear, seconds}; }
    static constexpr Animation easeInOutCurve(double seconds) { return {Kind::easeInOut, seconds}; }
    static constexpr Animation easeOutCurve(double seconds) { return {Kind::easeOut, seconds}; }
    static constexpr Animation spring(double response, double dampingFraction) {
        return {Kind::spring, 0, response, dampingFraction};
    }
};

// One number animated on the interface clock (seconds). Retargeting a spring in motion keeps
// its position and velocity; a curve starts over from where the value stands.
class AnimatedValue {
public:
    AnimatedValue() = default;
    explicit AnimatedValue(double value) : from_(value), to_(value) {}

    // Moves towards `target` from time `now`; does nothing when the target is unchanged.
    void setTarget(double target, double now, Animation animation);
    double target() const { return to_; }
    double value(double now) const;
    double velocity(double now) const;
    // Curves are done at their end; a spring once within 0.5 % of the distance it set out to
    // cover and nearly still.
    bool done(double now) const;

private:
    double from_ = 0;
    double to_ = 0;
    double v0_ = 0;
    double start_ = 0;
    double span_ = 0;
    Animation animation_;

    // The spring's displacement from the target and its velocity, t seconds after the start.
    void springState(double t, double& x, double& v) const;
};

}  // namespace qv::view
