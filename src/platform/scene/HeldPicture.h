#pragma once

// The picture a renderer's target shows, kept as a texture and drawn over whatever is drawn
// after it: a window changing screens keeps the one it leaves on view, whole and then fading,
// while the next one gets ready beneath it. A frame is then the old picture, the new one, or
// the two blended at the held picture's opacity, never anything in between.

#include <memory>

#include "platform/canvas/Bitmap.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace qv {

class Scene;
class SceneRenderer;

class HeldPicture {
public:
    // Both are borrowed and must outlive this object.
    HeldPicture(SDL_Renderer* renderer, SceneRenderer& scenes);
    ~HeldPicture();
    HeldPicture(const HeldPicture&) = delete;
    HeldPicture& operator=(const HeldPicture&) = delete;

    // Draws the scene (and the overlay over it) as they stand, and over them the picture held
    // now at its opacity, which is exactly what the target showed last; that picture is held
    // from now on, at full opacity. False when no texture can be made: nothing is held then.
    bool hold(const Scene& scene, double pixelScale, const Scene* overlay = nullptr);
    // Holds a picture made elsewhere (opaque, the size of the target in pixels) at full
    // opacity: a window's first frame, before its scene has drawn. False when it is not that
    // size or no texture can be made: nothing is held then.
    bool hold(const Bitmap& picture);
    bool holds() const { return texture_ != nullptr; }
    // A GPU may put off the drawing of the picture held until it is first shown or read: done
    // now (once after each hold), in a frame that has time for it, it does not fall on the
    // fade's first frame.
    void finishDrawing();
    // 1: the held picture alone shows; 0: it is not seen.
    void setOpacity(double opacity);
    double opacity() const { return opacity_; }
    void release();
    // Draws the held picture over the target at its opacity.
    void drawOver();

private:
    SDL_Renderer* renderer_;
    SceneRenderer& scenes_;
    SDL_Texture* texture_ = nullptr;
    double opacity_ = 1;
    bool drawingFinished_ = true;
};

}  // namespace qv
