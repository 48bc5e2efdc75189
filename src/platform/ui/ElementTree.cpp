#include "platform/ui/ElementTree.h"

#include <nlohmann/json.hpp>

namespace qv::view {

namespace {

// What an identified wrapper (a padded button, a framed stack) reports: the first role,
// value and selection found in its subtree, and all the text shown in it.
struct Summary {
    Role role = Role::none;
    std::optional<std::string> value;
    std::optional<bool> selected;
    std::string text;
};

void summarise(View& v, Summary& s) {
    if (v.hidden || !(v.opacity > 0)) return;
    if (s.role == Role::none && v.role() != Role::none && v.role() != Role::text) {
        s.role = v.role();
        if (!s.value) s.value = v.value();
        if (!s.selected) s.selected = v.selected();
    }
    const std::string own = v.ownText();
    if (!own.empty()) s.text += (s.text.empty() ? "" : " ") + own;
    v.forEachChild([&](View& child) { summarise(child, s); });
}

// The label of what an identified wrapper wraps: a button framed or padded after it was
// labelled keeps its label. Only a chain of single children is followed, so a group of
// several labelled controls takes none of their labels.
std::string wrappedLabel(View& v) {
    View* only = nullptr;
    int children = 0;
    v.forEachChild([&](View& child) {
        ++children;
        only = &child;
    });
    if (children != 1 || only->hidden || only->accessibility.hidden) return {};
    if (!only->accessibility.label.empty()) return only->accessibility.label;
    if (!only->accessibility.identifier.empty()) return {};  // an element of its own
    return wrappedLabel(*only);
}

void collect(View& v, Rect visible, std::vector<Element>& out) {
    if (v.hidden || !(v.opacity > 0) || v.accessibility.hidden) return;
    const AccessibilityInfo& a = v.accessibility;
    if (!a.identifier.empty() && overlaps(v.frame(), visible)) {
        Summary s;
        summarise(v, s);
        Element e;
        e.identifier = a.identifier;
        e.role = a.role.value_or(v.role() != Role::none ? v.role() : s.role == Role::none ? (s.text.empty() ? Role::group : Role::text) : s.role);
        e.text = s.text;
        e.label = !a.label.empty() ? a.label : wrappedLabel(v);
        if (e.label.empty()) e.label = s.text;
        e.rect = v.frame();
        e.enabled = v.enabled();
        e.selected = a.selected.value_or(v.selected() || s.selected.value_or(false));
        e.value = a.value ? *a.value : !v.value().empty() ? v.value() : s.value.value_or("");
        out.push_back(std::move(e));
    }
    const std::optional<Rect> clip = v.childClip();
    const Rect inner = clip ? intersection(visible, *clip) : visible;
    v.forEachChild([&](View& child) { collect(child, inner, out); });
}

}  // namespace

std::vector<Element> collectElements(View& root, Rect window) {
    std::vector<Element> out;
    collect(root, window, out);
    return out;
}

nlohmann::json elementTreeJson(const std::string& screen, Size windowPoints, double scale, bool windowFocused,
                               const std::vector<Element>& elements) {
    nlohmann::json list = nlohmann::json::array();
    const auto px = [scale](double v) { return std::lround(v * scale); };
    for (const Element& e : elements) {
        list.push_back({{"id", e.identifier},
                        {"label", e.label},
                        {"role", roleName(e.role)},
                        {"x", px(e.rect.x)},
                        {"y", px(e.rect.y)},
                        {"w", px(e.rect.width)},
                        {"h", px(e.rect.height)},
                        {"enabled", e.enabled},
                        {"selected", e.selected},
                        {"value", e.value},
                        {"text", e.text}});
    }
    return {{"screen", screen},
            {"window", {{"w", px(windowPoints.width)}, {"h", px(windowPoints.height)}, {"focused", windowFocused}}},
            {"elements", std::move(list)}};
}

}  // namespace qv::view
