#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "Args.h"
#include "Commands.h"
#include "art/ArtContext.h"
#include "art/Drawing.h"
#include "art/RoomArt.h"
#include "art/Sprites.h"
#include "world/Dungeon.h"

namespace lab {

namespace {

// A room picture at scale 8 is 7680 x 4608 pixels (141 MB while drawn): as large as is useful.
constexpr double kMinScale = 0.25;
constexpr double kMaxScale = 8;

// Every door look of every room kind's accent, one row per kind: the accent as a swatch,
// then the open, closed and locked door, on a dark backdrop.
qv::Bitmap doorSheet() {
    constexpr double cell = 80;
    constexpr double labelWidth = 90;
    const double width = labelWidth + 4 * cell;
    const double height = 5 * cell + 24;
    auto canvas = qv::Canvas::create(static_cast<std::int64_t>(width * 2), static_cast<std::int64_t>(height * 2));
    if (!canvas) throw std::runtime_error("cannot make the door sheet");
    canvas->scale(2, 2);
    canvas->setFillColor(qv::rgba(qv::Palette::background));
    canvas->fillRect({0, 0, width, height});
    const qv::Font font{qv::FontFace::bold, 11};
    const qv::Color label = qv::rgba(qv::Palette::text);
    const char* looks[] = {"accent", "open", "closed", "locked"};
    for (int i = 0; i < 4; ++i) {
        canvas->drawText(looks[i], {labelWidth + (i + 0.5) * cell, height - 16}, font, label, qv::TextAlign::center);
    }
    for (std::size_t row = 0; row < qv::kAllRoomKinds.size(); ++row) {
        const qv::RoomKind kind = qv::kAllRoomKinds[row];
        const qv::RGB accent = qv::RoomArt::accent(kind);
        const double y = height - 24 - (static_cast<double>(row) + 1) * cell;
        canvas->drawText(std::string(qv::rawValue(kind)), {8, y + cell / 2 - 4}, font, label);
        canvas->setFillColor(qv::rgba(accent));
        canvas->fillRect({labelWidth + 16, y + 16, cell - 32, cell - 32});
        const qv::RoomArt::DoorLook doorLooks[] = {qv::RoomArt::DoorLook::open, qv::RoomArt::DoorLook::closed,
                                                   qv::RoomArt::DoorLook::locked};
        for (int i = 0; i < 3; ++i) {
            // The floor of an opening under the door, as the scene shows it.
            const qv::Rect at{labelWidth + (i + 1) * cell + 8, y + 8, 64, 64};
            canvas->setFillColor(qv::rgba(qv::Palette::shadow));
            canvas->fillRect(at);
            const qv::TextureRef door = qv::Sprites::door(doorLooks[i], accent);
            canvas->drawBitmap(door->bitmap(), at);
        }
    }
    return canvas->makeBitmap();
}

}  // namespace

// Draws the nine room pictures of a dungeon and every door look, and lists what each room
// shows (kind, template, decoration kinds) so that a look at the files can be checked.
int roomsCommand(const std::vector<std::string>& args) {
    Args a(args);
    const std::optional<std::uint64_t> seed = a.natural("--seed");
    const std::optional<std::string> out = a.text("--out");
    const double scale = a.real("--scale", kMinScale, kMaxScale).value_or(2.0);
    a.finish();
    qv::ArtContext art;  // the texture cache the makers fill
    if (!seed) throw UsageError("needs --seed N");
    if (!out) throw UsageError("needs --out DIR");

    requireFonts();
    const qv::Dungeon dungeon = qv::Dungeon::generate(*seed);
    createFolder(*out);

    nlohmann::ordered_json rooms = nlohmann::ordered_json::array();
    for (const qv::Room& room : dungeon.rooms) {
        const auto began = std::chrono::steady_clock::now();
        const std::optional<qv::Bitmap> picture = qv::RoomArt::floorImage(room, scale);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
        if (!picture) throw std::runtime_error("room " + std::to_string(room.id) + " cannot be drawn at this scale");
        const std::string file = (std::filesystem::path(*out) / ("room-" + std::to_string(room.id) + ".png")).string();
        writeFile(file, pngBytes(*picture, file));

        nlohmann::ordered_json decor = nlohmann::ordered_json::array();
        for (const qv::Decor& d : room.decor) decor.push_back({{"kind", d.kind}, {"variant", d.variant}});
        int pillars = 0;
        for (std::uint8_t t : room.tiles) pillars += t == qv::kTilePillar ? 1 : 0;
        rooms.push_back({{"index", room.id},
                         {"kind", std::string(qv::rawValue(room.kind))},
                         {"template", room.templateIndex},
                         {"doors", room.doors.size()},
                         {"pillars", pillars},
                         {"decor", decor},
                         {"file", file},
                         {"width", picture->width()},
                         {"height", picture->height()},
                         {"ms", ms}});
    }

    const std::string doorsFile = (std::filesystem::path(*out) / "doors.png").string();
    writeFile(doorsFile, pngBytes(doorSheet(), doorsFile));

    nlohmann::ordered_json result = {{"seed", *seed}, {"scale", scale}, {"rooms", rooms}, {"doors", doorsFile}};
    std::puts(result.dump(2).c_str());
    return 0;
}

}  // namespace lab
