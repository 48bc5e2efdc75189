#pragma once

// Sends quads to the SDL renderer: consecutive quads with the same texture, blend mode and
// filter go out as one geometry call. Counts what it draws in the frame's stats.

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
    // at alpha a (straight), the picture spread over it.
    void quad(const PixelQuad& at, const TexturePart& picture, SDL_BlendMode mode, double r, double g, double b,
              double a);
    // Draws what is queued.
    void flush();

private:
    void countQuad(const PixelQuad& at);

    SDL_Renderer* renderer_;
    RendererBlending blending_;
    RenderStats& stats_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SDL_Texture* batchTexture_ = nullptr;
    SDL_BlendMode batchMode_ = SDL_BLENDMODE_NONE;
    SDL_ScaleMode batchScaleMode_ = SDL_ScaleModeLinear;
    // Of the target and of the part of it drawn now (x0, y0, x1, y1), for the stats.
    double windowPixels_ = 1;
    std::array<double, 4> wholeTarget_{}, clipArea_{};
};

}  // namespace qv
