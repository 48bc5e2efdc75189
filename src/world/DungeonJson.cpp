// The dungeon's compact JSON form. The fingerprint hashes these bytes, so the writer spells
// every byte out itself: members in ascending order of their names, no white space. Each
// record's fields are listed once, in that order, for the writer and the reader alike.

#include <charconv>
#include <cstdio>

#include "world/Dungeon.h"
#include "world/JsonFields.h"
#include "world/JsonRead.h"
#include "world/SeededRandom.h"

namespace qv {

namespace {

// Appends to one string and never looks back at it: commas, brackets and nesting are left to
// writeRecord and writeList.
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
        // The longest 64-bit values, -9223372036854775808 and 18446744073709551615, take 20
        // characters each, so to_chars cannot run out of room and its error code needs no look. It
        // also ignores the locale, which keeps the bytes alike everywhere.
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

namespace js = qv::json;
using nlohmann::json;

// What reading a field may need beyond its own value.
struct Context {
    // Length of the document's "rooms" array, taken by readDungeon before any record is read:
    // "bossRoom" and "keyRoom" come ahead of "rooms", and a door may lead to a room further down
    // the list.
    int roomCount = 0;
};

// Each record's fields in ascending order of their keys: the order they are written in.
template <class Record>
struct Fields;

// Walks Fields<Record>::list and hands each member to its codec, nested records included. On false
// the text in `w` is incomplete although the closing brace is still added, so the caller must drop
// it.
template <class Record>
bool writeRecord(Writer& w, const Record& record) {
    w.raw("{");
    bool ok = true, first = true;
    forEachField(Fields<Record>::list, [&](const auto& f) {
        const auto& value = record.*f.member;
        // Only a codec with a `present` member may leave its key out; the others are written
        // whatever their value.
        if constexpr (requires { f.codec.present(value); }) {
            if (!f.codec.present(value)) return;
        }
        // A return here leaves just the lambda, not the walk over the fields, so after a failure
        // each later field has to be skipped by this test.
        if (!ok) return;
        // Tracks what was really written, not the place in the list. A room without a chest skips
        // its very first field, so its text starts with {"decor": and no comma.
        if (!first) w.raw(",");
        first = false;
        w.key(f.key);
        ok = f.codec.write(w, value);
    });
    w.raw("}");
    return ok;
}

// Starts from the record's default values and overwrites the listed members. Only the keys in the
// list are looked up, and each value is checked by its own codec; `context` goes along unchanged
// to nested records.
template <class Record>
Record readRecord(const json& j, const Context& context) {
    Record record;
    forEachField(Fields<Record>::list,
                 [&](const auto& f) { record.*f.member = f.codec.read(j, f.key, context); });
    return record;
}

// `items` as a JSON list, each by `writeOne` (false for an item that cannot be written).
template <class T, class WriteOne>
bool writeList(Writer& w, const std::vector<T>& items, WriteOne&& writeOne) {
    // An empty list gives []. When an item fails, the bracket stays open, which does no harm as
    // the false result travels up and the whole text is dropped.
    w.raw("[");
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) w.raw(",");
        if (!writeOne(items[i])) return false;
    }
    w.raw("]");
    return true;
}

// How one member is kept: how it is written (false for a value that cannot be) and read.
struct Whole {
    // The bounds are used by `read` alone; `write` puts down the int as it is. A field that names
    // only one bound keeps the default for the other: Whole{.lo = 0} has 2147483647 as its upper
    // one.
    int lo = INT32_MIN;
    int hi = INT32_MAX;
    static bool write(Writer& w, int value) {
        w.number(value);
        return true;
    }
    int read(const json& j, std::string_view key, const Context&) const { return js::getInt(j, key, lo, hi); }
};

// For std::int64_t members: the full range is passed as bounds, so a number that fits the type is
// not narrowed any further.
struct Whole64 {
    static bool write(Writer& w, std::int64_t value) {
        w.number(value);
        return true;
    }
    static std::int64_t read(const json& j, std::string_view key, const Context&) {
        return js::asInt64(js::member(j, key), key, INT64_MIN, INT64_MAX);
    }
};

// The seed may use all 64 bits, and a value of 2^63 or more would not fit the signed path of
// Whole64.
struct Unsigned64 {
    static bool write(Writer& w, std::uint64_t value) {
        w.number(value);
        return true;
    }
    static std::uint64_t read(const json& j, std::string_view key, const Context&) { return js::getUInt64(j, key); }
};

struct Flag {
    static bool write(Writer& w, bool value) {
        w.boolean(value);
        return true;
    }
    static bool read(const json& j, std::string_view key, const Context&) { return js::getBool(j, key); }
};

// A room of the dungeon, by number.
struct RoomNumber {
    static bool write(Writer& w, int value) {
        w.number(value);
        return true;
    }
    // With 12 rooms the bounds are 0 and 11, so the stored number can index the list of rooms.
    static int read(const json& j, std::string_view key, const Context& context) {
        return js::getInt(j, key, 0, context.roomCount - 1);
    }
};

