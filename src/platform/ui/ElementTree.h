#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/View.h"

namespace qv::view {

// One element of the tree, as scripts and tests see it. Rectangles are in window points.
struct Element {
    std::string identifier;
    std::string label;
    Role role = Role::none;
    Rect rect;
    bool enabled = true;
    bool selected = false;
    std::string value;
    std::string text;
    Point center() const { return {rect.midX(), rect.midY()}; }
};

// Collects the elements of a laid-out tree: views with an identifier that are not hidden
// and can be seen on screen (inside the window and every clip above them), in tree order.
// A view inside a modal below the topmost one is still reported (it is on screen).
std::vector<Element> collectElements(View& root, Rect window);

// The tree in the form scripts read: rectangles in window pixels from the top-left corner, and
// whether the window has the keyboard focus (a script that gives the window focus waits for
// it before it clicks: a click that arrives as the window takes focus only focuses it).
nlohmann::json elementTreeJson(const std::string& screen, Size windowPoints, double scale, bool windowFocused,
                               const std::vector<Element>& elements);

}  // namespace qv::view
