#include "platform/scene/SceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "platform/dispatch/Clock.h"
#include "platform/scene/DrawList.h"
#include "platform/scene/Occlusion.h"
#include "platform/scene/Scene.h"
#include "platform/scene/internal/GpuTextureCache.h"
#include "platform/scene/internal/LabelTextureCache.h"
#include "platform/scene/internal/OcclusionStep.h"
#include "platform/scene/internal/QuadBatcher.h"
#include "platform/scene/internal/SoftwareRenderer.h"

namespace qv {

namespace {

constexpr double kNoTimeLimit = std::numeric_limits<double>::infinity();

}  // namespace

struct SceneRenderer::Impl {
    SDL_Renderer* renderer;
    RendererBlending blending;
    RenderStats stats;
    GpuTextureCache textures;
    LabelTextureCache labels;
    QuadBatcher batcher;
    OcclusionStep occlusion;
    DrawList list, overlayList;
    // This frame's items in pixels.
    std::vector<PixelQuad> pixelQuads;
    // Scratch of a label drawn in pieces.
    std::vector<LabelTextureCache::Piece> labelPieces;

    Impl(SDL_Renderer* r, BackgroundWorker* worker)
        : renderer(r),
          blending(blendingOf(r)),
          textures(r, blending.premultiplied, stats, worker),
          labels(textures, stats),
          batcher(r, blending, stats) {}

    void release() {
        textures.release();
        labels.release();
    }

    RenderStats render(const Scene& scene, double scale, const Scene* overlay) {
        stats = {};
        textures.nextFrame();
        textures.collectGone();
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        batcher.beginFrame(w, h);
        list.build(scene);
        if (overlay) overlayList.build(*overlay);
        // Every picture of the frame has its texture before the first is drawn: writing a
        // picture onto the atlas after a draw from it would wait for that draw.
        makeTextures(list, scale);
        if (overlay) makeTextures(overlayList, scale);
        draw(scene, list, scale, PixelRect{0, 0, w, h});
        if (overlay) draw(*overlay, overlayList, scale);
        batcher.flush();
        collect();
        return stats;
    }

    RenderStats prepare(const Scene& scene, double scale, const Scene* overlay, double until) {
        stats = {};
        textures.nextFrame();
        textures.collectGone();
        const bool done = make(scene, scale, until) && (!overlay || make(*overlay, scale, until));
        stats.unprepared = !done;
        collect();
        return stats;
    }

    // The textures and labels the scene's items are drawn with, as drawItem asks for them,
    // until the time is out (after one made at least); false when it ran out first.
    bool make(const Scene& scene, double scale, double until) {
        list.build(scene);
        return makeTextures(list, scale, until);
    }

    bool makeTextures(const DrawList& drawn, double scale, double until = kNoTimeLimit) {
        for (const DrawItem& item : drawn.items()) {
            const int made = stats.textureUploads + stats.labelRenders;
            if (made > 0 && until < kNoTimeLimit && steadySeconds() >= until) return false;
            if (item.texture) {
                const double f = std::clamp(item.colorBlendFactor, 0.0, 1.0);
                if (f < 1) textures.mainPart(*item.texture);
                if (f > 0) textures.silhouettePart(*item.texture);
            } else if (item.label) {
                if (!labels.pieces(*item.label, scale, labelPieces)) labels.texture(*item.label, scale);
            } else {
                textures.plainPart();
            }
        }
        return true;
    }

    // Queues the scene's drawing on top of what is drawn already, or over its background
    // filling `background` (the whole target) when given.
    void draw(const Scene& scene, const DrawList& drawn, double scale,
              std::optional<PixelRect> background = std::nullopt) {
        const Size size = scene.size();
        const double ox = scene.anchorPoint.x * size.width;
        const double oy = scene.anchorPoint.y * size.height;
        auto toPixels = [&](Point p) {
            return SDL_FPoint{static_cast<float>((p.x + ox) * scale),
                              static_cast<float>((size.height - (p.y + oy)) * scale)};
        };
        const std::vector<DrawItem>& items = drawn.items();
        pixelQuads.clear();
        for (const DrawItem& item : items) {
            pixelQuads.push_back({toPixels(item.corners[0]), toPixels(item.corners[1]), toPixels(item.corners[2]),
                                  toPixels(item.corners[3])});
        }
        occlusion.find(items, pixelQuads, blending.premultiplied, textures);
        if (background) fill(*background, scene.backgroundColor);
        std::size_t nextOccluder = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            while (nextOccluder < occlusion.size() && occlusion.itemOf(nextOccluder) < i) ++nextOccluder;
            const bool occluder = nextOccluder < occlusion.size() && occlusion.itemOf(nextOccluder) == i;
            const std::optional<std::vector<PixelRect>> parts =
                occlusion.visibleParts(pixelQuads[i], nextOccluder + (occluder ? 1 : 0));
            if (!parts) {
                drawItem(items[i], pixelQuads[i], scale, occluder);
                continue;
            }
            stats.pixelsHidden += touchedPixels(pointsOf(pixelQuads[i])).area();
            for (const PixelRect& part : *parts) {
                stats.pixelsHidden -= part.area();
                batcher.flush();
                const SDL_Rect clip{part.x, part.y, part.w, part.h};
                SDL_RenderSetClipRect(renderer, &clip);
                batcher.countWithin(part);
                drawItem(items[i], pixelQuads[i], scale, occluder);
                batcher.flush();
            }
            if (!parts->empty()) SDL_RenderSetClipRect(renderer, nullptr);
            batcher.countWhole();
        }
    }

