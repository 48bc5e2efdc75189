#pragma once

// The effects pool: every short-lived visual of a run (floating texts, rings, glows,
// slashes, particle bursts, sparks, dodge ghosts) is a node handed to the pool, which puts it
// on the effects layer, ages it by the real frame time, moves it by one of a few motions and
// removes it when its life is over. At most `kMaxItems` live at once: a full pool drops its
// oldest effect to make room.
//
// Main thread only.

#include <cstddef>
#include <optional>
#include <vector>

#include "art/Palette.h"
#include "platform/canvas/Texture.h"
#include "platform/scene/Node.h"

namespace qv {

// How an effect changes over its life (p is its progress, 0 to 1).
struct FXMotion {
    enum class Kind { floatText, ring, fade, slash, emitter, ghost };
    Kind kind = Kind::fade;
    // floatText: rise (points a second), pop. ring: from, to, alpha. fade: alpha.
    // slash: startRotation, sweep.
    double a = 0;
    double b = 0;
    double c = 0;

    static FXMotion floatText(double rise, double pop) { return {Kind::floatText, rise, pop, 0}; }
    static FXMotion ring(double from, double to, double alpha) { return {Kind::ring, from, to, alpha}; }
    static FXMotion fade(double alpha) { return {Kind::fade, alpha, 0, 0}; }
    static FXMotion slash(double startRotation, double sweep) { return {Kind::slash, startRotation, sweep, 0}; }
    static FXMotion emitter() { return {Kind::emitter, 0, 0, 0}; }
    static FXMotion ghost() { return {Kind::ghost, 0, 0, 0}; }
};

class FXSystem {
public:
    static constexpr std::size_t kMaxItems = 220;

    struct Item {
        NodeRef node;
        double age = 0;
        double life = 0;
        FXMotion motion;
    };

    explicit FXSystem(NodeRef layer);

    const NodeRef layer;
    bool enabled = true;

    // The pool takes the node; nothing while the pool is not enabled.
    void add(NodeRef node, FXMotion motion, double life);
    // A one-shot particle burst at (x, y); no texture means the soft "fx-glow" dot.
    void burst(RGB colour, int count, TextureRef texture, double x, double y, double speed, double lifetime,
               double scale, double angle, double angleRange, double yAcceleration);
    // Sparks flying all around, or within 1.2 radians around a direction.
    void sparks(RGB colour, int count, std::optional<double> direction, double x, double y);
    // The sword's crescent for a combo step (0, 1 or 2) swung at an angle.
    void slash(int comboStep, double x, double y, double angle);
    // Ages every effect by the real frame time and removes those whose life is over.
    void update(double dt);
    // Removes every effect (a room change).
    void clear();

    const std::vector<Item>& items() const { return items_; }

private:
    std::vector<Item> items_;
};

}  // namespace qv
