/*
 * Builds the banner's labels and strip, sizes them by the interface scale and plays the
 * announcement from a single age counter. The update does nothing until active is set from
 * outside, and at the end it clears active and hides the node again.
 */
#include "scene/hud/BannerNode.h"

#include "art/Drawing.h"
#include "art/Sprites.h"

namespace qv {

BannerNode::BannerNode()
    : title(std::make_shared<LabelNode>("", "AvenirNext-Heavy", 34, rgba(Palette::text))),
      subtitle(std::make_shared<LabelNode>("", "AvenirNext-Heavy", 15, rgba(Palette::textDim))),
      shadow(std::make_shared<LabelNode>("", "AvenirNext-Heavy", 34, Color{0, 0, 0, 0.6})),
      strip(std::make_shared<SpriteNode>(Sprites::bannerStrip())) {
    addChild(shadow);
    addChild(title);
    addChild(subtitle);
    strip->zPosition = -2;
    strip->blendMode = BlendMode::additive;
    insertChild(strip, 0);
    isHidden = true;
}

void BannerNode::layout(double scale) {
    ui = scale;
    title->fontSize = 34 * ui;
    title->position = {0, 0};
    shadow->fontSize = 34 * ui;
    shadow->position = {2 * ui, -3 * ui};
    subtitle->fontSize = 15 * ui;
    subtitle->position = {0, -32 * ui};
    strip->size = {620 * ui, 92 * ui};
    strip->position = {0, -10 * ui};
}

void BannerNode::update(double dt) {
    if (!active) return;
    age += dt;
    if (age < kPopIn) {
        const double k = age / kPopIn;
        // Halfway through the pop-in, at age 0.09, k is 0.5: the scale is 1.175 and alpha 0.5.
        setScale(1.35 - 0.35 * k);
        alpha = k;
    } else if (age < kPopIn + hold) {
        setScale(1);
        alpha = 1;
    } else if (age < kPopIn + kFadeOut + hold) {
        alpha = 1 - (age - kPopIn - hold) / kFadeOut;
        // Over the whole fade this adds up to about 10.5 points at scale 1, which the last branch
        // undoes.
        position.y += 30 * ui * dt;
    } else {
        position = restingPosition;
        active = false;
        isHidden = true;
    }
    strip->alpha = 0.32 * alpha;
}

}  // namespace qv
