/*
 * Makes the element tree readable from outside the window: it looks elements up, serialises them
 * to JSON and passes that on when it differs from the text last handed over.
 */
#include "platform/ui/UiHost.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <nlohmann/json.hpp>

namespace qv::view {

std::optional<std::string> UiHost::treeDumpPathFromEnvironment() {
    const char* path = std::getenv("QUORVALE_UI_TREE");
    // An empty variable counts as unset.
    if (!path || !*path) return std::nullopt;
    return std::string(path);
}

void UiHost::setWindowFocused(bool focused) {
    if (focused == windowFocused_) return;
    windowFocused_ = focused;
    elementsStale_ = true;
}

std::optional<Element> UiHost::find(const std::string& identifier) const {
    for (const Element& e : elements_) {
        if (e.identifier == identifier) return e;
    }
    return std::nullopt;
}

std::string UiHost::treeJson() const {
    return elementTreeJson(screenName_, options_.windowPoints, options_.scale, windowFocused_, elements_).dump();
}

void UiHost::holdTreeDump(bool held) {
    // Going from held to released marks the elements stale; releasing twice does nothing more.
    if (treeDumpHeld_ && !held) elementsStale_ = true;
    treeDumpHeld_ = held;
}

void UiHost::writeTreeIfChanged() {
    if (!treeDump_ || treeDumpHeld_) return;
    std::string json = treeJson();
    // Compared as whole text, so a change of focus or scale alone also causes a write.
    if (json == lastTreeJson_) return;
    lastTreeJson_ = json;
    treeDump_->write(std::move(json));
}

std::optional<std::string> UiHost::treeDumpError() const {
    return treeDump_ ? treeDump_->error() : std::nullopt;
}

}  // namespace qv::view
