/*
 * Shows the boss's health as stacked bars under an outline, with threshold marks and two labels.
 * The layout sets the geometry and stores the width and height; the update then sizes the fill and
 * trail from those, the health fraction and the intro's progress. The trail's fraction and the
 * shown phase carry over from one update to the next, so the trail can lag and the phase's look
 * changes only when needed.
 */
#include "scene/hud/BossBarNode.h"

#include <algorithm>
#include <cmath>

#include "art/Drawing.h"
#include "art/Sprites.h"

namespace qv {

BossBarNode::BossBarNode()
    : nameLabel(std::make_shared<LabelNode>("PRISM WARDEN", "AvenirNext-Heavy", 13, rgba(Palette::text),
                                            LabelHorizontalAlignment::left)),
      phaseLabel(std::make_shared<LabelNode>("PHASE 1", "AvenirNext-Heavy", 10, rgba(Palette::red),
                                             LabelHorizontalAlignment::right)),
      back(std::make_shared<SpriteNode>(rgba(Palette::shadow, 0.85), Size{10, 10})),
      trail(std::make_shared<SpriteNode>(rgba(Palette::text, 0.8), Size{10, 10})),
      fill(std::make_shared<SpriteNode>(rgba(Palette::red, 1), Size{10, 10})),
      frameNode(std::make_shared<SpriteNode>()) {
    // Anchored at the left edge, a bar that gets narrower shrinks from the right while its
    // position stays put. The order of adding is back, trail, fill.
    for (const auto& bar : {back, trail, fill}) {
        bar->anchorPoint = {0, 0.5};
        addChild(bar);
    }
    // An empty sprite draws nothing until the layout gives it its picture.
    frameNode->color = Color::clear();
    addChild(frameNode);
    for (int i = 0; i < 2; ++i) {
        auto tick = std::make_shared<SpriteNode>(rgba(Palette::shadow, 1), Size{2, 10});
        ticks.push_back(tick);
        addChild(tick);
    }
    addChild(nameLabel);
    addChild(phaseLabel);
    isHidden = true;
}

std::string BossBarNode::frameKey(double barWidth, double height) {
    // Converting NaN or infinity to an integer is undefined, so those become "0". A size of 400.9
    // by 14.4 gives "boss-frame-400-14".
    auto whole = [](double v) { return std::isfinite(v) ? std::to_string(static_cast<long long>(std::trunc(v))) : "0"; };
    return "boss-frame-" + whole(barWidth) + "-" + whole(height);
}

void BossBarNode::layout(double W, double ui) {
    width = W;
    barHeight = 12 * ui;
    back->size = {W + 6 * ui, barHeight + 6 * ui};
    back->position = {-W / 2 - 3 * ui, 0};
    trail->position = {-W / 2, 0};
    fill->position = {-W / 2, 0};

    const Size frameSize{W + 10 * ui, barHeight + 10 * ui};
    // A resize that leaves both whole numbers unchanged keeps the old picture, and the sprite is
    // merely given the new size.
    if (std::string key = frameKey(W, barHeight); key != frameKey_ || !frameNode->texture) {
        frameKey_ = std::move(key);
        frameNode->texture =
            Sprites::render(frameSize.width, frameSize.height, [W, ui](Canvas& c) { drawFrame(c, W, ui); });
    }
    frameNode->size = frameSize;
    frameNode->position = {0, 0};

    const double marks[2] = {0.66, 0.33};
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        ticks[i]->size = {2 * ui, barHeight};
        // Marks are fractions of the width, moved to centred coordinates: at width 400, 0.66 lands
        // at 264 - 200 = 64.
        ticks[i]->position = {marks[i] * W - W / 2, 0};
    }
    nameLabel->fontSize = 13 * ui;
    nameLabel->position = {-W / 2, barHeight + 6 * ui};
    phaseLabel->fontSize = 10 * ui;
    phaseLabel->position = {W / 2, barHeight + 6 * ui};
}

void BossBarNode::drawFrame(Canvas& c, double W, double ui) {
    const double h = 12 * ui;
    // At scale 1 the outline runs from 1.5 to W + 8.5 in a picture W + 10 wide, so the 2-point
    // stroke keeps 0.5 clear on both sides.
    const double rw = W + 7 * ui;
    const double rh = h + 7 * ui;
    Path outline;
    // The corner radii are capped at half the sides, so a very narrow bar still gets a valid
    // shape.
    outline.addRoundedRect({1.5, 1.5, rw, rh}, std::min(rw / 2, 4 * ui), std::min(rh / 2, 4 * ui));
    c.setStrokeColor(rgba(Palette::red, 0.85));
    c.setLineWidth(2);
    c.setLineJoin(LineJoin::round);
    c.setLineCap(LineCap::round);
    c.stroke(outline);
}

void BossBarNode::update(const Boss& boss, double introTimer, double dt) {
    const double f = std::max(boss.hp / kFullHealth, 0.0);
    double a = 1;
    // During the intro this factor scales both the alpha and the bar widths, so the bar fades in
    // as it grows: a timer of 1.1 gives 0.5.
    if (boss.state == BossState::intro) a = std::clamp(1 - introTimer / 2.2, 0.0, 1.0);
    alpha = a;
    fill->size = {std::max(f * a * width, 0.0), barHeight};
    // The inner maximum lifts the trail at once when health rises; the outer one stops it at the
    // fill. With f 0.5, a trail of 1 and dt 0.1 it becomes 0.965.
    trailFraction = std::max(f, std::max(f, trailFraction) - 0.35 * dt);
    trail->size = {std::max(trailFraction * a * width, 0.0), barHeight};
    // The shown phase starts at 0, so the first update with phase 1 already sets the colour and
    // text.
    if (boss.phase != shownPhase) {
        shownPhase = boss.phase;
        const RGB colour = Sprites::bossPalette(static_cast<int>(shownPhase)).main;
        fill->color = rgba(colour);
        phaseLabel->text = "PHASE " + std::to_string(shownPhase) + "/3";
        phaseLabel->fontColor = rgba(colour);
    }
    fill->alpha = boss.invuln > 0 ? 0.55 : 1;
}

}  // namespace qv
