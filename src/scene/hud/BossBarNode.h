#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas/Canvas.h"
#include "platform/scene/LabelNode.h"
#include "platform/scene/SpriteNode.h"
#include "world/Entities.h"

namespace qv {

// The boss's health bar at the bottom of the screen: a fill in the phase's colour, a light
// trail that shrinks after a hit, marks at the phase thresholds, the name and the phase.
// Local coordinates: the bar is centred on the node's origin.
class BossBarNode : public Node {
public:
    // The boss's full health.
    static constexpr double kFullHealth = 170;

    BossBarNode();

    std::shared_ptr<LabelNode> nameLabel;
    std::shared_ptr<LabelNode> phaseLabel;
    std::shared_ptr<SpriteNode> back;
    std::shared_ptr<SpriteNode> trail;
    std::shared_ptr<SpriteNode> fill;
    std::shared_ptr<SpriteNode> frameNode;
    std::vector<std::shared_ptr<SpriteNode>> ticks;
    double width = 400;
    double barHeight = 12;
    double trailFraction = 1;
    std::int64_t shownPhase = 0;

    void layout(double barWidth, double ui);
    void update(const Boss& boss, double introTimer, double dt);

    // The outline around a bar of width W at scale ui, in a context of the frame's points.
    static void drawFrame(Canvas& context, double barWidth, double ui);
    // "boss-frame-W-H" with both truncated to integers.
    static std::string frameKey(double barWidth, double barHeight);

    // The name of the frame picture the node holds; a new picture is drawn only when it changes.
    const std::string& frameTextureKey() const { return frameKey_; }

private:
    // The bar keeps its own frame picture: a shared cache would keep one picture for every
    // size the window ever had.
    std::string frameKey_;
};

}  // namespace qv
