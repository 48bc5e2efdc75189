/*
 * Paints a room's floor picture from its tiles, doors and decor, and the separate pictures of its
 * doors. floorImage checks the requested scale, makes a canvas and hands it to paintRoom, which
 * adds the layers from the floor up to the lighting; later layers cover earlier ones, so their
 * order is part of the result. Coordinates are room units with y pointing up, and many details are
 * laid out for a 64-unit cell. The random variation comes from a generator seeded by the room's id
 * and template index, so the same room data gives the same picture.
 */
#include "art/RoomArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "art/DrawKit.h"
#include "world/SeededRandom.h"

namespace qv::RoomArt {

using namespace drawkit;

namespace {

// A closed star about `centre`: vertex i at angle i x pi / divisor + pi/2, alternating the two radii.
Path star(Point centre, int vertices, int divisor, double outer, double inner) {
    // Callers pass vertices as twice divisor, which makes the points go round exactly once. For
    // example 8 and 4 step by 45 degrees and give four tips, the first pointing up.
    std::vector<Point> points;
    points.reserve(static_cast<std::size_t>(vertices));
    for (int i = 0; i < vertices; ++i) {
        const double angle = i * std::numbers::pi / divisor + std::numbers::pi / 2;
        const double radius = i % 2 == 0 ? outer : inner;
        points.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return closedPolygonPath(points);
}

// Takes half extents: 4 and 6 give a diamond 8 wide and 12 high.
Path diamond(Point m, double halfWidth, double halfHeight) {
    return closedPolygonPath({{m.x, m.y + halfHeight}, {m.x + halfWidth, m.y}, {m.x, m.y - halfHeight}, {m.x - halfWidth, m.y}});
}

// The tile code at (column, row): outside the grid, or beyond the end of a short tile list,
// a cell is wall.
std::uint8_t tileCode(const Room& room, int column, int row) {
    // Has to come before the index is computed: paintFloorEdges asks for neighbours at -1, and a
    // negative index would turn into a huge unsigned one.
    if (!isInsideRoom(column, row)) return kTileWall;
    const auto index = static_cast<std::size_t>(tileIndex(column, row));
    if (index >= room.tiles.size()) return kTileWall;
    return room.tiles[index];
}

// Row 0 starts at y 0, so row + 1 is the cell above.
Rect cellRect(int column, int row, double tile) { return {column * tile, row * tile, tile, tile}; }

// Draws from the shared random sequence cell by cell, row by row. Cells that are not floor take no
// numbers, and a cell takes more of them when it gets a speck. Adding, removing or reordering a
// draw therefore changes the look of the cells that follow.
void paintFloor(Canvas& ctx, const Room& room, int rows, int columns, double tile, RGB a, SeededRandom& random) {
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (!isInsideRoom(column, row) || tileCode(room, column, row) != kTileFloor) continue;
            const Rect cell = cellRect(column, row, tile);

            // Alternates like a chessboard; the factor k then varies the brightness from 0.92 to
            // 1.12 for draws from 0 to 1, so neighbouring cells of one shade still differ.
            const RGB base = (column + row) % 2 == 0 ? Palette::floorDark : Palette::floorLight;
            const double k = 0.92 + (1.12 - 0.92) * random.nextDouble();
            ctx.setFillColor(rgba(times(base, k), 1));
            ctx.fillRect(cell);

            Path inset;
            inset.addRect(cell.insetBy(1.5, 1.5));
            strokePath(ctx, inset, rgba(Palette::violet, 0.13), 1);

            // A roll below 18 out of 100 adds a speck. Its position is drawn only then, x before
            // y, between 10 and 54, which keeps it clear of the borders of a 64-unit cell.
            if (random.nextInt(100) < 18) {
                const double x = 10 + (54 - 10) * random.nextDouble();
                const double y = 10 + (54 - 10) * random.nextDouble();
                fillCircle(ctx, {cell.minX() + x, cell.minY() + y}, 1.4, rgba(a, 0.25));
            }
            // Rolled whether or not there was a speck, so a cell can have both. Chance decides if
            // the crack appears, not its shape.
            if (random.nextInt(100) < 10) {
                const Path crack = closedPolygonPath({{cell.minX() + 8, cell.minY() + 20},
                                            {cell.minX() + 22, cell.minY() + 26},
                                            {cell.minX() + 30, cell.minY() + 18}});
                strokePath(ctx, crack, Color::black(0.35), 1.2);
            }
        }
    }
}

// The star has four tips reaching 60, inside the glowing ring of radius 70. It is stroked after
// the restore and so has no glow.
void paintStartCentrepiece(Canvas& ctx, Point c) {
    ctx.save();
    setGlow(ctx, 8, rgba(Palette::cyan, 0.8));
    strokeCircle(ctx, c, 70, rgba(Palette::cyan, 0.3), 2);
    ctx.restore();
    strokePath(ctx, star(c, 8, 4, 60, 24), rgba(Palette::cyan, 0.22), 1.5);
}

// The eight-tipped star touches the inner ring at 112. The twelve diamonds sit at radius 131,
// midway between that ring and the outer one: (112 + 150) / 2 = 131.
void paintBossCentrepiece(Canvas& ctx, Point b) {
    const RGB red = Palette::red;
    ctx.save();
    setGlow(ctx, 10, rgba(red, 0.9));
    strokeCircle(ctx, b, 150, rgba(red, 0.35), 3);
    strokeCircle(ctx, b, 112, rgba(red, 0.25), 2);
    ctx.restore();
    strokePath(ctx, star(b, 16, 8, 112, 46), rgba(red, 0.18), 2);
    for (int k = 0; k < 12; ++k) {
        const Point p{b.x + 131 * std::cos(k * std::numbers::pi / 6), b.y + 131 * std::sin(k * std::numbers::pi / 6)};
        fillPath(ctx, diamond(p, 4, 6), rgba(red, 0.45));
    }
}

// Darkens the doorway cell and frames it in the room's accent, or in gold when the door is locked.
// Since paintWalls runs later, a door cell whose tile code is wall would be covered with bricks.
void paintDoorOpenings(Canvas& ctx, const Room& room, double tile, RGB a) {
    for (const Door& door : room.doors) {
        const TileCoord at = doorCell(door.direction);
        const Rect cell = cellRect(at.x, at.y, tile);
        ctx.setFillColor(rgba(Palette::shadow, 1));
        ctx.fillRect(cell.insetBy(4, 4));

        const RGB d = door.locked ? Palette::gold : a;
        ctx.save();
        setGlow(ctx, 8, rgba(d, 1));
        const Rect frame{cell.minX() + 6, cell.minY() + 6, tile - 12, tile - 12};
        // The corner radius is 6 for ordinary cells, as (64 - 12) / 2 = 26 is larger; the minimum
        // matters for tiles under 24, where 6 would be more than half the frame.
        strokePath(ctx, roundedRectPath(frame, std::min((tile - 12) / 2, 6.0)), rgba(d, 0.6), 2);
        ctx.restore();
    }
}

// Asks tileCode for every cell, so cells beyond the end of a short tile list are bricked as well.
void paintWalls(Canvas& ctx, const Room& room, int rows, int columns, double tile) {
    const Gradient bricks = Gradient::evenlySpaced({rgba(Palette::wallLight, 1), rgba(Palette::wallDark, 1)});
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (tileCode(room, column, row) != kTileWall) continue;
            const Rect cell = cellRect(column, row, tile);
            const double x = cell.minX();
            const double y = cell.minY();

            // The gradient extends past both ends, so without this clip it would paint over the
            // rest of the room. The restore lifts the clip before the next cell.
            ctx.save();
            ctx.clipToRect(cell);
            ctx.drawLinearGradient(bricks, {cell.midX(), cell.maxY()}, {cell.midX(), cell.minY()},
                                   GradientExtend::both());
            ctx.restore();

            // Three horizontal joints split the cell into four courses of 16. The upright joints
            // alternate between x 32 and x 16 from course to course, and the lowest course has
            // none. These offsets are fixed and fit a 64-unit cell.
            Path joints;
            for (double dy : {16.0, 32.0, 48.0}) joints.addLine({x, y + dy}, {cell.maxX(), y + dy});
            joints.addLine({x + 32, y + 16}, {x + 32, y + 32});
            joints.addLine({x + 16, y + 32}, {x + 16, y + 48});
            joints.addLine({x + 32, y + 48}, {x + 32, y + 64});
            strokePath(ctx, joints, Color::black(0.35), 1.2);

            Path edge;
            edge.addRect(cell.insetBy(1, 1));
            strokePath(ctx, edge, rgba(Palette::violet, 0.25), 1.2);
        }
    }
}

