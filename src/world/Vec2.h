#pragma once

#include <cmath>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qv {

// A position, velocity, direction or offset in scene points (64 to a tile, y upward).
// The operators are plain component-wise arithmetic; every caller writes the order of its
// own formula out, so nothing here regroups a product or a quotient.
struct Vec2 {
    double x = 0;
    double y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(double x_, double y_) : x(x_), y(y_) {}

    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
    friend constexpr Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator*(double s, Vec2 a) { return {s * a.x, s * a.y}; }
    friend constexpr Vec2 operator/(Vec2 a, double s) { return {a.x / s, a.y / s}; }
    Vec2& operator+=(Vec2 b) { x += b.x; y += b.y; return *this; }
    Vec2& operator-=(Vec2 b) { x -= b.x; y -= b.y; return *this; }
    Vec2& operator*=(double s) { x *= s; y *= s; return *this; }
    // Equal only when both components compare equal as floats: NaN equals nothing.
    friend constexpr bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }

    double length() const { return std::sqrt(x * x + y * y); }
    double lengthSquared() const { return x * x + y * y; }
    // Directions are normalised with a guard: anything no longer than 1e-9 becomes (0, 0).
    Vec2 normalized() const {
        double len = length();
        if (len > 1e-9) return {x / len, y / len};
        return {0, 0};
    }
    // The left-hand normal.
    constexpr Vec2 perpendicular() const { return {-y, x}; }
    double dot(Vec2 b) const { return x * b.x + y * b.y; }
    // Turned by theta radians, counter-clockwise positive.
    Vec2 rotated(double theta) const {
        const double c = std::cos(theta);
        const double s = std::sin(theta);
        return {x * c - y * s, x * s + y * c};
    }

    static Vec2 fromAngle(double radians) { return {std::cos(radians), std::sin(radians)}; }
};

inline double distance(Vec2 a, Vec2 b) { return (a - b).length(); }

// JSON form {"x": .., "y": ..}; both keys required and numeric.
nlohmann::json toJson(Vec2 v);
std::optional<Vec2> vec2FromJson(const nlohmann::json& j, std::string* error = nullptr);

}  // namespace qv
