#pragma once

// The picture a renderer's target shows, kept as a texture and drawn over whatever is drawn
// after it: a window changing screens keeps the one it leaves on view, whole and then fading,
// while the next one gets ready beneath it. A frame is then the old picture, the new one, or
// the two blended at the held picture's opacity, never anything in between.

#include <cstdint>
#include <memory>

#include "platform/canvas/Bitmap.h"
#include "platform/scene/SceneRenderer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace qv {

class Scene;

class HeldPicture {
public:
    // Both are borrowed and must outlive this object.
    HeldPicture(SDL_Renderer* renderer, SceneRenderer& scenes);
    ~HeldPicture();
    HeldPicture(const HeldPicture&) = delete;
    HeldPicture& operator=(const HeldPicture&) = delete;

    // Holds what the target shows, from now on at full opacity: the picture kept ready when
    // there is one, else the scene (and the overlay over it) drawn as they stand with the
    // picture held now over them at its opacity. False when no texture can be made: nothing
    // is held then.
    bool hold(const Scene& scene, double pixelScale, const Scene* overlay = nullptr);
    // A picture of what the target shows, kept ready for the next hold: it spares the frame
    // that takes it (a click's, which changes screens) drawing a whole window and waiting for
    // it. The target's owner forgets it as soon as the target shows anything else.
    // makeReady draws the scenes, as the target shows them, into it (in a frame that presents
    // nothing); drawThroughReady draws them into it and copies it onto the target, a frame
    // whose picture is then ready as it is shown.
    void makeReady(const Scene& scene, double pixelScale, const Scene* overlay = nullptr);
    RenderStats drawThroughReady(const Scene& scene, double pixelScale, const Scene* overlay = nullptr);
    bool hasReady() const { return ready_.texture != nullptr; }
    void forgetReady();
    // Holds a picture made elsewhere (opaque, the size of the target in pixels) at full
    // opacity: a window's first frame, before its scene has drawn. False when it is not that
    // size or no texture can be made: nothing is held then.
    bool hold(const Bitmap& picture);
    bool holds() const { return held_.texture != nullptr; }
    // A GPU may put off the drawing of the picture held until it is first shown or read: done
    // now (once after each hold), in a frame that has time for it, it does not fall on the
    // fade's first frame. The picture kept ready is finished likewise, in a frame after the
    // one that made it.
    void finishDrawing();
    // 1: the held picture alone shows; 0: it is not seen.
    void setOpacity(double opacity);
    double opacity() const { return opacity_; }
    void release();
    // Draws the held picture over the target at its opacity.
    void drawOver();

private:
    struct Picture {
        SDL_Texture* texture = nullptr;
        bool drawingFinished = true;
    };
    // The scenes, and over them the picture held, drawn into a texture the target's size (the
    // one of the picture kept ready when it is that size, which is then no longer kept).
    Picture draw(const Scene& scene, double pixelScale, const Scene* overlay, RenderStats* stats = nullptr);
    void finishDrawing(Picture& picture);
    // Copies the texture over the target at its own pixel size, at this opacity.
    void copyOver(SDL_Texture* texture, std::uint8_t alpha);
    void take(Picture picture);
    // Keeps a texture drawn into and no longer wanted for the next picture drawn: making a
    // window's texture costs a software GL about 10 ms, which would fall on the first frame of
    // every pause.
    void keepForReuse(SDL_Texture* texture);

    SDL_Renderer* renderer_;
    SceneRenderer& scenes_;
    bool software_ = false;  // SDL's software renderer
    Picture held_;
    Picture ready_;
    SDL_Texture* spare_ = nullptr;  // see keepForReuse
    double opacity_ = 1;
};

}  // namespace qv