// Stacks a shadow, a glowing block, a shaded face, an outline, an inner frame and a diamond for
// each pillar. In a 64-unit cell the block is 54 square, after 5 is taken off each side.
void paintPillars(Canvas& ctx, const Room& room, int rows, int columns, double tile, RGB a) {
    const Gradient stone =
        Gradient::evenlySpaced({bytes(78, 44, 146), rgba(Palette::wallDark, 1)});
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (!isInsideRoom(column, row) || tileCode(room, column, row) != kTilePillar) continue;
            const Rect r = cellRect(column, row, tile).insetBy(5, 5);
            const double q = std::min(r.width / 2, 8.0);
            const Path block = roundedRectPath(r, q);

            // The shadow lies 4 to the right and 6 below, so it has to be painted before the block
            // that covers most of it.
            fillPath(ctx, roundedRectPath({r.x + 4, r.y - 6, r.width, r.height}, q), Color::black(0.45));

            // The plain block is filled first because it casts the glow; the gradient that follows
            // is clipped to the block, and a glow drawn inside that clip would be cut off.
            ctx.save();
            setGlow(ctx, 10, rgba(a, 0.9));
            fillPath(ctx, block, rgba(Palette::wallDark, 1));
            ctx.restore();

            ctx.save();
            ctx.clip(block);
            ctx.drawLinearGradient(stone, {r.midX(), r.maxY()}, {r.midX(), r.minY()}, GradientExtend::both());
            ctx.restore();

            strokePath(ctx, block, rgba(a, 0.95), 2);

            const Rect inner{r.minX() + 8, r.minY() + 8, r.width - 16, r.height - 16};
            strokePath(ctx, roundedRectPath(inner, std::min(inner.width / 2, 5.0)), rgba(a, 0.25), 1.2);

            fillPath(ctx, diamond({r.midX(), r.midY()}, 5, 7), rgba(a, 0.45));
        }
    }
}

