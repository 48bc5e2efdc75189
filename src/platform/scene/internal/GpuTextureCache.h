#pragma once

// The GPU copies of the scene's textures (and their silhouettes), uploaded when first drawn and
// freed once their texture is gone or a large one has not been drawn for a while; and the
// spares, textures of pictures that are gone kept for a picture of the same size to be written
// into. Must be destroyed before its SDL renderer.

#include <SDL.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/canvas/Canvas.h"
#include "platform/scene/DrawList.h"
#include "platform/scene/internal/TextureAtlas.h"
#include "platform/scene/internal/TexturePart.h"

namespace qv {

class BackgroundWorker;
struct RenderStats;

class GpuTextureCache {
public:
    // The renderer is borrowed; uploads are counted in `stats`. Pictures are resampled on the
    // worker when there is one (see mainTextureAtSize), else at once.
    GpuTextureCache(SDL_Renderer* renderer, bool premultiplied, RenderStats& stats, BackgroundWorker* worker = nullptr);
    ~GpuTextureCache();
    GpuTextureCache(const GpuTextureCache&) = delete;
    GpuTextureCache& operator=(const GpuTextureCache&) = delete;

    void nextFrame() { ++frame_; }
    std::uint64_t frame() const { return frame_; }

    // The texture's GPU copy (uploaded when first asked).
    SDL_Texture* mainTexture(const TextureRef& ref);
    // Where the texture is drawn from: a small picture on a page of the atlas (when blending is
    // premultiplied and there is room), any other its own GPU copy.
    TexturePart mainPart(const TextureRef& ref);
    // Where a quad of plain colour is drawn from: a white texel on the atlas, so that it goes
    // out with the pictures drawn before and after it; no texture without one.
    TexturePart plainPart();
    // Where the texture's silhouette is drawn from, made when first asked: on the atlas as
    // mainPart's pictures are, or a GPU texture of its own.
    TexturePart silhouettePart(const TextureRef& ref);
    // Whether the texture is a large picture without a see-through pixel (uploads it).
    bool drawsOpaque(const TextureRef& ref);
    // For such a picture drawn upright and smaller than its size (a room picture made for a
    // finer display): a copy resampled, filtered, to `width` x `height`, which drawn texel for
    // pixel gives the same pixels at a fraction of a software GL's cost. Resampled once the
    // picture has been asked at that size for a few frames running (not in its first frames,
    // nor each frame of a window being resized), uploaded once ready, one a frame; nullptr
    // until then. The copy is resampled from the picture's pixels, not drawn into a texture: a
    // software GL waits for all that is drawn before it of the frame each time it draws from a
    // texture that was drawn into.
    SDL_Texture* mainTextureAtSize(const TextureRef& ref, int width, int height);

    // A texture of `b` (premultiplied ARGB), in a spare of its size when there is one.
    SDL_Texture* uploadBitmap(const Bitmap& b);
    // `b` on the atlas (see mainPart); none when it is not placed there. The slot is the
    // caller's until handed back with freeSlot.
    std::optional<TextureAtlas::Slot> placeInAtlas(const Bitmap& b);
    TexturePart partOf(const TextureAtlas::Slot& slot) const { return atlas_.part(slot); }
    // Whether pictures go on the atlas at all (premultiplied blending only).
    bool hasAtlas() const { return premultiplied_; }
    void freeSlot(const TextureAtlas::Slot& slot) { atlas_.free(slot); }
    // Keeps a texture no longer wanted as a spare (within the spares' bounds).
    void retire(SDL_Texture* texture);
    // See SceneRenderer::keepSpare.
    bool keepSpare(int width, int height);

    // Keeps the GPU copies of textures that are gone as spares. Done before a frame's
    // textures are made, a picture that took the place of one of its size (an interface
    // layer's successor) is written into its predecessor's texture in that same frame.
    void collectGone();
    // Frees the GPU copies of large textures idle too long (after a frame that began with
    // collectGone).
    void collectCopies();
    // Frees the spares kept too long.
    void collectSpares();
    // Frees every texture now.
    void release();

