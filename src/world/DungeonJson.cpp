// The dungeon's compact JSON form. The fingerprint hashes these bytes, so the writer spells
// every byte out itself: members in ascending order of their names, no white space.

#include <charconv>
#include <cstdio>

#include "world/Dungeon.h"
#include "world/JsonRead.h"
#include "world/SeededRandom.h"

namespace qv {

namespace {

class Writer {
public:
    std::string out;

    void raw(std::string_view text) { out.append(text); }
    void key(std::string_view name) {
        out.push_back('"');
        out.append(name);
        out.append("\":");
    }
    template <class Integer>
    void number(Integer value) {
        char buffer[24];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        out.append(buffer, result.ptr);
    }
    void boolean(bool value) { out.append(value ? "true" : "false"); }
    // Kind texts are plain lower-case ASCII, so they need no escaping.
    void string(std::string_view text) {
        out.push_back('"');
        out.append(text);
        out.push_back('"');
    }
};

bool write(Writer& w, const Door& door) {
    if (!directionFromRawValue(rawValue(door.direction))) return false;
    w.raw("{");
    w.key("direction"), w.number(rawValue(door.direction)), w.raw(",");
    w.key("locked"), w.boolean(door.locked), w.raw(",");
    w.key("toRoom"), w.number(door.toRoom);
    w.raw("}");
    return true;
}

bool write(Writer& w, const EnemySpawn& spawn) {
    const std::string_view kind = rawValue(spawn.kind);
    if (kind.empty()) return false;
    w.raw("{");
    w.key("elite"), w.boolean(spawn.elite), w.raw(",");
    w.key("kind"), w.string(kind), w.raw(",");
    w.key("tileX"), w.number(spawn.tileX), w.raw(",");
    w.key("tileY"), w.number(spawn.tileY), w.raw(",");
    w.key("wave"), w.number(spawn.wave);
    w.raw("}");
    return true;
}

bool write(Writer& w, const ChestSpawn& chest) {
    if (!rarityFromRawValue(rawValue(chest.rarity))) return false;
    w.raw("{");
    w.key("itemIndex"), w.number(chest.itemIndex), w.raw(",");
    w.key("rarity"), w.number(rawValue(chest.rarity)), w.raw(",");
    w.key("tileX"), w.number(chest.tileX), w.raw(",");
    w.key("tileY"), w.number(chest.tileY);
    w.raw("}");
    return true;
}

bool write(Writer& w, const Decor& decor) {
    w.raw("{");
    w.key("kind"), w.number(decor.kind), w.raw(",");
    w.key("tileX"), w.number(decor.tileX), w.raw(",");
    w.key("tileY"), w.number(decor.tileY), w.raw(",");
    w.key("variant"), w.number(decor.variant);
    w.raw("}");
    return true;
}

template <class T>
bool writeList(Writer& w, const std::vector<T>& items) {
    w.raw("[");
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) w.raw(",");
        if (!write(w, items[i])) return false;
    }
    w.raw("]");
    return true;
}

bool write(Writer& w, const Room& room) {
    const std::string_view kind = rawValue(room.kind);
    if (kind.empty()) return false;
    w.raw("{");
    if (room.chest) {
        w.key("chest");
        if (!write(w, *room.chest)) return false;
        w.raw(",");
    }
    w.key("decor");
    if (!writeList(w, room.decor)) return false;
    w.raw(",");
    w.key("depth"), w.number(room.depth), w.raw(",");
    w.key("doors");
    if (!writeList(w, room.doors)) return false;
    w.raw(",");
    w.key("dropsKey"), w.boolean(room.dropsKey), w.raw(",");
    w.key("gridX"), w.number(room.gridX), w.raw(",");
    w.key("gridY"), w.number(room.gridY), w.raw(",");
    w.key("id"), w.number(room.id), w.raw(",");
    w.key("kind"), w.string(kind), w.raw(",");
    w.key("spawns");
    if (!writeList(w, room.spawns)) return false;
    w.raw(",");
    w.key("template"), w.number(room.templateIndex), w.raw(",");
    w.key("tiles"), w.raw("[");
    for (std::size_t i = 0; i < room.tiles.size(); ++i) {
        if (i > 0) w.raw(",");
        w.number(static_cast<unsigned>(room.tiles[i]));
    }
    w.raw("]}");
    return true;
}