// Collects a line wherever floor meets wall. Cells outside the grid count as wall, so floor on the
// border is edged too, while sides facing pillars or other codes stay open.
void paintFloorEdges(Canvas& ctx, const Room& room, int rows, int columns, double tile, RGB a) {
    Path edges;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (!isInsideRoom(column, row) || tileCode(room, column, row) != kTileFloor) continue;
            const Rect c = cellRect(column, row, tile);
            if (tileCode(room, column, row + 1) == kTileWall) edges.addLine({c.minX(), c.maxY()}, {c.maxX(), c.maxY()});
            if (tileCode(room, column, row - 1) == kTileWall) edges.addLine({c.minX(), c.minY()}, {c.maxX(), c.minY()});
            if (tileCode(room, column + 1, row) == kTileWall) edges.addLine({c.maxX(), c.minY()}, {c.maxX(), c.maxY()});
            if (tileCode(room, column - 1, row) == kTileWall) edges.addLine({c.minX(), c.minY()}, {c.minX(), c.maxY()});
        }
    }
    // Stroked as one path, so the glow and the partial opacity apply to the edges as a whole and
    // do not build up where lines meet at corners.
    ctx.save();
    setGlow(ctx, 10, rgba(a, 0.9));
    strokePath(ctx, edges, rgba(a, 0.85), 2.5);
    ctx.restore();
}