// The room a door leads to.
struct DoorTarget {
    static bool write(Writer& w, int value) {
        w.number(value);
        return true;
    }
    static int read(const json& j, std::string_view key, const Context& context) {
        // Checked in two steps so that a number past the last room gets a message of its own: with
        // 12 rooms, 12 gets through this range and is then refused as naming no room, while -1
        // already fails here.
        const int room = js::getInt(j, key, 0, INT32_MAX);
        if (room >= context.roomCount) js::failKey(key, "names no room of the dungeon");
        return room;
    }
};

// An enumeration written as its number 0 ... 3; a value that is no case is not written.
template <class E, std::optional<E> (*fromRawValue)(std::int64_t)>
struct NumberedCase {
    static bool write(Writer& w, E value) {
        // An enum can hold a number that is none of its cases, so the value is sent through
        // fromRawValue first; what `read` would refuse is then not written either.
        if (!fromRawValue(rawValue(value))) return false;
        w.number(rawValue(value));
        return true;
    }
    static E read(const json& j, std::string_view key, const Context&) {
        // Read with the full 64-bit range so that 7 reaches fromRawValue and gets the message
        // below instead of one about a range.
        const auto value = fromRawValue(js::asInt64(js::member(j, key), key, INT64_MIN, INT64_MAX));
        // failKey must not return: the next line dereferences `value`.
        if (!value) js::failKey(key, "must be 0, 1, 2 or 3");
        return *value;
    }
};

// An enumeration written as its case name; a value that is no case is not written.
template <class E, std::optional<E> (*fromRawValue)(std::string_view)>
struct NamedCase {
    std::string_view what;  // "enemy", "room"
    static bool write(Writer& w, E value) {
        // An empty name is how a value that is no case shows itself here.
        const std::string_view name = rawValue(value);
        if (name.empty()) return false;
        w.string(name);
        return true;
    }
    E read(const json& j, std::string_view key, const Context&) const {
        const std::string& name = js::getString(j, key);
        const auto value = fromRawValue(name);
        if (!value) {
            // For the key "kind" and the text "abc" among the spawns this gives: unknown enemy
            // "kind" "abc".
            std::string message("unknown ");
            message.append(what).append(" \"").append(key).append("\" \"").append(name).append("\"");
            js::fail(message);
        }
        return *value;
    }
};

// A record of its own; left out when absent (a null counts as absent).
template <class Record>
struct OptionalRecord {
    // writeRecord asks this before it writes the key. `write` dereferences the optional without a
    // test of its own and relies on that order.
    static bool present(const std::optional<Record>& value) { return value.has_value(); }
    static bool write(Writer& w, const std::optional<Record>& value) { return writeRecord(w, *value); }
    static std::optional<Record> read(const json& j, std::string_view key, const Context& context) {
        if (!js::has(j, key)) return std::nullopt;
        return readRecord<Record>(js::asObject(js::member(j, key), key), context);
    }
};

// Passes the context on to each element, which is how a door, two lists deep inside the dungeon,
// still gets the room count.
template <class Record>
struct ListOf {
    static bool write(Writer& w, const std::vector<Record>& items) {
        return writeList(w, items, [&](const Record& item) { return writeRecord(w, item); });
    }
    static std::vector<Record> read(const json& j, std::string_view key, const Context& context) {
        const json& list = js::asArray(js::member(j, key), key);
        std::vector<Record> items;
        items.reserve(list.size());
        for (const json& element : list) items.push_back(readRecord<Record>(js::asObject(element, key), context));
        return items;
    }
};

struct Tiles {
    static bool write(Writer& w, const std::vector<std::uint8_t>& tiles) {
        return writeList(w, tiles, [&](std::uint8_t tile) {
            w.number(static_cast<unsigned>(tile));
            return true;
        });
    }
    static std::vector<std::uint8_t> read(const json& j, std::string_view key, const Context&) {
        const json& list = js::asArray(js::member(j, key), key);
        // A room is 15 x 9 tiles, the 13 x 7 interior plus its walls, which makes 135. The number
        // stands in the message as plain text and has to change together with kRoomTileCount.
        if (list.size() != static_cast<std::size_t>(kRoomTileCount)) js::failKey(key, "must hold 135 tiles");
        std::vector<std::uint8_t> tiles(list.size());
        // The range is checked on the int, before the cast to a byte; a cast first would turn 256
        // into 0 and let it pass as a tile.
        for (std::size_t i = 0; i < list.size(); ++i)
            tiles[i] = static_cast<std::uint8_t>(js::asInt(list[i], key, kTileFloor, kTilePillar));
        return tiles;
    }
};

constexpr Whole kColumn{.lo = 0, .hi = kRoomColumns - 1};
constexpr Whole kRow{.lo = 0, .hi = kRoomRows - 1};

// In this and the following lists a renamed key or a moved entry changes the written bytes and so
// every fingerprint. A new field belongs at its key's alphabetical place.
template <>
struct Fields<Door> {
    static constexpr auto list = std::tuple{
        Field{"direction", &Door::direction, NumberedCase<Direction, directionFromRawValue>{}},
        Field{"locked", &Door::locked, Flag{}},
        Field{"toRoom", &Door::toRoom, DoorTarget{}},
    };
};

