/*
 * Maps room and enemy kinds to their text names and back, and finds the shortest route between two
 * rooms. The reverse lookups compare against the forward ones, so a name is spelled in one place
 * only.
 */
#include "world/Dungeon.h"

#include <deque>
#include <algorithm>

namespace qv {

std::string_view rawValue(RoomKind kind) {
    switch (kind) {
        case RoomKind::start: return "start";
        case RoomKind::combat: return "combat";
        case RoomKind::treasure: return "treasure";
        case RoomKind::key: return "key";
        case RoomKind::boss: return "boss";
    }
    return {};
}

std::optional<RoomKind> roomKindFromRawValue(std::string_view raw) {
    // A new kind must also be listed in kAllRoomKinds, or its name is written but not read back.
    for (RoomKind kind : kAllRoomKinds)
        if (rawValue(kind) == raw) return kind;
    return std::nullopt;
}

std::string_view rawValue(EnemyKind kind) {
    switch (kind) {
        case EnemyKind::chaser: return "chaser";
        case EnemyKind::ranged: return "ranged";
        case EnemyKind::charger: return "charger";
    }
    return {};
}

std::optional<EnemyKind> enemyKindFromRawValue(std::string_view raw) {
    for (EnemyKind kind : kAllEnemyKinds)
        if (rawValue(kind) == raw) return kind;
    return std::nullopt;
}

// Breadth-first search over the doors. Rooms are marked when queued, so the first time `to` is
// seen the route has the fewest doors; between equal routes, queue and door order decide.
std::optional<std::vector<int>> Dungeon::path(std::int64_t from, std::int64_t to, bool allowLocked) const {
    // Checked before the shortcut below, so a bad index gives none even when both ends are equal.
    if (!room(from)) return std::nullopt;
    if (from == to) return std::vector<int>{static_cast<int>(from)};
    if (!room(to)) return std::nullopt;

    const std::size_t count = rooms.size();
    std::vector<bool> visited(count, false);
    std::vector<int> previous(count, -1);
    std::deque<int> queue;
    visited[static_cast<std::size_t>(from)] = true;
    queue.push_back(static_cast<int>(from));

    while (!queue.empty()) {
        const int current = queue.front();
        queue.pop_front();
        for (const Door& door : rooms[static_cast<std::size_t>(current)].doors) {
            if (door.locked && !allowLocked) continue;
            // A link to no room is never followed (a read dungeon has none; a hand-built one might).
            if (!room(door.toRoom)) continue;
            const auto next = static_cast<std::size_t>(door.toRoom);
            if (visited[next]) continue;
            visited[next] = true;
            previous[next] = current;
            if (door.toRoom == to) {
                std::vector<int> route;
                // Walks back from the target; the start room still has -1 as its predecessor,
                // which ends the loop.
                for (int r = door.toRoom; r != -1; r = previous[static_cast<std::size_t>(r)]) route.push_back(r);
                std::reverse(route.begin(), route.end());
                return route;
            }
            queue.push_back(door.toRoom);
        }
    }
    return std::nullopt;
}

}  // namespace qv
