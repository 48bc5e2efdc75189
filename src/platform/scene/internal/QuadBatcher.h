#pragma once

// Sends quads to the SDL renderer, those with the same texture, blend mode and filter as one
// geometry call: past about 16 changes of texture in a frame, Mesa's software GL costs a frame
// 2.5 ms more (a bare SDL program drawing 74 sprites in 18 runs of two textures, against 16).
// A quad joins the latest batch of its kind unless a batch queued after that one may touch one
// of its pixels, so it moves ahead only of drawings it does not meet and the pixels are those
// of drawing every quad in turn. Counts what it draws in the frame's stats.

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/scene/Occlusion.h"
#include "platform/scene/internal/PixelQuad.h"
#include "platform/scene/internal/SoftwareRenderer.h"
#include "platform/scene/internal/TexturePart.h"

namespace qv {

struct RenderStats;

inline std::uint8_t colorByte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

class QuadBatcher {
public:
    // The renderer is borrowed.
    QuadBatcher(SDL_Renderer* renderer, const RendererBlending& blending, RenderStats& stats);

    // Starts a frame on a target of width x height pixels, nothing batched.
    void beginFrame(int width, int height);
    // Counts the pixels drawn within `part` of the target (clipped to it), or within all of it.
    void countWithin(const PixelRect& part);
    void countWhole();

    // Queues a quad of the picture (or of plain colour, without a texture) in colour (r, g, b)
    // at alpha a (straight), the picture spread over it; counted in the stats unless it is a
    // piece of a drawing counted whole (see count). Blended, only the part over the picture's
    // ink is drawn.
    void quad(const PixelQuad& at, const TexturePart& picture, SDL_BlendMode mode, double r, double g, double b,
              double a, bool counted = true);
    // Counts in the stats a drawing at alpha a queued in pieces, as the one quad `at`.
    void count(const PixelQuad& at, double a);
    // Draws what is queued.
    void flush();

private:
    struct Batch {
        SDL_Texture* texture = nullptr;
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;
        // The pixels its quads may touch: around them all, and each quad's own.
        PixelRect bounds;
        std::vector<PixelRect> quadBounds;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    // How many of the latest batches a quad may move ahead of: the HUD's few dozen drawings
    // are all within reach, and a frame of many small quads costs no more than a few compares
    // for each.
    static constexpr std::size_t kLookBack = 16;
    // Whether a quad meets a batch is told by its quads one by one up to this many (a HUD's
    // drawings of one page lie all over the window), and by their bounds beyond.
    static constexpr std::size_t kQuadsCompared = 64;

    Batch& batchFor(SDL_Texture* texture, SDL_BlendMode mode, SDL_ScaleMode scaleMode, const PixelRect& bounds);
    void draw(Batch& batch);
    static bool meets(const Batch& batch, const PixelRect& bounds);
    static bool drawable(const PixelQuad& at, double a);
    void countQuad(const PixelQuad& at);

    SDL_Renderer* renderer_;
    RendererBlending blending_;
    RenderStats& stats_;
    // The first `queued_` are queued, in the order they are drawn; the rest keep their
    // vectors' room for the next.
    std::vector<Batch> batches_;
    std::size_t queued_ = 0;
    // Of the target and of the part of it drawn now (x0, y0, x1, y1), for the stats.
    double windowPixels_ = 1;
    std::array<double, 4> wholeTarget_{}, clipArea_{};
};

}  // namespace qv
