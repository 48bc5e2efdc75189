/*
 * Shows how far a special has recharged: update() turns the cooldown left into a share of the
 * width that layout() stored, so a new layout shows a full bar until the next update.
 */
#include "scene/hud/SpecialMeterNode.h"

#include <algorithm>

#include "art/Drawing.h"

namespace qv {

SpecialMeterNode::SpecialMeterNode()
    : label(std::make_shared<LabelNode>("", "AvenirNext-Heavy", 11, rgba(Palette::text), LabelHorizontalAlignment::left)),
      back(std::make_shared<SpriteNode>(rgba(Palette::shadow, 0.8), Size{100, 6})),
      fill(std::make_shared<SpriteNode>(rgba(Palette::cyan, 1), Size{100, 6})) {
    // Both bars are anchored at their left ends, so changing the fill's width moves only its right
    // end.
    back->anchorPoint = {0, 0.5};
    fill->anchorPoint = {0, 0.5};
    addChild(back);
    addChild(fill);
    addChild(label);
}

void SpecialMeterNode::layout(double ui) {
    width = 104 * ui;
    label->fontSize = 10.5 * ui;
    label->position = {-width / 2, 10 * ui};
    back->size = {width, 6 * ui};
    back->position = {-width / 2, -2 * ui};
    fill->size = {width, 6 * ui};
    fill->position = {-width / 2, -2 * ui};
}

double SpecialMeterNode::fullCooldown(PlayerClass playerClass) {
    switch (playerClass) {
        case PlayerClass::archer: return 2.4;
        case PlayerClass::alchemist: return 4.5;
        case PlayerClass::knight: break;
    }
    return 0;
}

// A spent cooldown returns before the division, so a full cooldown of 0 does not matter then. The
// archer with 1.2 of 2.4 left gets 0.5, and a cooldown above the full one is held at 0.
double SpecialMeterNode::charge(double c, double full) {
    if (c <= 0) return 1;
    return std::clamp(1 - c / full, 0.0, 1.0);
}

void SpecialMeterNode::update(const Player& player) {
    if (player.playerClass == PlayerClass::knight) return;
    const double c = player.specialCooldown;
    fill->size.width = charge(c, fullCooldown(player.playerClass)) * width;
    if (c <= 0) {
        fill->color = rgba(player.playerClass == PlayerClass::archer ? Palette::lime : Palette::magenta);
        label->fontColor = rgba(Palette::text);
    } else {
        fill->color = rgba(Palette::textDim);
        label->fontColor = rgba(Palette::textDim);
    }
}

}  // namespace qv