// Puts a light in each corner, 1.25 tiles in from both sides: 80 units with a 64-unit tile. It
// runs after the walls and pillars, so the light falls on them as well as on the floor.
void paintTorches(Canvas& ctx, double width, double height, double tile) {
    const double t = 1.25 * tile;
    const Gradient light = Gradient::evenlySpaced({rgba(Palette::gold, 0.16), rgba(Palette::gold, 0)});
    for (Point p : {Point{t, t}, Point{width - t, t}, Point{t, height - t}, Point{width - t, height - t}}) {
        ctx.save();
        // Limits the faint gold light to a circle of radius 90, the radius at which its gradient
        // reaches zero opacity.
        Path pool;
        pool.addEllipse(circleRect(p, 90));
        ctx.clip(pool);
        ctx.drawRadialGradient(light, p, 0, p, 90, GradientExtend::pastEnd());
        ctx.restore();

        ctx.save();
        setGlow(ctx, 12, rgba(Palette::gold, 1));
        fillCircle(ctx, p, 6, bytes(255, 230, 160));
        ctx.restore();

        fillCircle(ctx, p, 3, Color::white());
    }
}

}  // namespace

std::string_view rawValue(DoorLook look) {
    switch (look) {
        case DoorLook::open: return "open";
        case DoorLook::closed: return "closed";
        case DoorLook::locked: return "locked";
    }
    // Reached by a value outside the three looks, which gets an empty name.
    return "";
}

RGB accent(RoomKind kind) {
    switch (kind) {
        case RoomKind::start: return Palette::cyan;
        case RoomKind::combat: return Palette::magenta;
        case RoomKind::treasure: return Palette::gold;
        case RoomKind::key: return Palette::lime;
        case RoomKind::boss: return Palette::red;
    }
    // A kind without a case falls back to the combat colour.
    return Palette::magenta;
}

// Works in unsigned arithmetic, so large or negative ids wrap round instead of overflowing. Id 2
// with template 3 gives 15838 + 93 + 1 = 15932, and 28625 after the exclusive or. Changing any of
// these numbers changes the floor pattern of existing rooms.
std::uint64_t roomSeed(std::int64_t id, std::int64_t templateIndex) {
    const std::uint64_t mixed = static_cast<std::uint64_t>(id) * 7919u + static_cast<std::uint64_t>(templateIndex) * 31u + 1u;
    return mixed ^ 0x51EDu;
}

// Returns nothing for a scale that is not finite, for a picture with a side beyond the canvas
// limit and when the canvas cannot be made. Sizes are rounded up: a scale of 0.333 gives 320 by
// 192 pixels. The 960 by 576 here has to agree with kRoomWidth and kRoomHeight, or the painted
// room would not fit its bitmap.
std::optional<Bitmap> floorImage(const Room& room, double scale) {
    if (!std::isfinite(scale)) return std::nullopt;
    const double width = std::ceil(960 * scale);
    const double height = std::ceil(576 * scale);
    // Checked as reals first, so that no out-of-range value is ever converted to an integer.
    const auto maxSide = static_cast<double>(Canvas::kMaxSide);
    // A finite scale can still become infinite when multiplied by 960, and this test turns that
    // away too.
    if (!(width <= maxSide) || !(height <= maxSide)) return std::nullopt;
    // Keeps at least one pixel, so a scale of 0 asks for a 1 by 1 canvas.
    const std::int64_t pixelWidth = std::max<std::int64_t>(1, static_cast<std::int64_t>(width));
    const std::int64_t pixelHeight = std::max<std::int64_t>(1, static_cast<std::int64_t>(height));

    std::optional<Canvas> canvas = Canvas::create(pixelWidth, pixelHeight);
    if (!canvas) return std::nullopt;
    // From here on drawing is in room units, and paintRoom needs no knowledge of the pixel size.
    canvas->scale(scale, scale);
    paintRoom(*canvas, room, kRoomRows, kRoomColumns, kRoomWidth, kRoomHeight, kTileSize);
    return std::move(*canvas).takeBitmap();
}