template <>
struct Fields<EnemySpawn> {
    static constexpr auto list = std::tuple{
        Field{"elite", &EnemySpawn::elite, Flag{}},
        Field{"kind", &EnemySpawn::kind, NamedCase<EnemyKind, enemyKindFromRawValue>{.what = "enemy"}},
        Field{"tileX", &EnemySpawn::tileX, kColumn},
        Field{"tileY", &EnemySpawn::tileY, kRow},
        Field{"wave", &EnemySpawn::wave, Whole{.lo = 0, .hi = 1}},
    };
};

template <>
struct Fields<ChestSpawn> {
    static constexpr auto list = std::tuple{
        Field{"itemIndex", &ChestSpawn::itemIndex, Whole64{}},
        Field{"rarity", &ChestSpawn::rarity, NumberedCase<Rarity, rarityFromRawValue>{}},
        Field{"tileX", &ChestSpawn::tileX, kColumn},
        Field{"tileY", &ChestSpawn::tileY, kRow},
    };
};

template <>
struct Fields<Decor> {
    static constexpr auto list = std::tuple{
        Field{"kind", &Decor::kind, Whole{.lo = 0, .hi = 4}},
        Field{"tileX", &Decor::tileX, kColumn},
        Field{"tileY", &Decor::tileY, kRow},
        Field{"variant", &Decor::variant, Whole{.lo = 0, .hi = 3}},
    };
};

// Sorted by key, not by member name: templateIndex is kept under "template", ahead of "tiles".
template <>
struct Fields<Room> {
    static constexpr auto list = std::tuple{
        Field{"chest", &Room::chest, OptionalRecord<ChestSpawn>{}},
        Field{"decor", &Room::decor, ListOf<Decor>{}},
        Field{"depth", &Room::depth, Whole{.lo = 0}},
        Field{"doors", &Room::doors, ListOf<Door>{}},
        Field{"dropsKey", &Room::dropsKey, Flag{}},
        Field{"gridX", &Room::gridX, Whole{.lo = 0, .hi = kLayoutSize - 1}},
        Field{"gridY", &Room::gridY, Whole{.lo = 0, .hi = kLayoutSize - 1}},
        Field{"id", &Room::id, Whole{.lo = 0}},
        Field{"kind", &Room::kind, NamedCase<RoomKind, roomKindFromRawValue>{.what = "room"}},
        Field{"spawns", &Room::spawns, ListOf<EnemySpawn>{}},
        Field{"template", &Room::templateIndex, Whole{.lo = 0, .hi = 9}},
        Field{"tiles", &Room::tiles, Tiles{}},
    };
};

// The four room numbers use RoomNumber and so depend on the context; the seed and the version take
// part in the fingerprint like the rest.
template <>
struct Fields<Dungeon> {
    static constexpr auto list = std::tuple{
        Field{"bossRoom", &Dungeon::bossRoom, RoomNumber{}},
        Field{"keyRoom", &Dungeon::keyRoom, RoomNumber{}},
        Field{"rooms", &Dungeon::rooms, ListOf<Room>{}},
        Field{"seed", &Dungeon::seed, Unsigned64{}},
        Field{"startRoom", &Dungeon::startRoom, RoomNumber{}},
        Field{"treasureRoom", &Dungeon::treasureRoom, RoomNumber{}},
        Field{"version", &Dungeon::version, Whole64{}},
    };
};

// The move is spelled out because `w.out` is a member, which a plain return would copy.
template <class T>
std::optional<std::string> written(const T& value) {
    Writer w;
    if (!writeRecord(w, value)) return std::nullopt;
    return std::move(w.out);
}

Dungeon readDungeon(const json& j) {
    // Called for its check alone: the member lookup below needs an object.
    js::asObject(j, "dungeon");
    // Doors and the dungeon's own room numbers are checked against the number of rooms.
    const json& rooms = js::asArray(js::member(j, "rooms"), "rooms");
    // Keeps the cast to int in the next line from overflowing.
    if (rooms.size() > static_cast<std::size_t>(INT32_MAX)) js::fail("\"rooms\" is too long");
    return readRecord<Dungeon>(j, Context{static_cast<int>(rooms.size())});
}

}  // namespace

std::optional<std::string> toJson(const Dungeon& dungeon) {
    Writer w;
    w.out.reserve(12 * 1024);  // a generated dungeon is about 9 KB
    if (!writeRecord(w, dungeon)) return std::nullopt;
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
    // Sixteen digits and the closing zero fill the buffer exactly. Leading zeros are kept, so a
    // hash of 0x1f gives 000000000000001f and the length never varies.
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(fnv1a64(*document)));
    return std::string(digits, 16);
}

std::optional<Dungeon> dungeonFromJson(std::string_view text, std::string* error) {
    return js::parseAndRead(text, readDungeon, error);
}

}  // namespace qv
