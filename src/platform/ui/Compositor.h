#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/ShadowMaskCache.h"
#include "platform/ui/View.h"

namespace qv::view {

// One picture the renderer composites, back to front, over `rect` (window points) at
// `opacity`. `version` changes whenever the pixels do, so a presenter uploads a texture only
// then.
struct Layer {
    std::string name;
    Bitmap bitmap;  // premultiplied ARGB, `rect` at the window's scale
    Rect rect;
    double opacity = 1;
    std::uint64_t version = 0;
};

// How long a composition may go on painting. A picture not painted by then is left out of
// its layers (the composition is incomplete) and painted by a later composition.
struct PaintBudget {
    double until = kInfinity;  // on the steady clock (steadySeconds)
    bool atLeastOne = false;   // one picture is painted whatever the time, so that work goes on
};

// Paints a laid-out view tree as retained pictures: the tree's own drawing in window-sized
// pictures, and every isolated view (a button, an animation) in a picture of its own size,
// which the renderer places, scales and fades (inside a part faded as a whole, it is drawn
// into that part's picture). A picture is painted again only when what decides its pixels
// changes (its digest); everything else is kept from the last time. The composite is the
// tree drawn whole, an isolated view's move and scale done to its picture.
class Compositor {
public:
    // The window's pictures of `root`, back to front, named after the isolated view they show
    // (the tree's own pictures have no name). Versions are drawn from `nextVersion`, shared by
    // all compositors of a window so that a version names one picture.
    // Pictures never painted in their place come first, so that a tree painted over several
    // compositions is whole even when some of its pictures change on every one.
    std::vector<Layer> compose(View& root, Size window, double scale, std::uint64_t& nextVersion,
                               PaintBudget budget = {});
    // Whether the last composition painted every picture it needed.
    bool complete() const { return complete_; }
    // Pictures painted so far (for tests and benchmarks of what a change costs).
    std::uint64_t paints() const { return paints_; }
    // Bytes held by kept pictures and shadow masks.
    std::size_t bytesHeld() const;
    // The blurred shadow masks its pictures share: the glows of equal list rows are one.
    const ShadowMaskCache& shadowMasks() const { return shadowMasks_; }

private:
    struct Kept {
        std::uint64_t digest = 0;
        Bitmap bitmap;
        std::uint64_t version = 0;
        std::uint64_t lastUsed = 0;
        std::uint64_t painted = 0;  // the composition that kept it
    };
    struct Crop {
        Bitmap bitmap;
        std::uint64_t version = 0;
        std::uint64_t lastUsed = 0;
    };
    struct Plan;
    const Kept* find(const std::string& key, std::uint64_t digest);
    // A kept picture of `digest` in any place (a copy: keeping another may move it).
    std::optional<Kept> findTwin(std::uint64_t digest);
    const Kept& keep(const std::string& key, std::uint64_t digest, Bitmap bitmap, std::uint64_t version);
    void forgetUnused();

    std::unordered_map<std::string, std::vector<Kept>> kept_;
    std::unordered_map<std::string, Crop> crops_;
    ShadowMaskCache shadowMasks_;
    std::uint64_t pass_ = 0;
    std::uint64_t paints_ = 0;
    bool complete_ = true;
};

// A part of a picture (pixels), copied; empty when the part is.
Bitmap cropBitmap(const Bitmap& bitmap, int x, int y, int width, int height);

}  // namespace qv::view
