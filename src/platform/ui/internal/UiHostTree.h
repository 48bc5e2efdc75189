#pragma once

// A view tree of UiHost with its lasting state (private to the UiHost*.cpp files).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UiHost.h"

namespace qv::view {

// A view tree with its lasting state and the layer it is drawn into.
struct UiHost::Tree {
    std::string name;
    Body body;
    std::optional<AnyView> root;
    StateStore state;
    bool needsBuild = true;
    bool needsLayout = true;
    bool needsDraw = true;
    double nextFrame = kInfinity;
    AnimatedValue fade{1};
    std::string layerName;
    Compositor compositor;
    std::vector<Layer> layers;  // at full opacity
    double opacity = 1;
    // Painted over several updates before its fade in starts (and the leaving screen's fade
    // out with it).
    bool preparing = false;
    int updatesPreparing = 0;
    // A screen being prepared is first laid out roughly, to find the texts it has not laid
    // out yet; they are laid out a few at a time before its layout.
    bool textsLookedFor = false;
    std::vector<TextCache::Request> textsToLayOut;
    // Laid out for real since it was built (not only roughly, to find its texts).
    bool laidOut = false;
    unsigned pass = 0;  // of its last layout
    std::uint64_t epoch = 0;  // of its last layout's measures (LayoutContext::epoch)
};

}  // namespace qv::view
