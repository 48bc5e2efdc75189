#pragma once

#include <memory>

#include "platform/scene/LabelNode.h"
#include "platform/scene/SpriteNode.h"
#include "world/Entities.h"

namespace qv {

// The archer's and the alchemist's special cooldown: a thin meter that fills while the
// special recharges and lights up in the class's colour when it is ready.
class SpecialMeterNode : public Node {
public:
    SpecialMeterNode();

    std::shared_ptr<LabelNode> label;
    std::shared_ptr<SpriteNode> back;
    std::shared_ptr<SpriteNode> fill;
    double width = 100;

    void layout(double ui);
    void update(const Player& player);

    // The full cooldown of the class's special (0 for the knight, whose special is held).
    static double fullCooldown(PlayerClass playerClass);
    // The charge shown for a cooldown left, 0 to 1.
    static double charge(double cooldownLeft, double fullCooldown);
};

}  // namespace qv