// Runs the layers in a fixed order: floor, accent light, centrepiece and decor lie under the
// doors, walls and pillars, and the edge lines, torches and final darkening go over them. The
// round line caps and joins it sets are not restored, so they stay on the canvas afterwards.
void paintRoom(Canvas& ctx, const Room& room, int rows, int columns, double width, double height, double tile) {
    const RGB a = accent(room.kind);
    const Point c{width / 2, height / 2};
    // Used by paintFloor alone; the other layers follow from the room data without chance.
    SeededRandom random = SeededRandom::init(roomSeed(room.id, room.templateIndex));

    ctx.setLineCap(LineCap::round);
    ctx.setLineJoin(LineJoin::round);

    ctx.setFillColor(rgba(Palette::background, 1));
    ctx.fillRect({0, 0, width, height});

    paintFloor(ctx, room, rows, columns, tile, a, random);

    // A faint wash of the accent colour from the centre, gone at radius 460. The clip bounds a
    // gradient that would otherwise go on past its end.
    ctx.save();
    ctx.clipToRect({0, 0, width, height});
    ctx.drawRadialGradient(Gradient::evenlySpaced({rgba(a, 0.1), rgba(a, 0.03), rgba(a, 0)}), c, 0, c, 460,
                           GradientExtend::pastEnd());
    ctx.restore();

    if (room.kind == RoomKind::start) paintStartCentrepiece(ctx, c);
    if (room.kind == RoomKind::boss) paintBossCentrepiece(ctx, {width / 2, height / 2 + 10});

    for (const Decor& d : room.decor) drawDecor(d.kind, d.variant, ctx, a, cellRect(d.tileX, d.tileY, tile));

    paintDoorOpenings(ctx, room, tile, a);
    paintWalls(ctx, room, rows, columns, tile);
    paintPillars(ctx, room, rows, columns, tile, a);
    paintFloorEdges(ctx, room, rows, columns, tile, a);
    paintTorches(ctx, width, height, tile);

    // Darkens the outskirts as the last step, so it dims the torches and walls too. The first two
    // of three even stops are clear: in a room 960 wide nothing changes up to radius 298, and
    // opacity then rises to 0.45 at 595. A corner of a 960 by 576 room, about 560 away, gets
    // roughly 0.40.
    ctx.save();
    ctx.clipToRect({0, 0, width, height});
    ctx.drawRadialGradient(
        Gradient::evenlySpaced({Color::black(0), Color::black(0), rgba(Palette::background, 0.45)}), c, 0, c,
        0.62 * width, GradientExtend::pastEnd());
    ctx.restore();
}

// Draws one ornament: a ring with a star, a crack, a trail of glowing dots, a bone, or a barred
// grate for any other kind. The grate is placed from the cell's corner; the others use a centre
// shifted by the variant.
void drawDecor(int kind, int variant, Canvas& ctx, RGB a, Rect cell) {
    // Variant 0 moves the centre by (-7, -4) and variant 3 by (8, 4), so equal ornaments in
    // different cells do not line up.
    const Point c{cell.midX() + 5 * variant - 7, cell.midY() + 8 * (variant % 2) - 4};
    switch (kind) {
        case 0: {
            ctx.save();
            setGlow(ctx, 6, rgba(a, 0.6));
            strokeCircle(ctx, c, 22, rgba(a, 0.3), 1.6);
            ctx.restore();
            // The variant's remainder by 3 picks five, six or seven tips. Variant 4 gives 12
            // vertices with divisor 6, a six-tipped star.
            strokePath(ctx, star(c, 2 * (variant % 3) + 10, variant % 3 + 5, 16, 7), rgba(a, 0.22), 1);
            break;
        }
        case 1: {
            const Path crack = closedPolygonPath({{c.x - 22, c.y - 6}, {c.x - 8, c.y + 4}, {c.x + 2, c.y - 4},
                                        {c.x + 14, c.y + 8}, {c.x + 24, c.y + 2}});
            strokePath(ctx, crack, Color::black(0.5), 2);
            break;
        }
        case 2: {
            // Compares with 0 and not 1 because the remainder of a negative odd number is -1 in
            // C++.
            const RGB s = variant % 2 != 0 ? Palette::cyan : Palette::lime;
            // The dots wind outwards on a flattened spiral, from 6 by 5 off the centre to 21 by
            // 15, and their radii repeat 2, 3, 4. The variant turns the whole trail.
            for (int k = 0; k < 6; ++k) {
                const double angle = 1.1 * k + variant;
                const Point centre{c.x + (6 + 3 * k) * std::cos(angle), c.y + (5 + 2 * k) * std::sin(angle)};
                ctx.save();
                setGlow(ctx, 5, rgba(s, 1));
                fillCircle(ctx, centre, 2 + (k % 3), rgba(s, 0.55));
                ctx.restore();
            }
            break;
        }
        case 3: {
            const Color bone = bytes(232, 224, 208, 0.45);
            fillPath(ctx, roundedRectPath({c.x - 14, c.y - 2, 28, 5}, 2.5), bone);
            fillCircle(ctx, {c.x - 14, c.y}, 3.5, bone);
            fillCircle(ctx, {c.x + 14, c.y}, 3.5, bone);
            fillCircle(ctx, {c.x + 4, c.y + 12}, 6, bytes(232, 224, 208, 0.35));
            break;
        }
        default: {
            fillPath(ctx, roundedRectPath({cell.minX() + 14, cell.minY() + 14, 36, 36}, 4), Color::black(0.45));
            // Four bars, 3 wide and 8 apart, at 17, 25, 33 and 41 from the cell's left side,
            // within the dark square that spans 14 to 50.
            for (int bar = 0; bar < 4; ++bar) {
                fillPath(ctx, roundedRectPath({cell.minX() + 17 + 8 * bar, cell.minY() + 16, 3, 32}, 1.5),
                         rgba(Palette::violet, 0.35));
            }
            break;
        }
    }
}

