#pragma once

#include <SDL.h>

namespace qv {

// The part of a picture, in fractions of its width and height from its top-left, outside
// which every texel is clear: drawing only that part of its quad leaves the same pixels, as a
// clear texel (premultiplied) adds nothing and hides nothing. A clear texel is kept around
// the ink, so a filter sampling at the part's edge reads what the whole picture's does.
struct InkBox {
    float x0 = 0, y0 = 0, x1 = 1, y1 = 1;

    bool whole() const { return x0 <= 0 && y0 <= 0 && x1 >= 1 && y1 >= 1; }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// A picture in a GPU texture: the whole texture, or its place on a shared page. Texture
// coordinates of the picture's top-left and bottom-right, how many texels it spans, and where
// its ink lies.
struct TexturePart {
    SDL_Texture* texture = nullptr;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    double texelsWide = 0, texelsHigh = 0;
    InkBox ink;

    // All of a texture of w x h texels.
    static TexturePart whole(SDL_Texture* texture, double w, double h) { return {texture, 0, 0, 1, 1, w, h, {}}; }
};

}  // namespace qv
