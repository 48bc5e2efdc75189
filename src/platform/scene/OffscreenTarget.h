#pragma once

// Draws scenes into memory with SDL's software renderer: frames as bitmaps with no window
// and no display (the dummy video driver, or none at all).

#include <memory>
#include <optional>

#include "platform/canvas/Bitmap.h"
#include "platform/scene/HeldPicture.h"
#include "platform/scene/SceneRenderer.h"

namespace qv {

class Scene;

class OffscreenTarget {
public:
    // None when the size is not positive or the surface or renderer cannot be made.
    static std::optional<OffscreenTarget> create(int pixelWidth, int pixelHeight);

    OffscreenTarget(OffscreenTarget&&) noexcept;
    OffscreenTarget& operator=(OffscreenTarget&&) noexcept;
    ~OffscreenTarget();

    int pixelWidth() const;
    int pixelHeight() const;

    // Draws the scene at pixelScale pixels per point, then the overlay scene over it when
    // given, then the held picture, and returns the frame.
    Bitmap render(const Scene& scene, double pixelScale, const Scene* overlay = nullptr);
    // What the last render did.
    RenderStats lastStats() const;
    SceneRenderer& renderer();
    HeldPicture& heldPicture();

    struct Impl;

private:
    explicit OffscreenTarget(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace qv
