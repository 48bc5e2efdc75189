// The minimap: a picture of the known rooms, redrawn only when what it shows changes.

#include <algorithm>
#include <cmath>

#include "art/Drawing.h"
#include "art/RoomArt.h"
#include "art/Sprites.h"
#include "scene/hud/HUDNode.h"

namespace qv {

namespace {

const char* flag(bool b) { return b ? "true" : "false"; }

}  // namespace

// Builds the text that updateMinimap compares with the stored one: the room index, three flags,
// then for each room its index and two digits for visited and cleared. Room 0 current, no flag set
// and two rooms of which only the first is visited and cleared give "0|false|false|false011100".
std::string HUDNode::minimapSignatureOf(const GameWorld& world) {
    std::string s = std::to_string(world.roomIndex) + "|" + flag(world.hasKey) + "|" + flag(world.bossDoorUnlocked) +
                     "|" + flag(world.combatLocked);
    for (std::size_t i = 0; i < world.roomStates.size(); ++i) {
        s += std::to_string(i);
        s += world.roomStates[i].visited ? '1' : '0';
        s += world.roomStates[i].cleared ? '1' : '0';
    }
    return s;
}

void HUDNode::updateMinimap(const GameWorld& world) {
    // Rendering a picture is the costly part, so it hangs on this comparison. HUDNode::layout
    // empties the stored signature, and a built one always holds the separators, so the first call
    // after a layout redraws at the new size.
    if (std::string signature = minimapSignatureOf(world); signature != minimapSignature) {
        minimapSignature = std::move(signature);
        minimap->texture = minimapTexture(world, minimap->size.width);
        minimap->color = Color::white();
        ++minimapRedraws;
    }
    minimap->alpha = 0.92;
}

TextureRef HUDNode::minimapTexture(const GameWorld& world, double side) {
    // The NaN test has to come first, because std::max(NaN, 40.0) gives back the NaN. Sides below
    // 40 are drawn at 40.
    side = std::isnan(side) ? 40 : std::max(side, 40.0);
    // The map is a grid of five cells a side, so a side of 110 gives cells of 22. The lambda holds
    // world and side by reference and must therefore run before this function returns.
    return Sprites::render(side, side,
                           [&](Canvas& c) { drawMinimap(c, world.dungeon, world, side, side / 5); });
}

// Paints from back to front: panel, border, links between rooms, room boxes, then at most one mark
// in each box. Only known rooms appear, meaning visited ones and those a visited room has a door
// to.
void HUDNode::drawMinimap(Canvas& c, const Dungeon& dungeon, const GameWorld& world, double side, double cell) {
    c.setLineJoin(LineJoin::round);
    c.setLineCap(LineCap::round);
    c.setFillColor(rgba(Palette::shadow, 0.72));
    c.fill(roundedRectPath({0, 0, side, side}, std::min(side / 2, 10.0)));
    c.setStrokeColor(rgba(Palette::violet, 0.6));
    c.setLineWidth(1.5);
    // The path is inset by 0.75, half the line width, so the outer edge of the stroke falls
    // exactly on the edge of the picture.
    c.stroke(roundedRectPath({0.75, 0.75, side - 1.5, side - 1.5}, std::min((side - 1.5) / 2, 10.0)));

    const auto& states = world.roomStates;
    // Null stands for an id without a state; the callers then treat the room as not visited.
    auto stateOf = [&](int id) -> const RoomState* {
        if (id < 0 || std::size_t(id) >= states.size()) return nullptr;
        return &states[std::size_t(id)];
    };
    auto visited = [&](int id) {
        const RoomState* s = stateOf(id);
        return s && s->visited;
    };
    std::vector<bool> known(dungeon.rooms.size(), false);
    for (const Room& room : dungeon.rooms) {
        if (!visited(room.id)) continue;
        // The id cannot be negative here, since visited() has already turned such ids away, so
        // only the upper bound is tested.
        if (std::size_t(room.id) < known.size()) known[std::size_t(room.id)] = true;
        for (const Door& door : room.doors) {
            if (door.toRoom >= 0 && std::size_t(door.toRoom) < known.size()) known[std::size_t(door.toRoom)] = true;
        }
    }
    auto isKnown = [&](int id) { return id >= 0 && std::size_t(id) < known.size() && known[std::size_t(id)]; };
    auto centreOf = [&](const Room& r) { return Point{(r.gridX + 0.5) * cell, (r.gridY + 0.5) * cell}; };

    c.setLineWidth(std::max(0.08 * cell, 1.5));
    for (const Room& room : dungeon.rooms) {
        if (!isKnown(room.id)) continue;
        for (const Door& door : room.doors) {
            // A link seen from both ends is drawn once, from the room with the lower id: the door
            // from 1 to 3 draws it and the door from 3 to 1 is skipped.
            if (!isKnown(door.toRoom) || door.toRoom <= room.id) continue;
            const Room* other = dungeon.room(door.toRoom);
            if (!other) continue;
            const bool lockedLink = door.locked && !world.bossDoorUnlocked;
            c.setStrokeColor(lockedLink ? rgba(Palette::gold, 0.8) : rgba(Palette::textDim, 0.55));
            c.stroke(linePath(centreOf(room), centreOf(*other)));
        }
    }

    const double strokeWidth = std::max(0.06 * cell, 1.0);
    for (const Room& room : dungeon.rooms) {
        if (!isKnown(room.id)) continue;
        const RoomState* state = stateOf(room.id);
        const RGB colour = RoomArt::accent(room.kind);
        // The box leaves 0.2 of a cell free on each side. With cells of 20 it is 12 wide, and 8
        // stay open between neighbours for the link to show.
        const Rect box{room.gridX * cell + 0.2 * cell, room.gridY * cell + 0.2 * cell, 0.6 * cell, 0.6 * cell};
        const Path boxPath = roundedRectPath(box, 0.12 * cell);
        // Visited rooms are filled in the colour of their kind, stronger once cleared. A room
        // known only through a door gets the panel fill and a fainter outline in that colour.
        if (state && state->visited) {
            c.setFillColor(rgba(colour, state->cleared ? 0.55 : 0.32));
            c.setStrokeColor(rgba(colour, 0.95));
        } else {
            c.setFillColor(rgba(Palette::panel, 0.9));
            c.setStrokeColor(rgba(colour, 0.45));
        }
        c.fill(boxPath);
        c.setLineWidth(strokeWidth);
        c.stroke(boxPath);

        const Point m = centreOf(room);
        // The branches exclude each other, so the player's dot replaces the chest, key or boss
        // mark of the room the player is in.
        if (room.id == world.roomIndex) {
            // Saving and restoring the canvas state keeps the glow off the boxes and marks drawn
            // afterwards.
            c.save();
            setGlow(c, 6, rgba(Palette::text));
            c.setFillColor(rgba(Palette::text));
            const double d = 0.26 * cell;
            c.fillEllipse({m.x - d / 2, m.y - d / 2, d, d});
            c.restore();
        } else if (room.kind == RoomKind::treasure && state && !state->chestOpened) {
            const double w = 0.2 * cell;
            const double h = 0.16 * cell;
            Path chest;
            chest.addRoundedRect({m.x - w / 2, m.y - h / 2, w, h}, std::min(0.1 * cell, 2.0), std::min(0.08 * cell, 2.0));
            c.setFillColor(rgba(Palette::gold, 0.95));
            c.fill(chest);
        } else if (room.kind == RoomKind::key && !world.hasKey && !world.bossDoorUnlocked) {
            const double d = 0.2 * cell;
            c.setFillColor(rgba(Palette::lime, 0.95));
            c.fillEllipse({m.x - d / 2, m.y - d / 2, d, d});
        } else if (room.kind == RoomKind::boss) {
            const double r = 0.15 * cell;
            c.setFillColor(rgba(Palette::red, 0.9));
            c.fill(closedPolygonPath({{m.x, m.y + r}, {m.x + r, m.y}, {m.x, m.y - r}, {m.x - r, m.y}}));
        }
    }
}

}  // namespace qv
