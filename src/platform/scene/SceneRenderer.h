#pragma once

// Draws a scene with an SDL renderer. It owns the GPU copies of the textures it has drawn
// (uploaded lazily, freed once their texture is gone or when the renderer goes) and the label
// textures (a bounded cache), so it must be destroyed before its SDL renderer.
//
// Draws with the same GPU texture and blend mode go out as one geometry call, those that no draw
// between them meets gathered (QuadBatcher.h).
// With OpenGL, a large opaque picture is drawn without blending, and whatever it covers whole
// (the backdrop under the room) is drawn only where it shows (Occlusion.h).

#include <cstddef>
#include <limits>
#include <memory>

struct SDL_Renderer;

namespace qv {

class BackgroundWorker;
class Scene;

struct RenderStats {
    int drawCalls = 0;       // geometry calls after batching
    int quads = 0;           // quads drawn
    int windowLayers = 0;    // quads among them covering half the window or more
    long long pixelsDrawn = 0;  // the pixels the quads cover (their bounding boxes)
    int textureUploads = 0;  // textures uploaded in this frame
    // GPU textures made afresh in this frame (an upload into none kept for reuse, an atlas
    // page, a window's texture kept ready): a software GL spends milliseconds on each.
    int texturesCreated = 0;
    int labelRenders = 0;    // label texts drawn in this frame
    // Pixels not drawn because an opaque picture drawn later in the frame covers them.
    long long pixelsHidden = 0;
    // prepare: its time ran out before every texture was made (the next prepare goes on).
    bool unprepared = false;
};

class SceneRenderer {
public:
    // The SDL renderer is borrowed: it must outlive this object. Pictures drawn smaller than
    // their size are resampled on the worker when given one.
    explicit SceneRenderer(SDL_Renderer* renderer, BackgroundWorker* worker = nullptr);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears the renderer's target to the scene's background and draws the scene at
    // pixelScale pixels per point, scene point (0, 0) at the bottom-left; then, when given,
    // the overlay scene on top of it in the same frame (the interface over a paused run).
    RenderStats render(const Scene& scene, double pixelScale, const Scene* overlay = nullptr);

    // Makes the GPU textures and labels that render would draw, drawing nothing: for frames
    // in which something else covers the window (a held picture), so that the scenes beneath
    // it are ready to be drawn when it goes. Once the steady clock (`steadySeconds()`) passes
    // `until` it makes no more, but for one at least.
    RenderStats prepare(const Scene& scene, double pixelScale, const Scene* overlay = nullptr,
                        double until = std::numeric_limits<double>::infinity());

    // Makes a texture of this size ready for the next picture of it, unless one is waiting:
    // making a window's texture costs a software GL about 10 ms, better spent in a frame with
    // time to spare than in the one that first shows a new screen's picture. Whether it made
    // one.
    bool keepSpare(int pixelWidth, int pixelHeight);

    // Whether textures are blended premultiplied (the renderer has custom blend modes).
    bool premultiplied() const;
    // Frees every GPU texture now (they are made again when next drawn).
    void releaseTextures();

    std::size_t textureCount() const;
    std::size_t labelCacheCount() const;
    // The pixel bytes of the label textures kept.
    std::size_t labelCacheBytes() const;
    // The label cache keeps the textures of at most this many bytes (and at least the labels
    // of the frame); the least recently drawn go first. A text that changes every frame (the
    // run's timer) makes a texture a frame: the one that goes is written over for the next.
    static constexpr std::size_t kLabelCacheBytes = std::size_t(2) << 20;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qv
