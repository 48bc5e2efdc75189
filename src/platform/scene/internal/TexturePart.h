#pragma once

#include <SDL.h>

namespace qv {

// A picture in a GPU texture: the whole texture, or its place on a shared page. Texture
// coordinates of the picture's top-left and bottom-right, and how many texels it spans.
struct TexturePart {
    SDL_Texture* texture = nullptr;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    double texelsWide = 0, texelsHigh = 0;

    // All of a texture of w x h texels.
    static TexturePart whole(SDL_Texture* texture, double w, double h) { return {texture, 0, 0, 1, 1, w, h}; }
};

}  // namespace qv