// Two arrowheads pointing up, the higher one 16 above the first and fainter. It sets no glow
// itself; drawDoor does that around the call.
void drawDoorGlow(Canvas& ctx, RGB colour) {
    fillPath(ctx, closedPolygonPath({{22, 18}, {32, 30}, {42, 18}, {42, 26}, {32, 38}, {22, 26}}), rgba(colour, 0.55));
    fillPath(ctx, closedPolygonPath({{22, 34}, {32, 46}, {42, 34}, {42, 42}, {32, 54}, {22, 42}}), rgba(colour, 0.35));
}

// The bars span x 17 to 51 and so stand between the posts of drawDoor, which end at x 12 and start
// again at x 52.
void drawDoorBars(Canvas& ctx, RGB colour) {
    Path bars;
    for (double x : {17.0, 27.0, 37.0, 47.0}) bars.addRoundedRect({x, 4, 4, 56}, 2);
    fillPath(ctx, bars, rgba(colour, 0.95));
}

// Draws a door in a 64 by 64 space. An open door consists of the glowing arrowheads and returns
// early, without posts or bars. Closed and locked doors share posts, bars and a crossbar, and a
// locked one uses gold in place of the given colour. Line cap and join are set outside any save,
// so they remain after the call.
void drawDoor(Canvas& ctx, DoorLook look, RGB colour) {
    ctx.setLineCap(LineCap::round);
    ctx.setLineJoin(LineJoin::round);
    if (look == DoorLook::open) {
        ctx.save();
        setGlow(ctx, 8, rgba(colour, 1));
        drawDoorGlow(ctx, colour);
        ctx.restore();
        return;
    }
    const RGB c = look == DoorLook::locked ? Palette::gold : colour;
    Path posts;
    posts.addRoundedRect({2, 2, 10, 60}, 3);
    posts.addRoundedRect({52, 2, 10, 60}, 3);
    fillPath(ctx, posts, rgba(Palette::wallLight, 1));
    strokePath(ctx, posts, rgba(c, 0.8), 1.5);

    ctx.save();
    setGlow(ctx, 10, rgba(c, 1));
    drawDoorBars(ctx, c);
    ctx.restore();

    // Reaches from one post to the other, x 12 to 52, and lies over the bars.
    fillPath(ctx, roundedRectPath({12, 28, 40, 6}, 2), rgba(c, 0.7));

    // The padlock goes on last so that it covers the bars and the crossbar.
    if (look == DoorLook::locked) {
        const Path body = roundedRectPath({22, 18, 20, 16}, 3);
        fillPath(ctx, body, bytes(58, 40, 8));
        strokePath(ctx, body, rgba(Palette::gold, 1), 2);
        Path shackle;
        // The upper half of a circle centred on the lock body's top edge, y 34, so both ends of
        // the shackle meet the body.
        shackle.addArc({32, 34}, 7, 0, std::numbers::pi, false);
        strokePath(ctx, shackle, rgba(Palette::gold, 1), 3);
        ctx.setFillColor(rgba(Palette::gold, 1));
        ctx.fillEllipse({29.5, 23.5, 5, 5});
    }
}

}  // namespace qv::RoomArt