    std::size_t count() const { return textures_.size(); }

private:
    // A picture being resampled, on the worker or at once: done once its pixels are there.
    struct Resampling {
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels;
        std::atomic<bool> done = false;
    };
    struct GpuTexture {
        std::weak_ptr<const Texture> source;
        SDL_Texture* main = nullptr;
        SDL_Texture* silhouette = nullptr;
        bool opaque = false;  // a large picture without a see-through pixel
        std::optional<TextureAtlas::Slot> slot;  // its place on the atlas, see mainPart
        bool atlasTried = false;
        std::optional<TextureAtlas::Slot> silhouetteSlot;  // see silhouettePart
        std::optional<InkBox> ink;  // see inkOf
        SDL_Texture* resampled = nullptr;  // see mainTextureAtSize
        int resampledWidth = 0, resampledHeight = 0;
        std::shared_ptr<Resampling> resampling;
        int askedWidth = 0, askedHeight = 0;  // the size mainTextureAtSize was last asked
        std::uint64_t askedSince = 0;         // the first of the frames it was asked running
        std::uint64_t askedLast = 0;
        std::uint64_t lastDrawn = 0;
        std::size_t bytes = 0;  // of the GPU copies
    };
    // GPU textures of pictures that are gone, kept for a frame or two: a picture replaced by
    // one of the same size every frame (an interface layer, a backdrop) is uploaded into its
    // predecessor's texture. Making a texture is what costs most on a software GL (it
    // allocates and clears the storage); writing into one costs a copy.
    struct Spare {
        SDL_Texture* texture;
        int width, height;
        std::uint64_t frame;
        std::size_t bytes() const;
        bool large() const;
    };
    // Scratch of collectCopies(): the large idle copies.
    struct IdleCopy {
        std::uint64_t lastDrawn;
        std::size_t bytes;
        const Texture* key;
    };

    GpuTexture* gpuTexture(const TextureRef& ref);
    // Where the picture's ink lies, found when first asked: its picture and its silhouette
    // are drawn only there. Blending premultiplied only (a straight clear texel keeps a
    // colour), and not looked for in pictures as large as a room's.
    InkBox inkOf(GpuTexture& g, const Bitmap& b);
    // w x h premultiplied pixels on the atlas when they may go there (see mainPart).
    std::optional<TextureAtlas::Slot> placeInAtlas(const std::uint8_t* pixels, int w, int h, int stride);
    // Lets go of a texture's GPU copies (the upload ones kept as spares).
    void dropCopies(GpuTexture& g);
    // A texture of width x height holding `pixels`, in a spare of its size when there is one,
    // else in one left behind (see takeLeftBehind).
    SDL_Texture* upload(int width, int height, const void* pixels, int pitch);
    // The GPU copy of width x height of a large opaque picture not drawn in this frame (the
    // room just left), taken from it: its picture is uploaded again if it is shown again.
    SDL_Texture* takeLeftBehind(int width, int height);
    // A fresh texture for uploads, counted as made.
    SDL_Texture* createTexture(int width, int height);
    // A fresh texture holding width x height pixels, never a spare (straight colour, or a
    // silhouette).
    SDL_Texture* uploadOwn(int width, int height, const std::vector<std::uint32_t>& pixels);
    // `pixels` on the atlas, counting a page made for them.
    std::optional<TextureAtlas::Slot> placeOnPage(const std::uint8_t* pixels, int w, int h, int stride);
    bool keptSpareSize(const Spare& spare) const { return spare.width == keptWidth_ && spare.height == keptHeight_; }
    void destroySpare(std::vector<Spare>::iterator it);

    SDL_Renderer* renderer_;
    bool premultiplied_;
    RenderStats& stats_;
    BackgroundWorker* worker_;
    std::uint64_t frame_ = 0;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    TextureAtlas atlas_;
    std::optional<TextureAtlas::Slot> white_;
    std::vector<Spare> spares_;
    int keptWidth_ = 0, keptHeight_ = 0;  // the size of the spare kept ready (the window's)
    std::vector<IdleCopy> idleLarge_;
    std::uint64_t lastResampled_ = 0;  // the frame that last uploaded a resampled picture
};

}  // namespace qv
