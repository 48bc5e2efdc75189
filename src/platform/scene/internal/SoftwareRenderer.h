#pragma once

// What SDL's software renderer does differently, in one place: it has no custom blend modes
// (so no premultiplied blending), it copies an axis-aligned quad without turning it and samples
// other triangles unfiltered, and its triangle fill overflows on large triangles.

#include <SDL.h>

#include <array>

namespace qv {

// How a renderer blends the scene's pictures.
struct RendererBlending {
    bool software = false;
    // Textures are blended premultiplied (the renderer has custom blend modes).
    bool premultiplied = false;
    SDL_BlendMode normalMode = SDL_BLENDMODE_BLEND;
    SDL_BlendMode additiveMode = SDL_BLENDMODE_ADD;
};

RendererBlending blendingOf(SDL_Renderer* renderer);

namespace software_renderer {

// Whether a textured quad (bottom-left, bottom-right, top-right, top-left, in pixels) must go to
// the software renderer as a rotated copy: any but an upright or mirrored one.
bool needsRotatedCopy(const std::array<SDL_FPoint, 4>& at);

// Draws the picture as a rotated copy: it turns the picture about its centre and filters it as
// the texture's scale mode says. Returns whether anything was drawn.
bool copyRotated(SDL_Renderer* renderer, const std::array<SDL_FPoint, 4>& at, SDL_Texture* texture,
                 SDL_BlendMode mode, SDL_Color c, float uMax, float vMax);

// How many pieces the side from p to q is cut into, so that no triangle is large enough to
// overflow the software fill.
int piecesAlong(SDL_FPoint p, SDL_FPoint q);

}  // namespace software_renderer

}  // namespace qv
