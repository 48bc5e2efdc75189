#include "platform/scene/internal/QuadBatcher.h"

#include "platform/scene/SceneRenderer.h"

namespace qv {

QuadBatcher::QuadBatcher(SDL_Renderer* renderer, const RendererBlending& blending, RenderStats& stats)
    : renderer_(renderer), blending_(blending), stats_(stats) {}

void QuadBatcher::beginFrame(int width, int height) {
    windowPixels_ = std::max(1.0, double(width) * double(height));
    wholeTarget_ = {0, 0, double(width), double(height)};
    clipArea_ = wholeTarget_;
    queued_ = 0;
}

void QuadBatcher::countWithin(const PixelRect& part) {
    clipArea_ = {double(part.x), double(part.y), double(part.x + part.w), double(part.y + part.h)};
}

void QuadBatcher::countWhole() { clipArea_ = wholeTarget_; }

void QuadBatcher::flush() {
    for (std::size_t i = 0; i < queued_; ++i) draw(batches_[i]);
    queued_ = 0;
}

void QuadBatcher::draw(Batch& batch) {
    if (batch.indices.empty()) return;
    if (batch.texture) {
        SDL_SetTextureBlendMode(batch.texture, batch.mode);
        SDL_ScaleMode current = SDL_ScaleModeLinear;
        if (SDL_GetTextureScaleMode(batch.texture, &current) == 0 && current != batch.scaleMode) {
            // The filter is the texture's own state, set at once: what is queued of it is
            // drawn first.
            SDL_RenderFlush(renderer_);
            SDL_SetTextureScaleMode(batch.texture, batch.scaleMode);
        }
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, batch.mode);
    }
    SDL_RenderGeometry(renderer_, batch.texture, batch.vertices.data(), static_cast<int>(batch.vertices.size()),
                       batch.indices.data(), static_cast<int>(batch.indices.size()));
    ++stats_.drawCalls;
}

namespace {

bool meet(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

PixelRect around(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

}  // namespace

bool QuadBatcher::meets(const Batch& batch, const PixelRect& bounds) {
    if (!meet(batch.bounds, bounds)) return false;
    if (batch.quadBounds.size() > kQuadsCompared) return true;
    return std::any_of(batch.quadBounds.begin(), batch.quadBounds.end(),
                       [&](const PixelRect& q) { return meet(q, bounds); });
}

QuadBatcher::Batch& QuadBatcher::batchFor(SDL_Texture* texture, SDL_BlendMode mode, SDL_ScaleMode scaleMode,
                                          const PixelRect& bounds) {
    for (std::size_t n = queued_; n > 0 && queued_ - n < kLookBack; --n) {
        Batch& batch = batches_[n - 1];
        if (batch.texture == texture && batch.mode == mode && batch.scaleMode == scaleMode) {
            batch.bounds = around(batch.bounds, bounds);
            if (batch.quadBounds.size() <= kQuadsCompared) batch.quadBounds.push_back(bounds);
            return batch;
        }
        if (meets(batch, bounds)) break;
    }
    if (queued_ == batches_.size()) batches_.emplace_back();
    Batch& batch = batches_[queued_++];
    batch.texture = texture;
    batch.mode = mode;
    batch.scaleMode = scaleMode;
    batch.bounds = bounds;
    batch.quadBounds.assign(1, bounds);
    batch.vertices.clear();
    batch.indices.clear();
    return batch;
}

bool QuadBatcher::drawable(const PixelQuad& at, double a) {
    if (!(a > 0)) return false;
    // A corner at infinity (a node scaled by infinity or NaN) leaves nothing to draw.
    return std::all_of(at.begin(), at.end(), [](const SDL_FPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

void QuadBatcher::quad(const PixelQuad& whole, const TexturePart& wholePicture, SDL_BlendMode mode, double r,
                       double g, double b, double a, bool counted) {
    if (!drawable(whole, a)) return;
    // Unfiltered where filtering changes nothing: a software GL copies such a picture far
    // faster.
    const SDL_ScaleMode scaleMode = wholePicture.texture && !blending_.software &&
                                            drawnPixelForTexel(pointsOf(whole), wholePicture.texelsWide, wholePicture.texelsHigh)
                                        ? SDL_ScaleModeNearest
                                        : SDL_ScaleModeLinear;
    const double k = blending_.premultiplied ? a : 1;
    SDL_Color c{colorByte(r * k), colorByte(g * k), colorByte(b * k), colorByte(a)};
    // Premultiplied, a quad added goes out as a normal one without alpha: source plus the
    // target times one minus nothing is the same sum, and it joins the normal quads' batch.
    if (blending_.premultiplied && mode == blending_.additiveMode && mode != blending_.normalMode) {
        mode = blending_.normalMode;
        c.a = 0;
    }
    if (blending_.software && wholePicture.texture && software_renderer::needsRotatedCopy(whole)) {
        flush();
        // The software renderer draws whole textures only.
        if (software_renderer::copyRotated(renderer_, whole, wholePicture.texture, mode, c, wholePicture.u1, wholePicture.v1)) {
            ++stats_.drawCalls;
            if (counted) countQuad(whole);
        }
        return;
    }
    if (counted) countQuad(whole);
    // Blended, only the part of the quad over the picture's ink changes a pixel: a software GL
    // fills every pixel of a quad, and a sprite's clear margins were most of a frame's fill.
    const InkBox& ink = wholePicture.ink;
    const bool trimmed = wholePicture.texture && mode != SDL_BLENDMODE_NONE && !ink.whole();
    if (trimmed && ink.empty()) return;
    const PixelQuad at = trimmed ? partOf(whole, ink.x0, ink.y0, ink.x1, ink.y1) : whole;
    TexturePart picture = wholePicture;
    if (trimmed) {
        const float du = wholePicture.u1 - wholePicture.u0, dv = wholePicture.v1 - wholePicture.v0;
        picture.u0 = wholePicture.u0 + du * ink.x0, picture.u1 = wholePicture.u0 + du * ink.x1;
        picture.v0 = wholePicture.v0 + dv * ink.y0, picture.v1 = wholePicture.v0 + dv * ink.y1;
    }
    SDL_Texture* const texture = picture.texture;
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
    // A pixel more on every side than the quad's box, whatever a rasterizer's rule for the
    // pixels its edges cross.
    PixelRect bounds = touchedPixels(pointsOf(at));
    bounds = {bounds.x - 1, bounds.y - 1, bounds.w + 2, bounds.h + 2};
    Batch& batch = batchFor(texture, mode, scaleMode, bounds);
    for (int j = 0; j < down; ++j) {
        for (int i = 0; i < across; ++i) {
            const float u0 = float(i) / float(across), u1 = float(i + 1) / float(across);
            const float v0 = float(j) / float(down), v1 = float(j + 1) / float(down);
            const int base = static_cast<int>(batch.vertices.size());
            batch.vertices.push_back(SDL_Vertex{point(u0, v0), c, texel(u0, v0)});
            batch.vertices.push_back(SDL_Vertex{point(u1, v0), c, texel(u1, v0)});
            batch.vertices.push_back(SDL_Vertex{point(u1, v1), c, texel(u1, v1)});
            batch.vertices.push_back(SDL_Vertex{point(u0, v1), c, texel(u0, v1)});
            for (int k : {0, 1, 2, 0, 2, 3}) batch.indices.push_back(base + k);
        }
    }
}

void QuadBatcher::count(const PixelQuad& at, double a) {
    if (drawable(at, a)) countQuad(at);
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
