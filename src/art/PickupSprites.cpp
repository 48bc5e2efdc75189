/*
 * Paints the pickups, the heart and potion meters and a few screen and effect pictures, and wraps
 * them as textures. A picture is drawn in fixed coordinates of its own, with y pointing up, by a
 * draw function that keeps no state between calls. The makers pass such a function, with its
 * options bound into a lambda where needed, to a texture helper together with a key and a size.
 * appendPickupEntries lists the same pictures with both the direct draw function and a request
 * through the maker, so keys, sizes and options have to agree between the two routes.
 */
#include <cmath>

#include "art/DrawKit.h"
#include "art/Drawing.h"
#include "art/ScenePictures.h"
#include "art/Sprites.h"

namespace qv {
namespace {

using drawkit::fillGlowing;
using drawkit::GlowEdge;
using drawkit::fillPath;
using drawkit::strokePath;

// A round bow, a shaft and two teeth. The shaft starts at x 12, inside the bow that ends at x 14,
// and the teeth reach y 8, just past the shaft's lower edge at 7.5, so no gap opens between the
// pieces.
Path keyPath() {
    Path p;
    p.addEllipse({2, 3, 12, 12});
    p.addRect({12, 7.5, 18, 3});
    p.addRect({22, 3, 3, 5});
    p.addRect({27, 3, 3, 5});
    return p;
}

// The neck starts at y 14 while the round body reaches y 17, so the two overlap by 3 and read as
// one bottle.
Path bottlePath() {
    Path p;
    p.addEllipse({2, 2, 16, 15});
    p.addRect({7, 14, 6, 7});
    return p;
}

}  // namespace

// Built from the bottom layer up: a glowing disc, a shaded face, an inner rim and an upright bar.
// The shading is centred at (8, 12), while the disc's centre is (10, 10), which puts the bright
// spot at the upper left.
void Sprites::drawCoin(Canvas& c) {
    const Path disc = ellipsePath({2, 2, 16, 16});
    fillGlowing(c, disc, bytes(224, 160, 32), 7, rgba(Palette::gold), GlowEdge::fade);
    fillRadialGradient(c, disc, Gradient::evenlySpaced({bytes(255, 240, 160), bytes(208, 138, 16)}), {8, 12}, 9);
    strokePath(c, ellipsePath({4.5, 4.5, 11, 11}), bytes(168, 106, 8), 1.2);
    fillPath(c, roundedRectPath({9, 6.5, 2, 7}, 1), bytes(168, 106, 8));
}

// The dim key is a bare outline and returns before the glow and the fill. The lit key's hole is
// not cut out: a dark ellipse is painted over the bow, on the same centre, (8, 9), so it must come
// last.
void Sprites::drawKey(Canvas& c, bool dim) {
    if (dim) {
        strokePath(c, keyPath(), bytes(74, 58, 32), 1.2);
        return;
    }
    fillGlowing(c, keyPath(), rgba(Palette::gold), 7, rgba(Palette::gold), GlowEdge::fade);
    fillPath(c, ellipsePath({5, 6, 6, 6}), bytes(58, 40, 8));
}

// Starts at the bottom tip, climbs the left side, dips into the notch at 0.8 of the height and
// comes down the right side as a mirror image. In cubicCurveTo the end point comes first and the
// two control points follow. The handles go up to 1.02 of the height, but the curve itself peaks
// near 0.93, so the heart stays inside r.
Path Sprites::heartPath(Rect r) {
    const double x = r.x, y = r.y, w = r.width, h = r.height;
    Path p;
    p.moveTo({x + 0.5 * w, y + 0.02 * h});
    p.cubicCurveTo({x, y + 0.62 * h}, {x + 0.3 * w, y + 0.2 * h}, {x, y + 0.4 * h});
    p.cubicCurveTo({x + 0.5 * w, y + 0.8 * h}, {x, y + 0.96 * h}, {x + 0.4 * w, y + 1.02 * h});
    p.cubicCurveTo({x + w, y + 0.62 * h}, {x + 0.6 * w, y + 1.02 * h}, {x + w, y + 0.96 * h});
    p.cubicCurveTo({x + 0.5 * w, y + 0.02 * h}, {x + w, y + 0.4 * h}, {x + 0.7 * w, y + 0.2 * h});
    p.close();
    return p;
}

// Has three looks, not a sliding scale: zero or less gives the outlined empty heart, anything
// between 0 and 1 gives the left half, and 1 or more gives the full heart. So 0.1 and 0.9 look the
// same.
void Sprites::drawHeart(Canvas& c, double fill) {
    const Path heart = heartPath({3, 2, 24, 23});
    // A fill that is not a number counts as empty.
    if (!(fill > 0)) {
        fillPath(c, heart, bytes(42, 16, 48));
        strokePath(c, heart, rgba(Palette::red, 0.6), 1.6);
        return;
    }
    fillGlowing(c, heart, bytes(42, 16, 48), 8, rgba(Palette::red), GlowEdge::fade);
    // The gradient is not bounded by a shape, so the heart serves as the clip. Restoring
    // afterwards lets the outline below be stroked at its full width around the whole heart, even
    // when half of it is filled.
    c.save();
    c.clip(heart);
    // The heart spans x 3 to 27, so its middle is x 15; this second clip narrows the first to the
    // left half.
    if (fill < 1) c.clipToRect({0, 0, 15, 28});
    c.drawLinearGradient(Gradient::evenlySpaced({bytes(255, 128, 144), bytes(224, 32, 58)}), {15, 25}, {15, 2},
                         GradientExtend::both());
    c.restore();
    strokePath(c, heart, bytes(255, 176, 186), 1.4);
    if (fill >= 1) fillPath(c, ellipsePath({7, 15.8, 6, 4.4}), Color::white(0.75));
}

// An empty potion is a faint outline without glow, liquid or stopper. In the full one the stopper
// starts at y 20, one unit below the top of the neck, and is painted after the outline so that it
// covers the neck's rim.
void Sprites::drawPotion(Canvas& c, bool empty) {
    const Path bottle = bottlePath();
    if (empty) {
        strokePath(c, bottle, rgba(Palette::red, 0.4), 1.2);
        return;
    }
    fillGlowing(c, bottle, bytes(90, 16, 32), 7, rgba(Palette::red), GlowEdge::fade);
    fillPath(c, ellipsePath({3.6, 2.6, 12.8, 12.8}), rgba(Palette::red));
    strokePath(c, bottle, bytes(255, 192, 200), 1);
    fillPath(c, roundedRectPath({6.5, 20, 7, 5}, 1.5), bytes(138, 90, 48));
    fillPath(c, ellipsePath({6.2, 10.2, 3.6, 3.6}), Color::white(0.85));
}

// The whole gem is shaded from one rarity colour: half strength under the glow, then white through
// the full colour to 0.45 of it, from upper left to lower right. Legendary gems get a wider glow,
// 12 instead of 8.
void Sprites::drawGem(Canvas& c, Rarity rarity) {
    const RGB C = rgb(rarity);
    const Path gem = closedPolygonPath({{13, 24}, {23, 15}, {13, 2}, {3, 15}});
    fillGlowing(c, gem, rgba(times(C, 0.5)), rarity == Rarity::legendary ? 12 : 8, rgba(C), GlowEdge::fade);
    fillLinearGradient(c, gem, Gradient::evenlySpaced({Color::white(), rgba(C), rgba(times(C, 0.45))}), {8, 22},
                       {18, 4});
    strokePath(c, gem, Color::white(0.8), 1);
    // Closing a two-point polygon runs back along the same line, so this and the next call draw
    // single facet lines across the gem.
    strokePath(c, closedPolygonPath({{3, 15}, {23, 15}}), Color::white(0.5), 0.8);
    strokePath(c, closedPolygonPath({{13, 24}, {13, 2}}), Color::white(0.3), 0.8);
    // Rarities with a raw value of 2 or more also get a small sparkle at the upper right.
    if (rawValue(rarity) >= 2) {
        fillPath(c, closedPolygonPath(starPoints({21, 22}, 8, 3.5, 1.2, M_PI / 2)), Color::white(0.95));
    }
}

// Layer order makes the difference between the two states. The open lid and the light are painted
// before the box, the closed lid and its clasp after it, because the closed lid has to overlap the
// box's top 4 units.
void Sprites::drawChest(Canvas& c, bool opened, Rarity rarity) {
    const Color C = rgba(rgb(rarity));
    if (opened) {
        // This slab lies within the area of the box painted later, so what remains visible of it
        // is the glow rising above the box's top edge at y 26, towards the raised lid that starts
        // at y 30.
        fillGlowing(c, roundedRectPath({8, 18, 36, 8}, 3), C.withAlpha(0.9), 14, C);
        const Path lid = roundedRectPath({6, 30, 40, 12}, 4);
        fillPath(c, lid, bytes(58, 36, 16));
        strokePath(c, lid, rgba(Palette::gold), 1.5);
    }
    const Path box = roundedRectPath({4, 4, 44, 22}, 4);
    fillGlowing(c, box, bytes(74, 44, 18), 6, C.withAlpha(0.7));
    fillLinearGradient(c, box, Gradient::evenlySpaced({bytes(106, 64, 32), bytes(42, 22, 8)}), {26, 26}, {26, 4});
    strokePath(c, box, rgba(Palette::gold), 1.8);
    if (!opened) {
        const Path lid = roundedRectPath({3, 22, 46, 16}, 7);
        fillPath(c, lid, bytes(90, 52, 22));
        fillLinearGradient(c, lid, Gradient::evenlySpaced({bytes(122, 74, 36), bytes(58, 32, 16)}), {26, 38}, {26, 22});
        strokePath(c, lid, rgba(Palette::gold), 1.8);
        fillGlowing(c, roundedRectPath({22, 18, 8, 10}, 2), C, 8, C);
    }
    // Painted last, so on a closed chest the bands also cross the lower edge of the lid.
    Path bands;
    bands.addRoundedRect({12, 4, 3, 22}, 1);
    bands.addRoundedRect({37, 4, 3, 22}, 1);
    fillPath(c, bands, rgba(Palette::gold, 0.8));
}

void Sprites::drawChevron(Canvas& c) {
    fillGlowing(c, closedPolygonPath({{2, 2}, {14, 8}, {2, 14}, {6, 8}}), Color::white(0.95), 4, Color::white(0.8));
}

// Clear in the middle and strongest in the corners. The gradient is circular in a 256 by 256 space
// and the vertical scale squeezes it to 256 by 160, as 256 x 0.625 = 160. A corner lies about 181
// from the centre, just inside the outer radius of 182. The 0.6 stop falls at radius 60 + 0.6 x
// 122 = 133, so even the middle of an edge, at 128, stays below 0.15 opacity.
void Sprites::drawVignette(Canvas& c) {
    const Gradient g{{{0, Color::white(0)}, {0.6, Color::white(0.15)}, {1.0, Color::white(1)}}};
    c.save();
    c.scale(1, 0.625);
    c.drawRadialGradient(g, {128, 128}, 60, {128, 128}, 182, GradientExtend::pastEnd());
    c.restore();
}

// Both gradient points share y 24, so opacity changes along x alone: none at the ends, 0.9 at x
// 160.
void Sprites::drawBannerStrip(Canvas& c) {
    const Gradient g{{{0, Color::white(0)}, {0.5, Color::white(0.9)}, {1, Color::white(0)}}};
    c.drawLinearGradient(g, {0, 24}, {320, 24}, GradientExtend::none());
}

// The glow is set before the shared icon is drawn, and the save and restore keep it from reaching
// later drawing.
void Sprites::drawDodgeIconGlow(Canvas& c) {
    c.save();
    setGlow(c, 5, rgba(Palette::cyan));
    ScenePictures::drawDodgeIcon(c);
    c.restore();
}

// ---- Makers ----

TextureRef Sprites::coin(const std::string& key, double width, double height) {
    return texture(key, width, height, drawCoin);
}
TextureRef Sprites::key(const std::string& key, bool dim, double width, double height) {
    return flaggedTexture(key, dim, drawKey, width, height);
}
// The key is not derived from fill; appendPickupEntries pairs a separate key with each of the
// three fills it uses.
TextureRef Sprites::heart(const std::string& key, double width, double height, double fill) {
    return texture(key, width, height, [fill](Canvas& c) { drawHeart(c, fill); });
}
TextureRef Sprites::potion(const std::string& key, bool empty, double width, double height) {
    return flaggedTexture(key, empty, drawPotion, width, height);
}
std::string Sprites::gemKey(Rarity rarity) { return "gem-" + std::to_string(rawValue(rarity)); }
TextureRef Sprites::gem(const std::string& key, Rarity rarity, double width, double height) {
    return texture(key, width, height, [rarity](Canvas& c) { drawGem(c, rarity); });
}
// An open chest of raw value 3 gives "chest-true-3", so state and rarity both take part in the
// key.
std::string Sprites::chestKey(bool opened, Rarity rarity) {
    return std::string("chest-") + (opened ? "true" : "false") + "-" + std::to_string(rawValue(rarity));
}
// Takes no key or size from the caller: the key comes from chestKey and 52 by 46 is the space
// drawChest is laid out in.
TextureRef Sprites::chest(bool opened, Rarity rarity) {
    return texture(chestKey(opened, rarity), 52, 46, [opened, rarity](Canvas& c) { drawChest(c, opened, rarity); });
}
TextureRef Sprites::chevron(const std::string& key, double width, double height) {
    return texture(key, width, height, drawChevron);
}
TextureRef Sprites::vignette(const std::string& key, double width, double height) {
    return texture(key, width, height, drawVignette);
}
TextureRef Sprites::bannerStrip(const std::string& key, double width, double height) {
    return texture(key, width, height, drawBannerStrip);
}
TextureRef Sprites::dodgeIcon(const std::string& key, double width, double height) {
    return texture(key, width, height, drawDodgeIconGlow);
}

// Appends to whatever the list already holds. No texture is requested while the list is built; a
// maker runs when an entry's last function is called.
void appendPickupEntries(std::vector<SpriteEntry>& out) {
    auto add = [&out](std::string key, double w, double h, std::function<void(Canvas&)> draw,
                      std::function<TextureRef()> request) {
        // The request is captured by copy because the parameter is gone once add returns. Its
        // result is dereferenced at once, so a maker has to return a texture.
        out.push_back({std::move(key), w, h, std::move(draw), [request] { return request()->bitmap(); }});
    };
    add("pickup-coin", 20, 20, Sprites::drawCoin, [] { return Sprites::coin(); });
    for (bool dim : {false, true}) {
        const std::string k = dim ? "key-dim" : "key";
        add(k, 32, 18, [dim](Canvas& c) { Sprites::drawKey(c, dim); }, [k, dim] { return Sprites::key(k, dim); });
    }
    const std::pair<const char*, double> hearts[] = {{"heart-full", 1}, {"heart-half", 0.5}, {"heart-empty", 0}};
    for (const auto& [k, fill] : hearts) {
        // Copied so that the lambdas own their string and number and do not refer to the local
        // array.
        const std::string key = k;
        const double f = fill;
        add(key, 30, 28, [f](Canvas& c) { Sprites::drawHeart(c, f); }, [key, f] { return Sprites::heart(key, 30, 28, f); });
    }
    // The request leaves out the size and so relies on the maker's default arguments, which have
    // to match the 20 by 26 given here.
    for (bool empty : {false, true}) {
        const std::string k = empty ? "potion-empty" : "potion";
        add(k, 20, 26, [empty](Canvas& c) { Sprites::drawPotion(c, empty); },
            [k, empty] { return Sprites::potion(k, empty); });
    }
    for (Rarity r : kAllRarities) {
        add(Sprites::gemKey(r), 26, 26, [r](Canvas& c) { Sprites::drawGem(c, r); },
            [r] { return Sprites::gem(Sprites::gemKey(r), r); });
    }
    for (bool opened : {false, true}) {
        for (Rarity r : kAllRarities) {
            add(Sprites::chestKey(opened, r), 52, 46, [opened, r](Canvas& c) { Sprites::drawChest(c, opened, r); },
                [opened, r] { return Sprites::chest(opened, r); });
        }
    }
    add("fx-chevron", 16, 16, Sprites::drawChevron, [] { return Sprites::chevron(); });
    add("hud-vignette", 256, 160, Sprites::drawVignette, [] { return Sprites::vignette(); });
    add("banner-strip", 320, 48, Sprites::drawBannerStrip, [] { return Sprites::bannerStrip(); });
    add("icon-dodge", 40, 40, Sprites::drawDodgeIconGlow, [] { return Sprites::dodgeIcon(); });
}

}  // namespace qv
