/*
 * Paints the player classes, their weapons and the shield, wraps the drawings as textures or
 * bitmaps, and lists them as sprite entries. The drawing functions work in fixed coordinates with
 * y growing upwards and paint from back to front, so the order of their steps decides what hides
 * what. Only drawBomb takes a size. Larger shapes are usually built in three steps: a flat fill
 * that casts the glow, a gradient clipped to the shape that covers the fill, and an outline.
 * Textures go through texture(), while portraits are kept in a cache of their own, looked up by
 * key.
 */
#include <algorithm>
#include <cmath>

#include "art/DrawKit.h"
#include "art/Drawing.h"
#include "art/Sprites.h"

namespace qv {
namespace {

using drawkit::fillGlowing;
using drawkit::fillPath;
using drawkit::strokePath;

// The first colour lies at the start point of the gradient. Callers here pass the upper end as the
// start, so it is the colour of the top.
Gradient twoStops(Color a, Color b) { return Gradient::evenlySpaced({a, b}); }

Path twoRoundedRects(Rect a, Rect b, double r) {
    Path p;
    p.addRoundedRect(a, r);
    p.addRoundedRect(b, r);
    return p;
}

}  // namespace

// Legs, cape, torso, shoulders, plume, helmet and visor are painted in that order. The torso hides
// the right part of the cape and leaves the left edge showing.
void Sprites::drawKnight(Canvas& c) {
    fillPath(c, twoRoundedRects({23, 5, 8, 15}, {34, 5, 8, 15}, 3), bytes(37, 44, 72));
    fillPath(c, twoRoundedRects({22, 4, 10, 4}, {33, 4, 10, 4}, 2), bytes(107, 123, 168));

    Path cape;
    // quadCurveTo takes the end point first, then the control point: this curve ends at (12, 12)
    // and is pulled towards (14, 30).
    cape.moveTo({24, 40});
    cape.quadCurveTo({12, 12}, {14, 30});
    cape.quadCurveTo({30, 14}, {20, 8});
    cape.close();
    fillPath(c, cape, rgba(times(Palette::magenta, 0.6)));
    strokePath(c, cape, rgba(Palette::magenta, 0.8), 1);

    const Path torso = roundedRectPath({18, 13, 28, 27}, 9);
    fillGlowing(c, torso, bytes(58, 70, 112), 6, rgba(Palette::cyan, 0.9));
    fillLinearGradient(c, torso, twoStops(bytes(97, 112, 160), bytes(38, 44, 74)), {32, 40}, {32, 13});
    strokePath(c, torso, rgba(Palette::cyan), 1.6);

    fillPath(c, roundedRectPath({19, 19, 26, 3.5}, 1.5), rgba(Palette::gold));
    fillGlowing(c, closedPolygonPath({{32, 34.5}, {36, 30}, {32, 25.5}, {28, 30}}), rgba(Palette::cyan, 0.95), 5,
                rgba(Palette::cyan));

    for (Rect r : {Rect{13.5, 30.5, 11, 11}, Rect{39.5, 30.5, 11, 11}}) {
        const Path pauldron = ellipsePath(r);
        fillPath(c, pauldron, bytes(86, 100, 143));
        strokePath(c, pauldron, rgba(Palette::cyan, 0.9), 1.2);
    }

    // Both ends of the plume's base, (29, 55) and (31, 52), lie inside the helmet's circle, so the
    // helmet has to be painted afterwards to hide them.
    Path plume;
    plume.moveTo({29, 55});
    plume.quadCurveTo({16, 60}, {20, 62});
    plume.quadCurveTo({31, 52}, {24, 54});
    plume.close();
    fillGlowing(c, plume, rgba(Palette::magenta), 6, rgba(Palette::magenta));

    const Path helmet = ellipsePath({20, 33, 24, 24});
    fillGlowing(c, helmet, bytes(107, 123, 168), 6, rgba(Palette::cyan));
    fillLinearGradient(c, helmet, twoStops(bytes(154, 169, 214), bytes(59, 70, 112)), {30, 57}, {34, 33});
    strokePath(c, helmet, rgba(Palette::cyan), 1.5);

    // The slot is centred on x = 36 while the helmet is centred on 32, so the face is turned to
    // the right. The glowing bar fits inside the slot and needs its dark ground.
    fillPath(c, roundedRectPath({28, 41, 16, 6}, 3), bytes(11, 16, 34));
    fillGlowing(c, roundedRectPath({31, 43, 12, 2.4}, 1.2), rgba(Palette::cyan), 9, rgba(Palette::cyan));
    fillPath(c, ellipsePath({26.8, 49.8, 4.4, 4.4}), Color::white(0.6));
}

void Sprites::drawArcher(Canvas& c) {
    fillPath(c, twoRoundedRects({24, 5, 7, 14}, {34, 5, 7, 14}, 3), bytes(29, 43, 34));
    fillPath(c, roundedRectPath({14, 18, 7, 24}, 3), bytes(90, 58, 34));
    // Each triangle is 4 wide and the step is 2.5, so neighbours overlap by 1.5. They stand on y =
    // 42, the top edge of the box painted just before.
    for (double x : {15.0, 17.5, 20.0}) {
        fillPath(c, closedPolygonPath({{x, 42}, {x + 2, 48}, {x + 4, 42}}), rgba(Palette::magenta, 0.9));
    }

    // The last curve returns to the starting point (33, 60), so close() adds no visible edge.
    Path cloak;
    cloak.moveTo({33, 60});
    cloak.quadCurveTo({16, 10}, {14, 44});
    cloak.quadCurveTo({48, 10}, {32, 4});
    cloak.quadCurveTo({33, 60}, {52, 44});
    cloak.close();
    fillGlowing(c, cloak, bytes(31, 74, 48), 7, rgba(Palette::lime, 0.9));
    fillLinearGradient(c, cloak, twoStops(bytes(47, 107, 69), bytes(20, 48, 31)), {26, 58}, {38, 8});
    strokePath(c, cloak, rgba(Palette::lime), 1.6);

    strokePath(c, closedPolygonPath({{32, 34}, {40, 24}, {32, 14}, {24, 24}}), rgba(Palette::lime, 0.5), 1);
    fillPath(c, roundedRectPath({20, 21, 24, 3}, 1.5), bytes(138, 90, 48));
    fillPath(c, ellipsePath({26, 33, 18, 16}), bytes(6, 10, 8));

    // The eyes are only 2 points apart and the glow is 8, so they share one path and one fill.
    // Filled one by one, the second glow would wash over the first eye.
    Path eyes;
    eyes.addEllipse({31, 39.6, 4, 4.8});
    eyes.addEllipse({37, 39.6, 4, 4.8});
    fillGlowing(c, eyes, rgba(Palette::lime), 8, rgba(Palette::lime));
}

void Sprites::drawAlchemist(Canvas& c) {
    const Path robe = closedPolygonPath({{15, 6}, {49, 6}, {43, 40}, {21, 40}});
    fillGlowing(c, robe, bytes(58, 30, 92), 6, rgba(Palette::magenta, 0.8));
    fillLinearGradient(c, robe, twoStops(bytes(90, 46, 140), bytes(36, 18, 62)), {32, 40}, {32, 6});
    strokePath(c, robe, rgba(Palette::magenta), 1.5);

    strokePath(c, linePath({32, 38}, {32, 8}), rgba(Palette::gold, 0.7), 1.2);
    fillPath(c, roundedRectPath({19, 20, 26, 4}, 2), bytes(107, 58, 30));

    // The tops of the vials, at y 19 and 20, sit at or just under the belt's lower edge at y = 20.
    // Each is filled separately because each glows in its own colour.
    const std::pair<Rect, RGB> vials[] = {
        {{21, 13, 4, 7}, Palette::mint}, {{39, 13, 4, 7}, Palette::red}, {{30, 12, 4, 7}, Palette::cyan}};
    for (const auto& [r, color] : vials) fillGlowing(c, roundedRectPath(r, 1.5), rgba(color), 5, rgba(color));

    const Path head = ellipsePath({22.5, 34.5, 19, 19});
    fillPath(c, head, bytes(42, 26, 58));
    strokePath(c, head, rgba(Palette::magenta, 0.7), 1);
    fillPath(c, roundedRectPath({24, 42, 18, 5}, 2.5), bytes(59, 42, 26));

    // The lenses are centred on y = 44.5, the middle of the strap painted before them. They share
    // one colour, so one path and one glow serve both.
    Path lenses;
    lenses.addEllipse({26.8, 41.3, 6.4, 6.4});
    lenses.addEllipse({34.8, 41.3, 6.4, 6.4});
    fillGlowing(c, lenses, rgba(Palette::gold), 7, rgba(Palette::gold));
    Path glints;
    glints.addEllipse({29.3, 43.8, 2.4, 2.4});
    glints.addEllipse({37.3, 43.8, 2.4, 2.4});
    fillPath(c, glints, Color::white(0.9));

    // The brim covers the top of the head, which reaches y = 53.5. The crown's base lies on the
    // brim's centre line at y = 51, so it must come after the brim to stand in front of its far
    // half.
    const Path brim = ellipsePath({13, 47, 38, 8});
    fillPath(c, brim, bytes(44, 22, 72));
    strokePath(c, brim, rgba(Palette::magenta), 1.3);

    Path crown;
    crown.moveTo({22, 51});
    crown.lineTo({36, 51});
    crown.quadCurveTo({44, 63}, {34, 60});
    crown.quadCurveTo({22, 51}, {28, 58});
    crown.close();
    fillGlowing(c, crown, bytes(64, 32, 95), 6, rgba(Palette::magenta, 0.8));
    strokePath(c, crown, rgba(Palette::magenta), 1.3);

    // Ten alternating points make five tips, and the start angle of a quarter turn points the
    // first one straight up, to (31, 58.2).
    fillGlowing(c, closedPolygonPath(starPoints({31, 55}, 10, 3.2, 1.4, M_PI / 2)), rgba(Palette::gold), 5,
                rgba(Palette::gold));
}

// There is no default case, so a class added to the enum without a case here would leave the
// canvas blank.
void Sprites::drawBody(Canvas& c, PlayerClass pc) {
    switch (pc) {
        case PlayerClass::knight: drawKnight(c); break;
        case PlayerClass::archer: drawArcher(c); break;
        case PlayerClass::alchemist: drawAlchemist(c); break;
    }
}

// The sword lies flat with its tip to the right, in a 64 x 16 box. All parts are centred on y = 8,
// so a change to one height has to keep that middle.
void Sprites::drawSword(Canvas& c) {
    fillPath(c, roundedRectPath({2, 6, 11, 4}, 2), bytes(74, 46, 30));
    fillPath(c, ellipsePath({0, 5.5, 5, 5}), rgba(Palette::gold));
    fillGlowing(c, roundedRectPath({12, 2, 4, 12}, 1.5), rgba(Palette::gold), 4, rgba(Palette::gold));
    const Path blade = closedPolygonPath({{16, 5}, {55, 5.5}, {62, 8}, {55, 10.5}, {16, 11}});
    fillGlowing(c, blade, bytes(200, 214, 255), 8, rgba(Palette::cyan));
    fillLinearGradient(c, blade, twoStops(Color::white(), bytes(159, 178, 232)), {30, 11}, {30, 5});
    strokePath(c, linePath({18, 8}, {56, 8}), rgba(Palette::cyan, 0.8), 1);
}

void Sprites::drawShield(Canvas& c) {
    Path shield;
    shield.moveTo({15, 2});
    shield.quadCurveTo({2, 26}, {3, 12});
    shield.lineTo({2, 33});
    shield.lineTo({28, 33});
    shield.lineTo({28, 26});
    shield.quadCurveTo({15, 2}, {27, 12});
    shield.close();
    // The shield leaves only 2 or 3 points to the edges of its 30 x 36 box, far less than the glow
    // of 8, hence the fading edge. The gold diamond stays over 10 points from each edge, so its
    // glow of 5 needs none.
    fillGlowing(c, shield, bytes(28, 46, 92), 8, rgba(Palette::cyan), drawkit::GlowEdge::fade);
    fillLinearGradient(c, shield, twoStops(bytes(47, 76, 143), bytes(20, 32, 74)), {15, 33}, {15, 2});
    strokePath(c, shield, rgba(Palette::cyan), 2);
    fillGlowing(c, closedPolygonPath({{15, 25.5}, {19.5, 19}, {15, 12.5}, {10.5, 19}}), rgba(Palette::gold), 5,
                rgba(Palette::gold));
}

void Sprites::drawBow(Canvas& c) {
    Path limb;
    limb.moveTo({6, 3});
    // The curve reaches halfway to its control point: its middle is at x = 0.5 * 6 + 0.5 * 30 =
    // 18, which is where the grip's right edge is placed.
    limb.quadCurveTo({6, 53}, {30, 28});
    // The glow is set by hand here because fillGlowing fills, and filling this open arc would
    // paint the whole area between limb and string.
    c.save();
    setGlow(c, 5, rgba(Palette::gold));
    strokePath(c, limb, bytes(201, 138, 58), 4);
    c.restore();
    strokePath(c, limb, rgba(Palette::gold), 1.5);

    c.save();
    setGlow(c, 5, rgba(Palette::lime));
    strokePath(c, linePath({6, 3}, {6, 53}), rgba(Palette::lime, 0.9), 1);
    c.restore();
    fillPath(c, roundedRectPath({13, 22, 5, 12}, 2), bytes(90, 58, 34));
}

// Positions and radii are fractions of s, while the glow and line widths stay fixed. With s = 24
// the body has radius 8.64 about (11.04, 10.08).
void Sprites::drawBomb(Canvas& c, double s) {
    const double r = 0.36 * s;
    const Point centre{0.46 * s, 0.42 * s};
    const Path body = ellipsePath({centre.x - r, centre.y - r, 2 * r, 2 * r});
    fillGlowing(c, body, bytes(36, 32, 58), 5, rgba(Palette::magenta, 0.7));
    c.save();
    c.clip(body);
    // The light sits up and to the left of the centre. The opposite rim is about 1.49 r away,
    // beyond the gradient's 1.4 r, so the extension past the end is what fills that edge.
    const Point light{centre.x - 0.35 * r, centre.y + 0.35 * r};
    c.drawRadialGradient(twoStops(bytes(74, 67, 112), bytes(20, 18, 31)), light, 0, light, 1.4 * r,
                         GradientExtend::pastEnd());
    c.restore();
    strokePath(c, body, rgba(Palette::magenta, 0.8), 1);

    const double capW = 0.16 * s, capH = 0.13 * s;
    Path cap;
    // Corner radii are held to half the cap's sides. With s = 24 the halves are 1.92 and 1.56, so
    // both radii become 1.5; a smaller bomb gets smaller ones.
    cap.addRoundedRect({centre.x + 0.35 * r, centre.y + 0.55 * r, capW, capH}, std::min(capW / 2, 1.5),
                       std::min(capH / 2, 1.5));
    fillPath(c, cap, bytes(108, 106, 128));
    // Eight alternating points make a spark with four tips. With s = 24 the top one reaches y =
    // 23.04, just inside the picture.
    fillGlowing(c, closedPolygonPath(starPoints({0.82 * s, 0.84 * s}, 8, 0.12 * s, 0.05 * s, M_PI / 2)),
                rgba(Palette::gold), 6, rgba(Palette::gold));
}

// ---- Makers ----

std::string Sprites::playerKey(PlayerClass c) { return "player-" + std::string(rawValue(c)); }
// The prefix differs from playerKey's, so the same figure has separate names as a texture and as a
// portrait.
std::string Sprites::portraitKey(PlayerClass c) { return "player-img-" + std::string(rawValue(c)); }

TextureRef Sprites::player(const std::string& key, PlayerClass pc, double width, double height) {
    return texture(key, width, height, [pc](Canvas& c) { drawBody(c, pc); });
}

// The cache is searched by key alone. A second call with the same key but another class or size
// gets the first picture back, so the key must stand for all three. A failed drawing is not
// stored, and the next call tries again.
std::optional<Bitmap> Sprites::classPortrait(const std::string& key, PlayerClass pc, double width, double height) {
    auto& cache = portraitCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto image = drawClassPortrait(pc, width, height);
    if (!image) return std::nullopt;
    cache.emplace(key, *image);
    return image;
}

// Draws anew on each call and leaves the cache alone; classPortrait adds the caching.
std::optional<Bitmap> Sprites::drawClassPortrait(PlayerClass pc, double width, double height) {
    return renderBitmap(width, height, [pc](Canvas& c) { drawBody(c, pc); });
}

TextureRef Sprites::sword(const std::string& key, double width, double height) {
    return texture(key, width, height, drawSword);
}
TextureRef Sprites::shield(const std::string& key, double width, double height) {
    return texture(key, width, height, drawShield);
}
TextureRef Sprites::bow(const std::string& key, double width, double height) {
    return texture(key, width, height, drawBow);
}
TextureRef Sprites::bomb(const std::string& key, double width, double height) {
    return bombTexture(key, width, height);
}
// The bomb is drawn for a size of 24 whatever width and height are passed. The key is a parameter
// so that the weapon and the projectile can share the drawing under separate names.
TextureRef Sprites::bombTexture(const std::string& key, double width, double height) {
    return texture(key, width, height, [](Canvas& c) { drawBomb(c, 24); });
}

// Lists the player figures, then the portraits, then the equipment. The callbacks hold their own
// copy of pc because they outlive the loop.
void appendHeroEntries(std::vector<SpriteEntry>& out) {
    for (PlayerClass pc : kAllPlayerClasses) {
        const auto draw = [pc](Canvas& c) { Sprites::drawBody(c, pc); };
        out.push_back({Sprites::playerKey(pc), 64, 64, draw, [pc] { return Sprites::player(pc)->bitmap(); }});
    }
    for (PlayerClass pc : kAllPlayerClasses) {
        const auto draw = [pc](Canvas& c) { Sprites::drawBody(c, pc); };
        // A portrait that could not be drawn becomes an empty Bitmap here, so this callback
        // returns a value either way.
        out.push_back({Sprites::portraitKey(pc), 64, 64, draw,
                       [pc] { return Sprites::classPortrait(Sprites::portraitKey(pc), pc).value_or(Bitmap{}); }});
    }
    // The keys and sizes in these entries are literals, while the makers called without arguments
    // use their own defaults. A change to one has to be matched in the other for the two callbacks
    // to agree.
    out.push_back({"weapon-sword", 64, 16, Sprites::drawSword, [] { return Sprites::sword()->bitmap(); }});
    out.push_back({"shield", 30, 36, Sprites::drawShield, [] { return Sprites::shield()->bitmap(); }});
    out.push_back({"weapon-bow", 24, 56, Sprites::drawBow, [] { return Sprites::bow()->bitmap(); }});
    const auto bomb = [](Canvas& c) { Sprites::drawBomb(c, 24); };
    out.push_back({"weapon-bomb", 24, 24, bomb, [] { return Sprites::bomb()->bitmap(); }});
    out.push_back({"proj-bomb", 24, 24, bomb, [] { return Sprites::bombTexture("proj-bomb")->bitmap(); }});
}

}  // namespace qv
