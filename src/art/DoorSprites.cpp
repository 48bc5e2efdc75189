// The door textures laid over a room's openings, in the room's accent colour.

#include <string>
#include <vector>

#include "art/Drawing.h"
#include "art/RoomArt.h"
#include "art/Sprites.h"

namespace qv {

// Look and colour, the two inputs that change the drawing, both go into the name, so a door of
// another look or accent gets another key.
std::string RoomArt::doorKey(DoorLook look, RGB colour) {
    return colorKey("door-" + std::string(rawValue(look)) + "-", colour);
}

TextureRef Sprites::door(const std::string& key, double width, double height, RoomArt::DoorLook look, RGB colour) {
    return texture(key, width, height, [look, colour](Canvas& ctx) { RoomArt::drawDoor(ctx, look, colour); });
}

TextureRef Sprites::door(RoomArt::DoorLook look, RGB colour) {
    return door(RoomArt::doorKey(look, colour), 64, 64, look, colour);
}

// Lists the open, closed and locked door of each room kind. The stored callbacks outlive the loop
// variables, so they hold copies of look and colour. Two kinds with equal accents would produce
// equal keys.
void appendDoorEntries(std::vector<SpriteEntry>& out) {
    for (RoomKind kind : kAllRoomKinds) {
        const RGB colour = RoomArt::accent(kind);
        for (RoomArt::DoorLook look : {RoomArt::DoorLook::open, RoomArt::DoorLook::closed, RoomArt::DoorLook::locked}) {
            out.push_back({RoomArt::doorKey(look, colour), 64, 64,
                           [look, colour](Canvas& c) { RoomArt::drawDoor(c, look, colour); },
                           [look, colour] { return Sprites::door(look, colour)->bitmap(); }});
        }
    }
}

}  // namespace qv
