#include "platform/scene/internal/QuadBatcher.h"

#include "platform/scene/SceneRenderer.h"

namespace qv {

QuadBatcher::QuadBatcher(SDL_Renderer* renderer, const RendererBlending& blending, RenderStats& stats)
    : renderer_(renderer), blending_(blending), stats_(stats) {}

void QuadBatcher::beginFrame(int width, int height) {
    windowPixels_ = std::max(1.0, double(width) * double(height));
    wholeTarget_ = {0, 0, double(width), double(height)};
    clipArea_ = wholeTarget_;
    batchTexture_ = nullptr;
    batchMode_ = SDL_BLENDMODE_NONE;
}

void QuadBatcher::countWithin(const PixelRect& part) {
    clipArea_ = {double(part.x), double(part.y), double(part.x + part.w), double(part.y + part.h)};
}

void QuadBatcher::countWhole() { clipArea_ = wholeTarget_; }

void QuadBatcher::flush() {
    if (!indices_.empty()) {
        if (batchTexture_) {
            SDL_SetTextureBlendMode(batchTexture_, batchMode_);
            SDL_ScaleMode current = SDL_ScaleModeLinear;
            if (SDL_GetTextureScaleMode(batchTexture_, &current) == 0 && current != batchScaleMode_) {
                // The filter is the texture's own state, set at once: what is queued of it
                // is drawn first.
                SDL_RenderFlush(renderer_);
                SDL_SetTextureScaleMode(batchTexture_, batchScaleMode_);
            }
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, batchMode_);
        }
        SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
        ++stats_.drawCalls;
    }
    vertices_.clear();
    indices_.clear();
}

void QuadBatcher::quad(const PixelQuad& at, const TexturePart& picture, SDL_BlendMode mode, double r, double g,
                       double b, double a) {
    SDL_Texture* const texture = picture.texture;
    if (!(a > 0)) return;
    // A corner at infinity (a node scaled by infinity or NaN) leaves nothing to draw.
    for (const SDL_FPoint& p : at) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    }
    // Unfiltered where filtering changes nothing: a software GL copies such a picture far
    // faster.
    const SDL_ScaleMode scaleMode = texture && !blending_.software &&
                                            drawnPixelForTexel(pointsOf(at), picture.texelsWide, picture.texelsHigh)
                                        ? SDL_ScaleModeNearest
                                        : SDL_ScaleModeLinear;
    if (texture != batchTexture_ || mode != batchMode_ || scaleMode != batchScaleMode_) {
        flush();
        batchTexture_ = texture;
        batchMode_ = mode;
        batchScaleMode_ = scaleMode;
    }
    const double k = blending_.premultiplied ? a : 1;
    const SDL_Color c{colorByte(r * k), colorByte(g * k), colorByte(b * k), colorByte(a)};
    if (blending_.software && texture && software_renderer::needsRotatedCopy(at)) {
        flush();
        // The software renderer draws whole textures only.
        if (software_renderer::copyRotated(renderer_, at, texture, mode, c, picture.u1, picture.v1)) {
            ++stats_.drawCalls;
            countQuad(at);
        }
        return;
    }
    // Only the software renderer needs a large quad in pieces; a GL rasterizer fills each
    // piece's edges as partial tiles, which costs a software GL more than the whole quad.
    const int across = blending_.software ? software_renderer::piecesAlong(at[0], at[1]) : 1;
    const int down = blending_.software ? software_renderer::piecesAlong(at[0], at[3]) : 1;
    const auto point = [&](float u, float v) {
        // at: bottom-left, bottom-right, top-right, top-left; u across, v from bottom up.
        const float x = at[0].x + (at[1].x - at[0].x) * u + (at[3].x - at[0].x) * v;
        const float y = at[0].y + (at[1].y - at[0].y) * u + (at[3].y - at[0].y) * v;
        return SDL_FPoint{x, y};
    };
    // The picture's texture coordinates at (u, v) across the quad, v from the bottom up.
    const auto texel = [&](float u, float v) {
        return SDL_FPoint{picture.u0 + (picture.u1 - picture.u0) * u, picture.v0 + (picture.v1 - picture.v0) * (1 - v)};
    };
    for (int j = 0; j < down; ++j) {
        for (int i = 0; i < across; ++i) {
            const float u0 = float(i) / float(across), u1 = float(i + 1) / float(across);
            const float v0 = float(j) / float(down), v1 = float(j + 1) / float(down);
            const int base = static_cast<int>(vertices_.size());
            vertices_.push_back(SDL_Vertex{point(u0, v0), c, texel(u0, v0)});
            vertices_.push_back(SDL_Vertex{point(u1, v0), c, texel(u1, v0)});
            vertices_.push_back(SDL_Vertex{point(u1, v1), c, texel(u1, v1)});
            vertices_.push_back(SDL_Vertex{point(u0, v1), c, texel(u0, v1)});
            for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
        }
    }
    countQuad(at);
}

void QuadBatcher::countQuad(const PixelQuad& at) {
    ++stats_.quads;
    double x0 = at[0].x, x1 = at[0].x, y0 = at[0].y, y1 = at[0].y;
    for (const SDL_FPoint& p : at) {
        x0 = std::min(x0, double(p.x)), x1 = std::max(x1, double(p.x));
        y0 = std::min(y0, double(p.y)), y1 = std::max(y1, double(p.y));
    }
    // What it covers of the target (and of the part of it drawn, when clipped).
    x0 = std::max(x0, clipArea_[0]), y0 = std::max(y0, clipArea_[1]);
    x1 = std::min(x1, clipArea_[2]), y1 = std::min(y1, clipArea_[3]);
    const double area = x1 > x0 && y1 > y0 ? (x1 - x0) * (y1 - y0) : 0;
    stats_.pixelsDrawn += static_cast<long long>(area);
    if (area * 2 >= windowPixels_) ++stats_.windowLayers;
}

}  // namespace qv
