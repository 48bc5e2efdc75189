// The enemies (three kinds, with a crown for elites) and the boss's core and shards, each
// coloured by the boss's phase.

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "art/DrawKit.h"
#include "art/Sprites.h"

namespace qv {

using namespace drawkit;

namespace {

// The outline is symmetric about x = 32 and runs from the bottom (32, 6) up the left side, over
// the top and down the right. quadCurveTo takes the end point first and the control point second,
// so the last curve ends where the path began. Heights grow upwards.
Path chaserBody() {
    Path p;
    p.moveTo({32, 6});
    p.quadCurveTo({10, 26}, {10, 8});
    p.quadCurveTo({17, 48}, {9, 40});
    p.quadCurveTo({24, 42}, {20, 48});
    p.quadCurveTo({32, 58}, {26, 56});
    p.quadCurveTo({40, 42}, {38, 56});
    p.quadCurveTo({47, 48}, {44, 48});
    p.quadCurveTo({54, 26}, {55, 40});
    p.quadCurveTo({32, 6}, {54, 8});
    p.close();
    return p;
}

}  // namespace

// Phases 2 and 3 have colours of their own; every other number, not just 1, falls to the cyan and
// magenta set.
BossPalette Sprites::bossPalette(int phase) {
    switch (phase) {
        case 3: return {Palette::red, RGB::fromBytes(255, 106, 122), RGB::fromBytes(74, 6, 18)};
        case 2: return {Palette::orange, Palette::gold, RGB::fromBytes(90, 30, 8)};
        default: return {Palette::cyan, Palette::magenta, RGB::fromBytes(42, 14, 90)};
    }
}

// The elite flag is spelled out as a word, so a key ends in "-true" or "-false".
std::string Sprites::enemyKey(EnemyKind kind, bool elite) {
    return "enemy-" + std::string(rawValue(kind)) + "-" + (elite ? "true" : "false");
}

std::string Sprites::bossCoreKey(int phase) { return "boss-core-" + std::to_string(phase); }

std::string Sprites::bossShardKey(int phase) { return "boss-shard-" + std::to_string(phase); }

TextureRef Sprites::enemy(EnemyKind kind, bool elite) {
    return enemyTexture(enemyKey(kind, elite), kind, elite, 64, 64);
}

// The key is taken as given and not checked against kind and elite, so a caller must use a
// different one for each pair. The drawing is not told the width and height; its coordinates are
// laid out for 64 x 64.
TextureRef Sprites::enemyTexture(const std::string& key, EnemyKind kind, bool elite, double width, double height) {
    return texture(key, width, height, [kind, elite](Canvas& ctx) { drawEnemy(ctx, kind, elite); });
}

// Any kind other than chaser and ranged is drawn as a charger. The crown comes last so that it
// lies over the top of the body.
void Sprites::drawEnemy(Canvas& ctx, EnemyKind kind, bool elite) {
    switch (kind) {
        case EnemyKind::chaser: drawChaser(ctx); break;
        case EnemyKind::ranged: drawRanged(ctx); break;
        default: drawCharger(ctx); break;
    }
    if (elite) drawEliteCrown(ctx);
}

TextureRef Sprites::bossCore(const std::string& key, int phase, double width, double height) {
    return texture(key, width, height, [phase](Canvas& ctx) { drawBossCore(ctx, phase); });
}

void Sprites::drawChaser(Canvas& ctx) {
    roundStrokes(ctx);
    const Path body = chaserBody();

    // The flat fill is there to cast the glow. The gradient that follows is clipped to the body,
    // so it could not throw a halo outside it, and it covers the flat colour.
    ctx.save();
    setGlow(ctx, 10, rgba(Palette::magenta, 1));
    fillPath(ctx, body, bytes(138, 26, 120));
    ctx.restore();

    // The three colours sit 0, 17 and 34 points from (32, 22). The top of the body at (32, 58) is
    // 36 away, past the end, and takes the last colour.
    fillRadialGradient(ctx, body, Gradient::evenlySpaced({bytes(255, 122, 230), bytes(176, 32, 154), bytes(74, 10, 68)}),
               {32, 22}, 34);
    strokePath(ctx, body, rgba(Palette::magenta, 1), 1.5);

    fillEllipse(ctx, {19, 18, 12, 14}, Color::white());
    fillEllipse(ctx, {34, 18, 12, 14}, Color::white());
    fillEllipse(ctx, {24, 21, 6, 6}, bytes(26, 4, 24));
    fillEllipse(ctx, {39, 21, 6, 6}, bytes(26, 4, 24));

    fillPath(ctx, closedPolygonPath({{24, 14}, {27, 11}, {30, 14}, {33, 11}, {36, 14}, {39, 11}, {42, 14}, {33, 17}}),
             bytes(42, 6, 38));
}

// Two triangles mirrored about x = 32, filled as one path. No glow is set here; drawRanged puts
// one around the call.
void Sprites::drawRangedFins(Canvas& ctx) {
    Path fins;
    fins.addPolygon({{8, 36}, {16, 44}, {16, 26}});
    fins.addPolygon({{56, 36}, {48, 44}, {48, 26}});
    fillPath(ctx, fins, bytes(138, 74, 18));
}

// Paints from back to front: fins, hexagon, eye, spike. The inner edges of the fins, at x = 16 and
// 48, disappear under the hexagon, whose sides stand at about 13.8 and 50.2.
void Sprites::drawRanged(Canvas& ctx) {
    roundStrokes(ctx);
    ctx.save();
    setGlow(ctx, 6, rgba(Palette::orange, 1));
    drawRangedFins(ctx);
    ctx.restore();

    std::vector<Point> hexagon;
    for (int i = 0; i < 6; ++i) {
        // The extra 30 degrees puts a vertex at the top and one at the bottom: i = 1 gives 90
        // degrees and (32, 55), i = 4 gives 270 degrees and (32, 13).
        const double a = i * std::numbers::pi / 3 + std::numbers::pi / 6;
        hexagon.push_back({32 + 21 * std::cos(a), 34 + 21 * std::sin(a)});
    }
    const Path h = closedPolygonPath(hexagon);

    ctx.save();
    setGlow(ctx, 10, rgba(Palette::orange, 1));
    fillPath(ctx, h, bytes(90, 42, 10));
    ctx.restore();

    fillLinearGradient(ctx, h, Gradient::evenlySpaced({bytes(255, 179, 71), bytes(122, 52, 8)}), {26, 55}, {38, 13});
    strokePath(ctx, h, rgba(Palette::gold, 1), 1.6);

    // White, iris and pupil share the hexagon's centre (32, 34), each smaller than the one before,
    // so their order must stay. The iris glow falls on the white already painted.
    fillEllipse(ctx, {19.5, 21.5, 25, 25}, bytes(255, 246, 230));

    ctx.save();
    setGlow(ctx, 6, rgba(Palette::orange, 1));
    fillEllipse(ctx, {24.5, 26.5, 15, 15}, bytes(255, 122, 26));
    ctx.restore();

    fillEllipse(ctx, {29.8, 28, 4.4, 12}, bytes(26, 10, 2));
    fillEllipse(ctx, {27.2, 35.2, 3.6, 3.6}, Color::white(0.9));

    const Path spike = closedPolygonPath({{26, 13}, {32, 4}, {38, 13}});
    fillPath(ctx, spike, bytes(138, 74, 18));
    strokePath(ctx, spike, rgba(Palette::gold, 0.8), 1);
}

// Both eyes are one path, so a single fill casts a single glow; with two fills the second glow
// would fall over the first eye. The glow itself is set by drawCharger.
void Sprites::drawChargerEyes(Canvas& ctx) {
    Path eyes;
    eyes.addPolygon({{19, 37}, {28, 34}, {27, 37}});
    eyes.addPolygon({{45, 37}, {36, 34}, {37, 37}});
    fillPath(ctx, eyes, rgba(Palette::gold, 1));
}

// The feet go first because they reach up to y = 16 and the body, which starts at y = 10, has to
// cover their upper parts.
void Sprites::drawCharger(Canvas& ctx) {
    roundStrokes(ctx);
    Path feet;
    feet.addRoundedRect({14, 4, 11, 12}, 3);
    feet.addRoundedRect({39, 4, 11, 12}, 3);
    fillPath(ctx, feet, bytes(58, 14, 24));

    const Path body = roundedRectPath({8, 10, 48, 36}, 13);
    ctx.save();
    setGlow(ctx, 9, rgba(Palette::red, 1));
    fillPath(ctx, body, bytes(92, 18, 34));
    ctx.restore();

    fillLinearGradient(ctx, body, Gradient::evenlySpaced({bytes(184, 48, 74), bytes(58, 8, 18)}), {32, 46}, {32, 10});
    strokePath(ctx, body, rgba(Palette::red, 1), 1.6);

    // A closed polygon of two points runs out and back along the same line, so stroking it gives a
    // plain straight seam.
    strokePath(ctx, closedPolygonPath({{14, 24}, {50, 24}}), bytes(42, 6, 16), 2);
    strokePath(ctx, closedPolygonPath({{18, 17}, {46, 17}}), bytes(42, 6, 16), 2);

    // Each horn rises from a base on the body to a tip at y = 58, and close() draws the base edge.
    // The right one mirrors the left about x = 32.
    Path left;
    left.moveTo({14, 40});
    left.quadCurveTo({4, 58}, {2, 46});
    left.quadCurveTo({22, 44}, {12, 50});
    left.close();
    Path right;
    right.moveTo({50, 40});
    right.quadCurveTo({60, 58}, {62, 46});
    right.quadCurveTo({42, 44}, {52, 50});
    right.close();
    fillPath(ctx, left, bytes(242, 230, 208));
    fillPath(ctx, right, bytes(242, 230, 208));
    strokePath(ctx, left, rgba(Palette::gold, 0.6), 1);
    strokePath(ctx, right, rgba(Palette::gold, 0.6), 1);

    // This dark band spans y 31 to 40 and has to precede the eyes, which lie inside it at y 34 to
    // 37.
    fillPath(ctx, roundedRectPath({16, 31, 32, 9}, 4), bytes(26, 4, 8));

    ctx.save();
    setGlow(ctx, 9, rgba(Palette::red, 1));
    drawChargerEyes(ctx);
    ctx.restore();

    fillEllipse(ctx, {26, 20, 4, 4}, bytes(26, 4, 8));
    fillEllipse(ctx, {34, 20, 4, 4}, bytes(26, 4, 8));
}

// Occupies y 52 to 64, so the middle point touches the upper edge of a 64-point picture. There is
// no room to move it higher.
void Sprites::drawEliteCrown(Canvas& ctx) {
    roundStrokes(ctx);
    const Path crown = closedPolygonPath({{20, 52}, {20, 62}, {26, 57}, {32, 64}, {38, 57}, {44, 62}, {44, 52}});
    ctx.save();
    setGlow(ctx, 8, rgba(Palette::gold, 1));
    fillPath(ctx, crown, rgba(Palette::gold, 1));
    ctx.restore();
    strokePath(ctx, crown, bytes(255, 243, 196), 1);
    fillEllipse(ctx, {30, 54, 4, 4}, rgba(Palette::red, 1));
}

// Laid out for 128 x 128 about (64, 64). The phase changes the colours only; the shapes are the
// same in each phase.
void Sprites::drawBossCore(Canvas& ctx, int phase) {
    roundStrokes(ctx);
    const BossPalette colours = bossPalette(phase);
    const RGB m = colours.main;
    const RGB a = colours.accent;
    const RGB d = colours.dark;
    const Point centre{64, 64};

    std::vector<Point> octagon;
    for (int j = 0; j < 8; ++j) {
        const double angle = j * std::numbers::pi / 4 + std::numbers::pi / 8;
        // Radii alternate between 56 and 48, so the outline is an octagon with four vertices
        // further out than the other four.
        const double r = j % 2 == 0 ? 56 : 48;
        octagon.push_back({64 + r * std::cos(angle), 64 + r * std::sin(angle)});
    }
    const Path o = closedPolygonPath(octagon);

    ctx.save();
    setGlow(ctx, 16, rgba(m, 1));
    fillPath(ctx, o, rgba(d, 1));
    ctx.restore();

    const Color light{std::min(0.9 * a.r, 1.0), std::min(0.9 * a.g, 1.0), std::min(0.9 * a.b, 1.0), 1};
    // The colours sit at 0, 31 and 62 points from the centre. The furthest vertices are 56 away,
    // so the rim gets about four fifths of the way from the dark colour to the last one.
    fillRadialGradient(ctx, o, Gradient::evenlySpaced({light, rgba(d, 1), bytes(5, 2, 15)}), centre, 62);

    // The spokes come before the outline, which then covers their outer ends.
    for (const Point& vertex : octagon) strokePath(ctx, closedPolygonPath({centre, vertex}), rgba(m, 0.25), 1);
    strokePath(ctx, o, rgba(m, 1), 2.5);
    strokePath(ctx, closedPolygonPath({{64, 106}, {100, 64}, {64, 22}, {28, 64}}), rgba(a, 0.5), 1.5);

    ctx.save();
    setGlow(ctx, 14, rgba(a, 1));
    fillEllipse(ctx, {45, 45, 38, 38}, Color::white());
    ctx.restore();

    fillEllipse(ctx, {51, 51, 26, 26}, rgba(a, 1));
    fillEllipse(ctx, {60.5, 53, 7, 22}, bytes(10, 2, 20));
    fillEllipse(ctx, {56, 66, 6, 6}, Color::white(0.9));
}

// Laid out for 24 x 44: the diamond spans x 2 to 22 and y 1 to 43, and the pale centre line stops
// 3 points short of either tip.
void Sprites::drawBossShard(Canvas& ctx, int phase) {
    roundStrokes(ctx);
    const BossPalette colours = bossPalette(phase);
    const Path s = closedPolygonPath({{12, 43}, {22, 22}, {12, 1}, {2, 22}});

    ctx.save();
    setGlow(ctx, 8, rgba(colours.main, 1));
    fillPath(ctx, s, rgba(colours.dark, 1));
    ctx.restore();

    fillLinearGradient(ctx, s, Gradient::evenlySpaced({rgba(colours.accent, 1), rgba(colours.dark, 1)}), {8, 40}, {16, 2});
    strokePath(ctx, s, rgba(colours.main, 1), 1.5);
    strokePath(ctx, closedPolygonPath({{12, 40}, {12, 4}}), Color::white(0.5), 1);
}

TextureRef Sprites::bossShard(int phase) {
    return texture(bossShardKey(phase), 24, 44, [phase](Canvas& ctx) { drawBossShard(ctx, phase); });
}

// Each entry pairs a callback that paints straight onto a canvas with one that fetches the bitmap
// through the matching maker, and both must show the same picture. The callbacks copy the loop
// variables because they outlive them. Phases run from 1 to 3, the ones bossPalette tells apart.
void appendEnemyEntries(std::vector<SpriteEntry>& out) {
    for (EnemyKind kind : kAllEnemyKinds) {
        for (bool elite : {false, true}) {
            out.push_back({Sprites::enemyKey(kind, elite), 64, 64,
                           [kind, elite](Canvas& c) { Sprites::drawEnemy(c, kind, elite); },
                           [kind, elite] { return Sprites::enemy(kind, elite)->bitmap(); }});
        }
    }
    for (int phase = 1; phase <= 3; ++phase) {
        out.push_back({Sprites::bossCoreKey(phase), 128, 128, [phase](Canvas& c) { Sprites::drawBossCore(c, phase); },
                       [phase] { return Sprites::bossCore(Sprites::bossCoreKey(phase), phase)->bitmap(); }});
    }
    for (int phase = 1; phase <= 3; ++phase) {
        out.push_back({Sprites::bossShardKey(phase), 24, 44, [phase](Canvas& c) { Sprites::drawBossShard(c, phase); },
                       [phase] { return Sprites::bossShard(phase)->bitmap(); }});
    }
}

}  // namespace qv
