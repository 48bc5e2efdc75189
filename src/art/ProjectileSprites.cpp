// Everything that flies (arrow, flask, the three orbs) and the short-lived effects (ring,
// slash, poison cloud, rune, telegraph, spark and the ground shadow). The effects are drawn
// white, black or in one colour; the scene tints and fades them.

#include <cmath>
#include <numbers>
#include <vector>

#include "art/DrawKit.h"
#include "art/Sprites.h"

namespace qv {

using namespace drawkit;

namespace {

}  // namespace

TextureRef Sprites::arrow(const std::string& key, double width, double height) {
    return texture(key, width, height, drawArrow);
}

TextureRef Sprites::flask(const std::string& key, double width, double height) {
    return texture(key, width, height, drawFlask);
}

// One drawing serves the differently coloured orbs. The colours are captured by value, and the key
// is not built from them, so callers pair each colour set with its own key.
TextureRef Sprites::orb(const std::string& key, double width, double height, RGB glow, RGB core) {
    return texture(key, width, height, [glow, core](Canvas& ctx) { drawOrb(ctx, glow, core); });
}

TextureRef Sprites::ring(const std::string& key, double width, double height) {
    return texture(key, width, height, drawRing);
}

TextureRef Sprites::slash(const std::string& key, double width, double height) {
    return texture(key, width, height, drawSlash);
}

TextureRef Sprites::cloud(const std::string& key, double width, double height) {
    return texture(key, width, height, drawCloud);
}

TextureRef Sprites::rune(const std::string& key, double width, double height) {
    return texture(key, width, height, drawRune);
}

TextureRef Sprites::telegraph(const std::string& key, double width, double height) {
    return texture(key, width, height, drawTelegraph);
}

TextureRef Sprites::spark(const std::string& key, double width, double height) {
    return texture(key, width, height, drawSpark);
}

TextureRef Sprites::shadow(const std::string& key, double width, double height) {
    return texture(key, width, height, drawShadow);
}

// Picks the texture for a projectile in flight. Orb keys, sizes and colours are written out again
// in appendProjectileEntries, so a change to one has to be made in both. The bomb comes from
// bombTexture and has no entry in that list.
TextureRef Sprites::projectile(ProjectileKind kind) {
    switch (kind) {
        case ProjectileKind::orb:
            return orb("proj-orb", 24, 24, Palette::orange, RGB::fromBytes(255, 240, 208));
        case ProjectileKind::bossOrb:
            return orb("proj-boss-orb", 24, 24, Palette::magenta, RGB::fromBytes(255, 224, 250));
        case ProjectileKind::bomb: return bombTexture("proj-bomb", 24, 24);
        case ProjectileKind::flask: return texture("proj-flask", 20, 26, drawFlask);
        case ProjectileKind::reflected:
            return orb("proj-reflected", 24, 24, Palette::cyan, RGB::fromBytes(230, 255, 255));
        // Arrows come here too, as does a kind added later without a case of its own.
        default: return texture("proj-arrow", 40, 12, drawArrow);
    }
}

// A warning strip that fades along x while its centre line keeps 0.9 opacity over the full length,
// so the far end stays visible where the fill has vanished.
void Sprites::drawTelegraph(Canvas& ctx) {
    roundStrokes(ctx);
    // Both stops are the same red, so opacity alone changes along the strip, not the hue.
    const Gradient fade = Gradient::evenlySpaced({rgba(Palette::red, 0.65), rgba(Palette::red, 0)});
    fillLinearGradient(ctx, roundedRectPath({0, 2, 64, 12}, 6), fade, {0, 8}, {64, 8});
    strokePath(ctx, linePath({0, 8}, {64, 8}), rgba(Palette::red, 0.9), 1.2);
}

// The bar leaves 2 units free on every side of its 24 by 6 space, which gives the glow some room.
void Sprites::drawSpark(Canvas& ctx) {
    ctx.save();
    setGlow(ctx, 3, Color::white(0.9));
    fillPath(ctx, roundedRectPath({2, 2, 20, 2}, 1), Color::white());
    ctx.restore();
}

// Fixed in points whatever size the texture is asked at.
void Sprites::drawShadow(Canvas& ctx) {
    // The gradient is a circle of radius 24 cut by a flatter ellipse. It reaches zero at the left
    // and right tips, but at the top and bottom, 10 from the centre, opacity is still about 0.55 x
    // (1 - 10/24) = 0.32.
    fillRadialGradient(ctx, ellipsePath({0, 0, 48, 20}),
                       Gradient::evenlySpaced({Color::black(0.55), Color::black(0)}), {24, 10}, 24);
}

// Points along positive x, with its tip at x 39. The head starts at x 28, over the shaft that ends
// at x 30, and the feathers are painted last to cover the tail end.
void Sprites::drawArrow(Canvas& ctx) {
    roundStrokes(ctx);
    strokePath(ctx, linePath({4, 6}, {30, 6}), bytes(232, 215, 176), 2);

    // The glow is limited to the head; without the restore the feathers would glow lime as well.
    ctx.save();
    setGlow(ctx, 6, rgba(Palette::lime, 1));
    fillPath(ctx, closedPolygonPath({{28, 2}, {39, 6}, {28, 10}}), rgba(Palette::lime, 1));
    ctx.restore();

    fillPath(ctx, closedPolygonPath({{2, 6}, {8, 11}, {10, 6}, {8, 1}}), rgba(Palette::magenta, 1));
}

// Has the same outline as the potion's bottlePath but keeps its own copy, so a change to one shape
// does not reach the other. The dark glass casts the glow, and the liquid, stopper and highlight
// go on top without one.
void Sprites::drawFlask(Canvas& ctx) {
    roundStrokes(ctx);
    Path bottle;
    bottle.addEllipse({2, 2, 16, 15});
    bottle.addRect({7, 14, 6, 7});

    ctx.save();
    setGlow(ctx, 7, rgba(Palette::mint, 1));
    fillPath(ctx, bottle, bytes(30, 90, 48));
    ctx.restore();

    fillEllipse(ctx, {4, 3.5, 12, 12}, rgba(Palette::mint, 0.9));
    fillPath(ctx, roundedRectPath({6.5, 20, 7, 5}, 1.5), bytes(138, 90, 48));
    fillEllipse(ctx, {6.2, 10.2, 3.6, 3.6}, Color::white(0.8));
}

// The flat ball is there to cast the glow; the gradient then covers it. The gradient's centre,
// (11, 13), is one unit left of and above the ball's centre, (12, 12), which makes the light seem
// to come from the upper left.
void Sprites::drawOrb(Canvas& ctx, RGB glow, RGB core) {
    const Rect ball{5, 5, 14, 14};
    ctx.save();
    setGlow(ctx, 10, rgba(glow, 1));
    fillEllipse(ctx, ball, rgba(glow, 1));
    ctx.restore();

    fillRadialGradient(ctx, ellipsePath(ball), Gradient::evenlySpaced({rgba(core, 1), rgba(glow, 1)}), {11, 13}, 7);
    fillEllipse(ctx, {8, 12, 4, 4}, Color::white(0.9));
}

// The circle has radius 56 about (64, 64). With a stroke 4 wide it reaches radius 58, leaving 6
// units to the edge of the 128-unit picture for the glow.
void Sprites::drawRing(Canvas& ctx) {
    roundStrokes(ctx);
    ctx.save();
    setGlow(ctx, 8, Color::white());
    strokeEllipse(ctx, {8, 8, 112, 112}, Color::white(), 4);
    ctx.restore();
}

void Sprites::drawSlash(Canvas& ctx) {
    // The crescent bulges towards positive x. Its outer arc runs upwards and the inner arc, whose
    // centre lies 12 further left, runs back down, so the two form one continuous outline and
    // close joins the lower ends. At mid-height it is 26 thick, from x 52 + 44 = 96 to x 64 + 58 =
    // 122.
    Path crescent;
    crescent.addArc({64, 64}, 58, -1.15, 1.15, false);
    crescent.addArc({52, 64}, 44, 1.05, -1.05, true);
    crescent.close();

    ctx.save();
    setGlow(ctx, 12, rgba(Palette::cyan, 1));
    fillPath(ctx, crescent, bytes(191, 251, 255, 0.95));
    ctx.restore();

    // Runs from white at the outer edge to thinner cyan on the inside, painted over the glowing
    // base after the glow has been switched off.
    fillLinearGradient(ctx, crescent, Gradient::evenlySpaced({Color::white(1), rgba(Palette::cyan, 0.6)}), {120, 64},
               {70, 64});
}

// Six soft discs overlap, so the haze is densest where several of them meet. Positions are fixed,
// with no random draws, and the picture is the same each time.
void Sprites::drawCloud(Canvas& ctx) {
    struct Puff {
        Point centre;
        double radius;
    };
    const Puff puffs[] = {{{64, 64}, 46}, {{40, 72}, 28}, {{88, 70}, 30},
                          {{60, 40}, 30}, {{80, 90}, 24}, {{44, 48}, 22}};
    // One set of stops serves every puff; the centre and radius given with each fill stretch it to
    // fit.
    const Gradient haze = Gradient::evenlySpaced(
        {rgba(Palette::mint, 0.55), rgba(Palette::mint, 0.18), rgba(Palette::mint, 0)});
    for (const Puff& puff : puffs) {
        fillRadialGradient(ctx, ellipsePath(circleRect(puff.centre, puff.radius)), haze, puff.centre, puff.radius);
    }
    // Nine droplets on a spiral that stays just short of a full turn: the first at (78, 64), 14
    // from the centre, the last 46 from the centre at 5.6 radians.
    for (int i = 0; i < 9; ++i) {
        const double r = 14 + 4 * i;
        const double a = 0.7 * i;
        fillCircle(ctx, {64 + r * std::cos(a), 64 + r * std::sin(a)}, 2.5, rgba(Palette::mint, 0.8));
    }
}

// Everything is centred on (48, 48). The two circles have radii 42 and 30 and are the only parts
// that glow; the markers and the star come after the restore.
void Sprites::drawRune(Canvas& ctx) {
    roundStrokes(ctx);
    ctx.save();
    setGlow(ctx, 8, rgba(Palette::magenta, 1));
    strokeEllipse(ctx, {6, 6, 84, 84}, rgba(Palette::magenta, 0.9), 2.5);
    strokeEllipse(ctx, {18, 18, 60, 60}, rgba(Palette::magenta, 0.6), 1.5);
    ctx.restore();

    for (int h = 0; h < 8; ++h) {
        // Radius 36 is midway between the two circles. For h = 2 the angle is a quarter turn and
        // the marker sits at (48, 84). The diamonds stay upright instead of turning with the
        // angle.
        const Point p{48 + 36 * std::cos(h * std::numbers::pi / 4), 48 + 36 * std::sin(h * std::numbers::pi / 4)};
        fillPath(ctx, closedPolygonPath({{p.x, p.y + 4.5}, {p.x + 3, p.y}, {p.x, p.y - 4.5}, {p.x - 3, p.y}}),
                 rgba(Palette::magenta, 1));
    }

    // Twelve vertices alternate between radius 30 and 12, giving a six-tipped star whose first tip
    // points up. The tips touch the inner circle, which also has radius 30.
    std::vector<Point> star;
    for (int i = 0; i < 12; ++i) {
        const double angle = i * std::numbers::pi / 6 + std::numbers::pi / 2;
        const double radius = i % 2 == 0 ? 30 : 12;
        star.push_back({48 + radius * std::cos(angle), 48 + radius * std::sin(angle)});
    }
    strokePath(ctx, closedPolygonPath(star), rgba(Palette::magenta, 0.5), 1.2);
}

// Pairs each drawing with a request through its maker. Requests without arguments depend on the
// makers' default keys and sizes, which have to match the ones written here.
void appendProjectileEntries(std::vector<SpriteEntry>& out) {
    struct Orb {
        const char* key;
        RGB glow;
        RGB core;
    };
    const Orb orbs[] = {{"proj-orb", Palette::orange, RGB::fromBytes(255, 240, 208)},
                        {"proj-boss-orb", Palette::magenta, RGB::fromBytes(255, 224, 250)},
                        {"proj-reflected", Palette::cyan, RGB::fromBytes(230, 255, 255)}};
    out.push_back({"proj-arrow", 40, 12, Sprites::drawArrow, [] { return Sprites::arrow()->bitmap(); }});
    out.push_back({"proj-flask", 20, 26, Sprites::drawFlask, [] { return Sprites::flask()->bitmap(); }});
    // The lambdas copy o, because the array is local and the entries outlive this function. The
    // key inside is a pointer to a string literal, so copying the pointer is enough.
    for (const Orb& o : orbs) {
        out.push_back({o.key, 24, 24, [o](Canvas& c) { Sprites::drawOrb(c, o.glow, o.core); },
                       [o] { return Sprites::orb(o.key, 24, 24, o.glow, o.core)->bitmap(); }});
    }
    out.push_back({"fx-shadow", 48, 20, Sprites::drawShadow, [] { return Sprites::shadow()->bitmap(); }});
    out.push_back({"fx-ring", 128, 128, Sprites::drawRing, [] { return Sprites::ring()->bitmap(); }});
    out.push_back({"fx-slash", 128, 128, Sprites::drawSlash, [] { return Sprites::slash()->bitmap(); }});
    out.push_back({"fx-cloud", 128, 128, Sprites::drawCloud, [] { return Sprites::cloud()->bitmap(); }});
    out.push_back({"fx-rune", 96, 96, Sprites::drawRune, [] { return Sprites::rune()->bitmap(); }});
    out.push_back({"fx-telegraph", 64, 16, Sprites::drawTelegraph, [] { return Sprites::telegraph()->bitmap(); }});
    out.push_back({"fx-spark", 24, 6, Sprites::drawSpark, [] { return Sprites::spark()->bitmap(); }});
}

}  // namespace qv