    // The target's background, but where an opaque picture drawn later covers it: a software
    // GL fills every pixel it clears, though the picture replaces them.
    void fill(const PixelRect& target, const Color& bg) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, colorByte(bg.r), colorByte(bg.g), colorByte(bg.b), colorByte(bg.a));
        const auto x0 = float(target.x), y0 = float(target.y);
        const auto x1 = float(target.x + target.w), y1 = float(target.y + target.h);
        const std::optional<std::vector<PixelRect>> parts = occlusion.visibleParts({{{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}}}, 0);
        if (!parts) {
            SDL_RenderClear(renderer);
            return;
        }
        for (const PixelRect& part : *parts) {
            const SDL_Rect r{part.x, part.y, part.w, part.h};
            SDL_RenderFillRect(renderer, &r);
        }
    }

    // One item's quads; an occluder is drawn without blending (the same pixels, less work).
    void drawItem(const DrawItem& item, const PixelQuad& at, double scale, bool occluder) {
        const SDL_BlendMode mode = occluder ? SDL_BLENDMODE_NONE
                                   : item.blendMode == BlendMode::additive ? blending.additiveMode
                                                                           : blending.normalMode;
        const Color& c = item.color;
        if (item.texture) {
            const double f = std::clamp(item.colorBlendFactor, 0.0, 1.0);
            // The blend toward the colour: the texture weighted by 1 - f, plus its
            // silhouette in f x colour added on top.
            if (f < 1) {
                PixelQuad place = at;
                const TexturePart picture = occluder ? resampledPicture(*item.texture, place) : textures.mainPart(*item.texture);
                if (picture.texture) batcher.quad(place, picture, mode, 1 - f, 1 - f, 1 - f, c.a);
            }
            if (f > 0) {
                if (const TexturePart silhouette = textures.silhouettePart(*item.texture); silhouette.texture) {
                    batcher.quad(at, silhouette, blending.additiveMode, f * c.r, f * c.g, f * c.b, c.a);
                }
            }
        } else if (item.label) {
            if (labels.pieces(*item.label, scale, labelPieces)) {
                const double across = item.label->boxWidth * scale;
                for (const LabelTextureCache::Piece& piece : labelPieces) {
                    batcher.quad(columnsOf(at, piece.x0 / across, piece.x1 / across), piece.part, blending.normalMode, c.r,
                                 c.g, c.b, c.a, false);
                }
                batcher.count(at, c.a);
            } else if (const LabelTextureCache::Entry* l = labels.texture(*item.label, scale); l && l->part.texture) {
                batcher.quad(at, l->part, blending.normalMode, c.r, c.g, c.b, c.a);
            }
        } else {
            batcher.quad(at, textures.plainPart(), mode, c.r, c.g, c.b, c.a);
        }
    }

    // An opaque picture drawn upright and smaller than its size is drawn from its copy at that
    // size once there is one, texel for pixel: off the pixel grid (a shaking view) it is put on
    // the nearest whole pixels, which it covers whole as the occlusion step counted.
    TexturePart resampledPicture(const TextureRef& texture, PixelQuad& at) {
        if (!blending.software) {
            if (const std::optional<std::array<int, 2>> size = uprightWholeSize(pointsOf(at))) {
                if (SDL_Texture* t = textures.mainTextureAtSize(texture, (*size)[0], (*size)[1])) {
                    const float dx = std::round(at[0].x) - at[0].x, dy = std::round(at[0].y) - at[0].y;
                    for (SDL_FPoint& p : at) p = {p.x + dx, p.y + dy};
                    return TexturePart::whole(t, (*size)[0], (*size)[1]);
                }
            }
        }
        return textures.mainPart(texture);
    }

    // Frees what is no longer wanted: GPU copies of textures that are gone, the least recently
    // drawn labels beyond the cache's bound, and spares kept too long.
    void collect() {
        textures.collectCopies();
        labels.collect(kLabelCacheBytes);
        textures.collectSpares();
    }
};

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, BackgroundWorker* worker)
    : impl_(std::make_unique<Impl>(renderer, worker)) {}
SceneRenderer::~SceneRenderer() = default;

RenderStats SceneRenderer::render(const Scene& scene, double pixelScale, const Scene* overlay) {
    return impl_->render(scene, pixelScale, overlay);
}
RenderStats SceneRenderer::prepare(const Scene& scene, double pixelScale, const Scene* overlay, double until) {
    return impl_->prepare(scene, pixelScale, overlay, until);
}
bool SceneRenderer::keepSpare(int pixelWidth, int pixelHeight) { return impl_->textures.keepSpare(pixelWidth, pixelHeight); }
bool SceneRenderer::premultiplied() const { return impl_->blending.premultiplied; }
void SceneRenderer::releaseTextures() { impl_->release(); }
std::size_t SceneRenderer::textureCount() const { return impl_->textures.count(); }
std::size_t SceneRenderer::labelCacheCount() const { return impl_->labels.count(); }
std::size_t SceneRenderer::labelCacheBytes() const { return impl_->labels.bytes(); }

}  // namespace qv