bool write(Writer& w, const Dungeon& dungeon) {
    w.raw("{");
    w.key("bossRoom"), w.number(dungeon.bossRoom), w.raw(",");
    w.key("keyRoom"), w.number(dungeon.keyRoom), w.raw(",");
    w.key("rooms");
    if (!writeList(w, dungeon.rooms)) return false;
    w.raw(",");
    w.key("seed"), w.number(dungeon.seed), w.raw(",");
    w.key("startRoom"), w.number(dungeon.startRoom), w.raw(",");
    w.key("treasureRoom"), w.number(dungeon.treasureRoom), w.raw(",");
    w.key("version"), w.number(dungeon.version);
    w.raw("}");
    return true;
}

template <class T>
std::optional<std::string> written(const T& value) {
    Writer w;
    if (!write(w, value)) return std::nullopt;
    return std::move(w.out);
}

// ---- Reading ----------------------------------------------------------------------------

namespace js = qv::json;
using nlohmann::json;

Door readDoor(const json& j, int roomCount) {
    Door door;
    const std::int64_t direction = js::asInt64(js::member(j, "direction"), "direction", INT64_MIN, INT64_MAX);
    auto d = directionFromRawValue(direction);
    if (!d) js::fail("\"direction\" must be 0, 1, 2 or 3");
    door.direction = *d;
    door.locked = js::getBool(j, "locked");
    door.toRoom = js::getInt(j, "toRoom", 0, INT32_MAX);
    if (door.toRoom >= roomCount) js::fail("\"toRoom\" names no room of the dungeon");
    return door;
}

EnemySpawn readSpawn(const json& j) {
    EnemySpawn spawn;
    spawn.elite = js::getBool(j, "elite");
    auto kind = enemyKindFromRawValue(js::getString(j, "kind"));
    if (!kind) js::fail("unknown enemy \"kind\" \"" + js::getString(j, "kind") + "\"");
    spawn.kind = *kind;
    spawn.tileX = js::getInt(j, "tileX", 0, kRoomColumns - 1);
    spawn.tileY = js::getInt(j, "tileY", 0, kRoomRows - 1);
    spawn.wave = js::getInt(j, "wave", 0, 1);
    return spawn;
}

ChestSpawn readChest(const json& j) {
    ChestSpawn chest;
    chest.itemIndex = js::asInt64(js::member(j, "itemIndex"), "itemIndex", INT64_MIN, INT64_MAX);
    const std::int64_t rarity = js::asInt64(js::member(j, "rarity"), "rarity", INT64_MIN, INT64_MAX);
    auto r = rarityFromRawValue(rarity);
    if (!r) js::fail("\"rarity\" must be 0, 1, 2 or 3");
    chest.rarity = *r;
    chest.tileX = js::getInt(j, "tileX", 0, kRoomColumns - 1);
    chest.tileY = js::getInt(j, "tileY", 0, kRoomRows - 1);
    return chest;
}

Decor readDecor(const json& j) {
    Decor decor;
    decor.kind = js::getInt(j, "kind", 0, 4);
    decor.tileX = js::getInt(j, "tileX", 0, kRoomColumns - 1);
    decor.tileY = js::getInt(j, "tileY", 0, kRoomRows - 1);
    decor.variant = js::getInt(j, "variant", 0, 3);
    return decor;
}

template <class F>
auto readList(const json& j, std::string_view key, F&& readOne) {
    const json& list = js::asArray(js::member(j, key), key);
    std::vector<decltype(readOne(list.front()))> items;
    items.reserve(list.size());
    for (const json& element : list) items.push_back(readOne(js::asObject(element, key)));
    return items;
}

