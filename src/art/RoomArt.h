#pragma once

// The picture of one room (960 x 576 points of floor, walls, pillars, decoration, door
// openings, glowing floor edges, torches and a vignette) and the door pictures laid over
// its openings. A room picture is a pure function of the room's own data and the scale, so
// the scene may render neighbouring rooms on worker threads while it plays.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "art/Palette.h"
#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Canvas.h"
#include "world/Dungeon.h"

namespace qv {
class BackgroundWorker;
}

namespace qv::RoomArt {

enum class DoorLook { open, closed, locked };

// "open", "closed" or "locked"; written into the door texture's key.
std::string_view rawValue(DoorLook look);

// The colour a room kind is lit in, shared by its picture and its doors.
RGB accent(RoomKind kind);

// The room's picture as ceil(960 x scale) by ceil(576 x scale) pixels (at least 1 each way).
// None when the scale is not finite or the bitmap would be too large to make. Reads nothing
// but its arguments and keeps no state, so it may run on any thread, also several at once.
std::optional<Bitmap> floorImage(const Room& room, double scale);

// The same picture (within one level a channel) drawn as `bands` horizontal bands at once by
// the calling thread and the pool's free threads. For a room the main thread needs now.
std::optional<Bitmap> floorImageInBands(const Room& room, double scale, BackgroundWorker& pool, int bands);
// Paints the room into a canvas whose user space is in points. Cells outside the 15 x 9
// grid, and cells a short tile list leaves out, count as wall.
void paintRoom(Canvas& ctx, const Room& room, int rows, int columns, double width, double height, double tile);

// One decoration item in the cell `cell` (points).
void drawDecor(int kind, int variant, Canvas& ctx, RGB accent, Rect cell);

// A door in a 64 x 64-point frame, its chevrons or bars pointing toward +y. A locked door is
// gold whatever colour it is given.
void drawDoor(Canvas& ctx, DoorLook look, RGB colour);
void drawDoorGlow(Canvas& ctx, RGB colour);
void drawDoorBars(Canvas& ctx, RGB colour);

// The seed of a room's own generator: (id x 7919 + template x 31 + 1) XOR 0x51ED, wrapping.
std::uint64_t roomSeed(std::int64_t id, std::int64_t templateIndex);

// The door texture's cache key: "door-" + look + "-" + r + "-" + g + "-" + b.
std::string doorKey(DoorLook look, RGB colour);

}  // namespace qv::RoomArt
