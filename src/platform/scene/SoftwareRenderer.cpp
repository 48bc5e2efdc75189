#include "platform/scene/internal/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>

namespace qv {

RendererBlending blendingOf(SDL_Renderer* renderer) {
    RendererBlending b;
    // Premultiplied blending needs custom blend modes, which only some renderers have.
    const SDL_BlendMode normal = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    const SDL_BlendMode additive =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    SDL_RendererInfo info{};
    b.software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (!b.software) {
        if (SDL_Texture* probe = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1)) {
            b.premultiplied = SDL_SetTextureBlendMode(probe, normal) == 0 && SDL_SetTextureBlendMode(probe, additive) == 0;
            SDL_DestroyTexture(probe);
        }
    }
    if (b.premultiplied) {
        b.normalMode = normal;
        b.additiveMode = additive;
    }
    return b;
}

namespace software_renderer {

namespace {
constexpr float kMaxQuadSide = 256;
}  // namespace

// The software renderer takes a textured quad whose corners are axis-aligned for a plain copy,
// whatever its corners' order (a quarter-turned door comes out unturned), and samples other
// triangles nearest-neighbour (stair-stepped edges). Upright and mirrored ones it draws right.
bool needsRotatedCopy(const std::array<SDL_FPoint, 4>& at) { return !(at[0].y == at[1].y && at[0].x == at[3].x); }

bool copyRotated(SDL_Renderer* renderer, const std::array<SDL_FPoint, 4>& at, SDL_Texture* texture,
                 SDL_BlendMode mode, SDL_Color c, float uMax, float vMax) {
    // at: the picture's bottom-left, bottom-right, top-right, top-left, in window pixels.
    const double ax = at[1].x - at[0].x, ay = at[1].y - at[0].y;  // the picture's x axis
    const double bx = at[0].x - at[3].x, by = at[0].y - at[3].y;  // its y axis, downward
    const double w = std::hypot(ax, ay), h = std::hypot(bx, by);
    if (!(w > 0) || !(h > 0)) return false;
    const double degrees = std::atan2(ay, ax) * 180.0 / M_PI;  // clockwise on screen
    // Unmirrored, the y axis is the x axis turned a quarter clockwise.
    const bool mirrored = -ay * bx + ax * by < 0;
    const double cx = 0.5 * (at[0].x + at[2].x), cy = 0.5 * (at[0].y + at[2].y);
    const SDL_FRect dst{float(cx - w / 2), float(cy - h / 2), float(w), float(h)};
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const SDL_Rect src{0, 0, std::max(1, int(std::lround(uMax * tw))), std::max(1, int(std::lround(vMax * th)))};
    SDL_SetTextureBlendMode(texture, mode);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    if (degrees == 0 && !mirrored) {
        SDL_RenderCopyF(renderer, texture, &src, &dst);
    } else {
        SDL_RenderCopyExF(renderer, texture, &src, &dst, degrees, nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return true;
}

// The software renderer's triangle fill overflows its fixed-point sums on large triangles of
// large textures (a room picture over the whole view samples one half wrongly), so a large quad
// is drawn as a grid of small ones. Clamped before the conversion: a side of a node scaled by
// infinity (or NaN) has no integer count of pieces.
int piecesAlong(SDL_FPoint p, SDL_FPoint q) {
    const float n = std::ceil(std::hypot(q.x - p.x, q.y - p.y) / kMaxQuadSide);
    return n >= 1 ? static_cast<int>(std::min(n, 64.0f)) : 1;
}

}  // namespace software_renderer

}  // namespace qv