Room readRoom(const json& j, int roomCount) {
    js::asObject(j, "rooms");
    Room room;
    if (js::has(j, "chest")) room.chest = readChest(js::asObject(js::member(j, "chest"), "chest"));
    room.decor = readList(j, "decor", readDecor);
    room.depth = js::getInt(j, "depth", 0, INT32_MAX);
    room.doors = readList(j, "doors", [&](const json& d) { return readDoor(d, roomCount); });
    room.dropsKey = js::getBool(j, "dropsKey");
    room.gridX = js::getInt(j, "gridX", 0, kLayoutSize - 1);
    room.gridY = js::getInt(j, "gridY", 0, kLayoutSize - 1);
    room.id = js::getInt(j, "id", 0, INT32_MAX);
    auto kind = roomKindFromRawValue(js::getString(j, "kind"));
    if (!kind) js::fail("unknown room \"kind\" \"" + js::getString(j, "kind") + "\"");
    room.kind = *kind;
    room.spawns = readList(j, "spawns", readSpawn);
    room.templateIndex = js::getInt(j, "template", 0, 9);
    const json& tiles = js::asArray(js::member(j, "tiles"), "tiles");
    if (tiles.size() != static_cast<std::size_t>(kRoomTileCount)) js::fail("\"tiles\" must hold 135 tiles");
    for (std::size_t i = 0; i < tiles.size(); ++i)
        room.tiles[i] = static_cast<std::uint8_t>(js::asInt(tiles[i], "tiles", kTileFloor, kTilePillar));
    return room;
}

Dungeon readDungeon(const json& j) {
    js::asObject(j, "dungeon");
    Dungeon dungeon;
    const json& rooms = js::asArray(js::member(j, "rooms"), "rooms");
    if (rooms.size() > static_cast<std::size_t>(INT32_MAX)) js::fail("\"rooms\" is too long");
    const int roomCount = static_cast<int>(rooms.size());
    const int lastRoom = roomCount - 1;
    dungeon.bossRoom = js::getInt(j, "bossRoom", 0, lastRoom);
    dungeon.keyRoom = js::getInt(j, "keyRoom", 0, lastRoom);
    dungeon.rooms.reserve(rooms.size());
    for (const json& room : rooms) dungeon.rooms.push_back(readRoom(room, roomCount));
    dungeon.seed = js::getUInt64(j, "seed");
    dungeon.startRoom = js::getInt(j, "startRoom", 0, lastRoom);
    dungeon.treasureRoom = js::getInt(j, "treasureRoom", 0, lastRoom);
    dungeon.version = js::asInt64(js::member(j, "version"), "version", INT64_MIN, INT64_MAX);
    return dungeon;
}

}  // namespace

std::optional<std::string> toJson(const Dungeon& dungeon) {
    Writer w;
    w.out.reserve(12 * 1024);  // a generated dungeon is about 9 KB
    if (!write(w, dungeon)) return std::nullopt;
    return std::move(w.out);
}
std::optional<std::string> toJson(const Room& room) { return written(room); }
std::optional<std::string> toJson(const Door& door) { return written(door); }
std::optional<std::string> toJson(const EnemySpawn& spawn) { return written(spawn); }
std::optional<std::string> toJson(const ChestSpawn& chest) { return written(chest); }
std::optional<std::string> toJson(const Decor& decor) { return written(decor); }

std::optional<std::string> Dungeon::fingerprint() const {
    // No digest without the document: the hash of no bytes would look like a real one.
    const std::optional<std::string> document = toJson(*this);
    if (!document) return std::nullopt;
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(fnv1a64(*document)));
    return std::string(digits, 16);
}

std::optional<Dungeon> dungeonFromJson(std::string_view text, std::string* error) {
    return js::parseAndRead(text, readDungeon, error);
}

}  // namespace qv
