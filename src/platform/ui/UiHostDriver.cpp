/*
 * Plays a user's input for tests: click and drag update first so the element is looked up where it
 * now stands, go through the ordinary pointer path, and update again.
 */
#include "platform/ui/UiHost.h"

#include <algorithm>
#include <optional>
#include <string>

namespace qv::view {

bool UiHost::click(const std::string& identifier) {
    update();
    const std::optional<Element> e = find(identifier);
    if (!e) return false;
    clickAt(e->center());
    return true;
}

void UiHost::clickAt(Point at) {
    pointer(PointerPhase::down, at);
    pointer(PointerPhase::up, at);
    update();
}

bool UiHost::drag(const std::string& identifier, Point by, int steps) {
    update();
    const std::optional<Element> e = find(identifier);
    if (!e) return false;
    const Point from = e->center();
    pointer(PointerPhase::down, from);
    for (int i = 1; i <= std::max(1, steps); ++i) {
        // Four steps by 40 points move to 10, 20, 30 and 40 from the centre.
        pointer(PointerPhase::move, {from.x + by.x * i / steps, from.y + by.y * i / steps});
    }
    pointer(PointerPhase::up, {from.x + by.x, from.y + by.y});
    update();
    return true;
}

}  // namespace qv::view
