#pragma once

#include <memory>

#include "platform/scene/LabelNode.h"
#include "platform/scene/SpriteNode.h"

namespace qv {

// The centre-screen announcement: pops in from 1.35 times its size over 0.18 s, holds, then
// fades out over 0.35 s while drifting up, and returns to its resting place hidden.
class BannerNode : public Node {
public:
    static constexpr double kPopIn = 0.18;
    static constexpr double kFadeOut = 0.35;

    BannerNode();

    std::shared_ptr<LabelNode> title;
    std::shared_ptr<LabelNode> subtitle;
    std::shared_ptr<LabelNode> shadow;
    std::shared_ptr<SpriteNode> strip;
    double age = 0;
    double hold = 1.4;
    double ui = 1;
    bool active = false;
    // Where the HUD places the banner; the fade-out drifts away from it and the end returns.
    Point restingPosition;

    void layout(double ui);
    void update(double dt);
};

}  // namespace qv
