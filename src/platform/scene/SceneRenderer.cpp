#include "platform/scene/SceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/canvas/Canvas.h"
#include "platform/scene/DrawList.h"
#include "platform/scene/LabelNode.h"
#include "platform/scene/Occlusion.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TexturePixels.h"

namespace qv {

namespace {

SDL_Texture* upload(SDL_Renderer* renderer, int width, int height, const std::vector<std::uint32_t>& pixels) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, pixels.data(), width * 4);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// How many textures of pictures that are gone are kept for reuse, and for how many frames:
// small ones for the pictures that replace them in the next frames, large ones (making a
// window's texture costs a software GL about 10 ms) for the next screen or room.
constexpr std::size_t kSpareLimit = 4;
constexpr std::uint64_t kSpareFrames = 2;
constexpr std::size_t kLargeSpareBytes = std::size_t(12) << 20;  // three window's textures, one room picture
constexpr std::uint64_t kLargeSpareFrames = 3600;
// GPU copies this large that are not drawn for kIdleFrames are let go. Of those not drawn for
// kIdleGraceFrames no more than kIdleKeepBytes are kept, the least recently drawn going first:
// a run at a fast clock passes a room a second, and each left its copy for five seconds.
// What is kept is a room picture: going back through the door just taken shows it at once.
constexpr std::size_t kIdleBytes = std::size_t(1) << 20;
constexpr std::uint64_t kIdleFrames = 300;
constexpr std::uint64_t kIdleGraceFrames = 30;
constexpr std::size_t kIdleKeepBytes = std::size_t(12) << 20;

std::uint8_t byte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// Pictures this large are looked at for hiding what is below them, and for being hidden.
constexpr long long kOcclusionPixels = 256 * 256;

std::array<Point, 4> pointsOf(const std::array<SDL_FPoint, 4>& at) {
    return {Point{at[0].x, at[0].y}, Point{at[1].x, at[1].y}, Point{at[2].x, at[2].y}, Point{at[3].x, at[3].y}};
}

}  // namespace

struct SceneRenderer::Impl {
    SDL_Renderer* renderer;
    bool software = false;
    bool premultiplied = false;
    SDL_BlendMode normalMode = SDL_BLENDMODE_BLEND;
    SDL_BlendMode additiveMode = SDL_BLENDMODE_ADD;

    struct GpuTexture {
        std::weak_ptr<const Texture> source;
        SDL_Texture* main = nullptr;
        SDL_Texture* silhouette = nullptr;
        bool opaque = false;  // a large picture without a see-through pixel
        std::uint64_t lastDrawn = 0;
        std::size_t bytes = 0;  // of the GPU copies
    };
    std::unordered_map<const Texture*, GpuTexture> textures;

    using LabelKey = std::tuple<std::string, int, double, double>;
    struct LabelTexture {
        SDL_Texture* texture = nullptr;
        float uMax = 1;
        float vMax = 1;
        std::uint64_t lastUsed = 0;
        std::size_t bytes = 0;
    };
    std::map<LabelKey, LabelTexture> labels;
    std::size_t labelBytes = 0;

    DrawList list;
    // This frame's items in pixels, and the opaque pictures among them that hide what is
    // drawn before them (item index, the pixels they cover whole).
    std::vector<std::array<SDL_FPoint, 4>> pixelQuads;
    std::vector<std::pair<std::size_t, PixelRect>> occluders;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_Texture* batchTexture = nullptr;
    SDL_BlendMode batchMode = SDL_BLENDMODE_NONE;
    SDL_ScaleMode batchScaleMode = SDL_ScaleModeLinear;
    std::uint64_t frame = 0;
    RenderStats stats;
    // Of the target and of the part of it drawn now (x0, y0, x1, y1), for the stats.
    double windowPixels = 1;
    std::array<double, 4> wholeTarget{}, clipArea{};

    // GPU textures of pictures that are gone, kept for a frame or two: a picture replaced by
    // one of the same size every frame (an interface layer, a backdrop) is uploaded into its
    // predecessor's texture. Making a texture is what costs most on a software GL (it
    // allocates and clears the storage); writing into one costs a copy.
    struct Spare {
        SDL_Texture* texture;
        int width, height;
        std::uint64_t frame;
        std::size_t bytes() const { return std::size_t(width) * std::size_t(height) * 4; }
        bool large() const { return bytes() >= kIdleBytes; }
    };
    std::vector<Spare> spares;
    int keptWidth = 0, keptHeight = 0;  // the size of the spare kept ready (the window's)
    // Scratch of collect(): the large idle copies.
    struct IdleCopy {
        std::uint64_t lastDrawn;
        std::size_t bytes;
        const Texture* key;
    };
    std::vector<IdleCopy> idleLarge;

    explicit Impl(SDL_Renderer* r) : renderer(r) {
        // Premultiplied blending needs custom blend modes, which only some renderers have.
        const SDL_BlendMode normal = SDL_ComposeCustomBlendMode(
            SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
            SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        const SDL_BlendMode additive =
            SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                       SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
        SDL_RendererInfo info{};
        software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        if (!software) {
            if (SDL_Texture* probe = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1)) {
                premultiplied = SDL_SetTextureBlendMode(probe, normal) == 0 && SDL_SetTextureBlendMode(probe, additive) == 0;
                SDL_DestroyTexture(probe);
            }
        }
        if (premultiplied) {
            normalMode = normal;
            additiveMode = additive;
        }
    }

    ~Impl() { release(); }

    void release() {
        for (auto& [key, t] : textures) {
            if (t.main) SDL_DestroyTexture(t.main);
            if (t.silhouette) SDL_DestroyTexture(t.silhouette);
        }
        textures.clear();
        for (auto& [key, l] : labels) {
            if (l.texture) SDL_DestroyTexture(l.texture);
        }
        labels.clear();
        labelBytes = 0;
        for (const Spare& spare : spares) SDL_DestroyTexture(spare.texture);
        spares.clear();
    }

    void retire(SDL_Texture* texture) {
        if (!texture) return;
        int w = 0, h = 0;
        if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) {
            SDL_DestroyTexture(texture);
            return;
        }
        spares.push_back({texture, w, h, frame});
        // The oldest of a kind, but the one spare of the size kept ready.
        const auto oldest = [&](bool large) {
            bool keptSeen = false;
            return std::find_if(spares.begin(), spares.end(), [&](const Spare& spare) {
                if (spare.large() != large) return false;
                if (keptSpareSize(spare) && !keptSeen) {
                    keptSeen = true;
                    return false;
                }
                return true;
            });
        };
        std::size_t small = 0, largeBytes = 0;
        for (const Spare& spare : spares) {
            if (spare.large()) {
                largeBytes += spare.bytes();
            } else {
                ++small;
            }
        }
        for (; small > kSpareLimit; --small) {
            const auto it = oldest(false);
            if (it == spares.end()) break;
            destroySpare(it);
        }
        while (largeBytes > kLargeSpareBytes) {
            const auto it = oldest(true);
            if (it == spares.end()) break;
            largeBytes -= it->bytes();
            destroySpare(it);
        }
    }

    bool keptSpareSize(const Spare& spare) const { return spare.width == keptWidth && spare.height == keptHeight; }

    void keepSpare(int width, int height) {
        if (!premultiplied || width <= 0 || height <= 0) return;  // only premultiplied uploads reuse textures
        keptWidth = width;
        keptHeight = height;
        for (const Spare& spare : spares) {
            if (spare.width == width && spare.height == height) return;
        }
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
        if (!t) return;
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        retire(t);
    }

    void destroySpare(std::vector<Spare>::iterator it) {
        SDL_DestroyTexture(it->texture);
        spares.erase(it);
    }

    // A texture of `b` (premultiplied ARGB), in a spare of its size when there is one.
    SDL_Texture* uploadBitmap(const Bitmap& b) {
        if (!premultiplied) return upload(renderer, b.width(), b.height(), straightWithBleed(b));
        SDL_Texture* t = nullptr;
        for (auto it = spares.begin(); it != spares.end(); ++it) {
            if (it->width == b.width() && it->height == b.height()) {
                t = it->texture;
                spares.erase(it);
                break;
            }
        }
        if (!t) {
            t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, b.width(), b.height());
            if (!t) return nullptr;
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
        // The bitmap's rows are the texture's format already: no copy on the way.
        SDL_UpdateTexture(t, nullptr, b.data(), b.stride());
        return t;
    }

    GpuTexture* gpuTexture(const TextureRef& ref) {
        GpuTexture& g = textures[ref.get()];
        if (g.source.owner_before(ref) || ref.owner_before(g.source) || g.source.expired()) {
            // A new texture, or a new one at the address of one that is gone.
            retire(g.main);
            retire(g.silhouette);
            g = GpuTexture{ref, nullptr, nullptr};
        }
        g.lastDrawn = frame;
        return &g;
    }

    SDL_Texture* mainTexture(const TextureRef& ref) {
        GpuTexture* g = gpuTexture(ref);
        if (!g->main) {
            const Bitmap& b = ref->bitmap();
            g->main = uploadBitmap(b);
            g->opaque = premultiplied && static_cast<long long>(b.width()) * b.height() >= kOcclusionPixels && isOpaque(b);
            g->bytes += static_cast<std::size_t>(b.width()) * static_cast<std::size_t>(b.height()) * 4;
            ++stats.textureUploads;
        }
        return g->main;
    }

    SDL_Texture* silhouetteTexture(const TextureRef& ref) {
        GpuTexture* g = gpuTexture(ref);
        if (!g->silhouette) {
            const Bitmap& b = ref->bitmap();
            g->silhouette = upload(renderer, b.width(), b.height(), silhouette(b, premultiplied));
            g->bytes += static_cast<std::size_t>(b.width()) * static_cast<std::size_t>(b.height()) * 4;
            ++stats.textureUploads;
        }
        return g->silhouette;
    }

    const LabelTexture* labelTexture(const LabelText& label, double scale) {
        LabelKey key{label.text, static_cast<int>(label.face), label.fontSize, scale};
        auto it = labels.find(key);
        if (it == labels.end()) {
            const double pw = std::ceil(label.boxWidth * scale);
            const double ph = std::ceil(label.boxHeight * scale);
            auto canvas = Canvas::create(static_cast<std::int64_t>(std::max(1.0, pw)),
                                         static_cast<std::int64_t>(std::max(1.0, ph)));
            if (!canvas) return nullptr;
            canvas->scale(scale, scale);
            // The box sits against the top edge of the (rounded up) bitmap.
            const double lift = canvas->pixelHeight() / scale - label.boxHeight;
            canvas->drawText(label.text, {LabelNode::kPadding, label.baseline + lift}, Font{label.face, label.fontSize},
                             Color::white());
            const Bitmap b = std::move(*canvas).takeBitmap();
            LabelTexture l;
            l.texture = uploadBitmap(b);
            // Not kept: the label is tried again when next drawn (memory may be had by then).
            if (!l.texture) return nullptr;
            l.uMax = static_cast<float>(label.boxWidth * scale / b.width());
            l.vMax = static_cast<float>(label.boxHeight * scale / b.height());
            l.bytes = static_cast<std::size_t>(b.width()) * static_cast<std::size_t>(b.height()) * 4;
            labelBytes += l.bytes;
            ++stats.labelRenders;
            it = labels.emplace(std::move(key), l).first;
        }
        it->second.lastUsed = frame;
        return &it->second;
    }

    void flush() {
        if (!indices.empty()) {
            if (batchTexture) {
                SDL_SetTextureBlendMode(batchTexture, batchMode);
                SDL_ScaleMode current = SDL_ScaleModeLinear;
                if (SDL_GetTextureScaleMode(batchTexture, &current) == 0 && current != batchScaleMode) {
                    // The filter is the texture's own state, set at once: what is queued of it
                    // is drawn first.
                    SDL_RenderFlush(renderer);
                    SDL_SetTextureScaleMode(batchTexture, batchScaleMode);
                }
            } else {
                SDL_SetRenderDrawBlendMode(renderer, batchMode);
            }
            SDL_RenderGeometry(renderer, batchTexture, vertices.data(), static_cast<int>(vertices.size()),
                               indices.data(), static_cast<int>(indices.size()));
            ++stats.drawCalls;
        }
        vertices.clear();
        indices.clear();
    }

    static constexpr float kMaxQuadSide = 256;

    static bool pixelForTexel(const std::array<SDL_FPoint, 4>& at, SDL_Texture* texture, float uMax, float vMax) {
        int w = 0, h = 0;
        return SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) == 0 &&
               drawnPixelForTexel(pointsOf(at), double(w) * uMax, double(h) * vMax);
    }


    void quad(const std::array<SDL_FPoint, 4>& at, SDL_Texture* texture, SDL_BlendMode mode, double r, double g,
              double b, double a, float uMax = 1, float vMax = 1) {
        if (!(a > 0)) return;
        // A corner at infinity (a node scaled by infinity or NaN) leaves nothing to draw.
        for (const SDL_FPoint& p : at) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        }
        // Unfiltered where filtering changes nothing: a software GL copies such a picture far
        // faster.
        const SDL_ScaleMode scaleMode = texture && !software && pixelForTexel(at, texture, uMax, vMax)
                                            ? SDL_ScaleModeNearest
                                            : SDL_ScaleModeLinear;
        if (texture != batchTexture || mode != batchMode || scaleMode != batchScaleMode) {
            flush();
            batchTexture = texture;
            batchMode = mode;
            batchScaleMode = scaleMode;
        }
        const double k = premultiplied ? a : 1;
        const SDL_Color c{byte(r * k), byte(g * k), byte(b * k), byte(a)};
        // Pictures turned by anything but a half turn go to the software renderer as rotated
        // copies; upright and mirrored ones it draws right, and they batch.
        if (software && texture && !(at[0].y == at[1].y && at[0].x == at[3].x)) {
            copyRotated(at, texture, mode, c, uMax, vMax);
            return;
        }
        // The software renderer's triangle fill overflows its fixed-point sums on large
        // triangles of large textures (a room picture over the whole view samples one half
        // wrongly), so a large quad is drawn as a grid of small ones.
        // Clamped before the conversion: a side of a node scaled by infinity (or NaN) has no
        // integer count of pieces.
        const auto pieces = [](SDL_FPoint p, SDL_FPoint q) {
            const float n = std::ceil(std::hypot(q.x - p.x, q.y - p.y) / kMaxQuadSide);
            return n >= 1 ? static_cast<int>(std::min(n, 64.0f)) : 1;
        };
        const int across = pieces(at[0], at[1]);
        const int down = pieces(at[0], at[3]);
        const auto point = [&](float u, float v) {
            // at: bottom-left, bottom-right, top-right, top-left; u across, v from bottom up.
            const float x = at[0].x + (at[1].x - at[0].x) * u + (at[3].x - at[0].x) * v;
            const float y = at[0].y + (at[1].y - at[0].y) * u + (at[3].y - at[0].y) * v;
            return SDL_FPoint{x, y};
        };
        for (int j = 0; j < down; ++j) {
            for (int i = 0; i < across; ++i) {
                const float u0 = float(i) / float(across), u1 = float(i + 1) / float(across);
                const float v0 = float(j) / float(down), v1 = float(j + 1) / float(down);
                const int base = static_cast<int>(vertices.size());
                vertices.push_back(SDL_Vertex{point(u0, v0), c, {u0 * uMax, (1 - v0) * vMax}});
                vertices.push_back(SDL_Vertex{point(u1, v0), c, {u1 * uMax, (1 - v0) * vMax}});
                vertices.push_back(SDL_Vertex{point(u1, v1), c, {u1 * uMax, (1 - v1) * vMax}});
                vertices.push_back(SDL_Vertex{point(u0, v1), c, {u0 * uMax, (1 - v1) * vMax}});
                for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
            }
        }
        countQuad(at);
    }

    void countQuad(const std::array<SDL_FPoint, 4>& at) {
        ++stats.quads;
        double x0 = at[0].x, x1 = at[0].x, y0 = at[0].y, y1 = at[0].y;
        for (const SDL_FPoint& p : at) {
            x0 = std::min(x0, double(p.x)), x1 = std::max(x1, double(p.x));
            y0 = std::min(y0, double(p.y)), y1 = std::max(y1, double(p.y));
        }
        // What it covers of the target (and of the part of it drawn, when clipped).
        x0 = std::max(x0, clipArea[0]), y0 = std::max(y0, clipArea[1]);
        x1 = std::min(x1, clipArea[2]), y1 = std::min(y1, clipArea[3]);
        const double area = x1 > x0 && y1 > y0 ? (x1 - x0) * (y1 - y0) : 0;
        stats.pixelsDrawn += static_cast<long long>(area);
        if (area * 2 >= windowPixels) ++stats.windowLayers;
    }

    // The software renderer takes a textured quad whose corners are axis-aligned for a plain
    // copy, whatever its corners' order (a quarter-turned door comes out unturned), and samples
    // other triangles nearest-neighbour (stair-stepped edges). A rotated copy does neither: it
    // turns the picture about its centre and filters it as the texture's scale mode says.
    void copyRotated(const std::array<SDL_FPoint, 4>& at, SDL_Texture* texture, SDL_BlendMode mode, SDL_Color c,
                     float uMax, float vMax) {
        flush();
        // at: the picture's bottom-left, bottom-right, top-right, top-left, in window pixels.
        const double ax = at[1].x - at[0].x, ay = at[1].y - at[0].y;  // the picture's x axis
        const double bx = at[0].x - at[3].x, by = at[0].y - at[3].y;  // its y axis, downward
        const double w = std::hypot(ax, ay), h = std::hypot(bx, by);
        if (!(w > 0) || !(h > 0)) return;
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
        ++stats.drawCalls;
        countQuad(at);
    }

    RenderStats render(const Scene& scene, double scale, const Scene* overlay) {
        stats = {};
        ++frame;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        windowPixels = std::max(1.0, double(w) * double(h));
        wholeTarget = {0, 0, double(w), double(h)};
        clipArea = wholeTarget;
        const Color bg = scene.backgroundColor;
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, byte(bg.r), byte(bg.g), byte(bg.b), byte(bg.a));
        SDL_RenderClear(renderer);
        batchTexture = nullptr;
        batchMode = SDL_BLENDMODE_NONE;
        draw(scene, scale);
        if (overlay) draw(*overlay, scale);
        flush();
        collect();
        return stats;
    }

    // Queues the scene's drawing on top of what is drawn already (its background unused).
    void draw(const Scene& scene, double scale) {
        list.build(scene);
        const Size size = scene.size();
        const double ox = scene.anchorPoint.x * size.width;
        const double oy = scene.anchorPoint.y * size.height;
        auto toPixels = [&](Point p) {
            return SDL_FPoint{static_cast<float>((p.x + ox) * scale),
                              static_cast<float>((size.height - (p.y + oy)) * scale)};
        };
        const std::vector<DrawItem>& items = list.items();
        pixelQuads.clear();
        for (const DrawItem& item : items) {
            pixelQuads.push_back({toPixels(item.corners[0]), toPixels(item.corners[1]), toPixels(item.corners[2]),
                                  toPixels(item.corners[3])});
        }
        findOccluders();
        std::size_t nextOccluder = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            while (nextOccluder < occluders.size() && occluders[nextOccluder].first < i) ++nextOccluder;
            const bool occluder = nextOccluder < occluders.size() && occluders[nextOccluder].first == i;
            const std::optional<std::vector<PixelRect>> parts = visibleParts(i, nextOccluder + (occluder ? 1 : 0));
            if (!parts) {
                drawItem(items[i], pixelQuads[i], scale, occluder);
                continue;
            }
            stats.pixelsHidden += touchedPixels(pointsOf(pixelQuads[i])).area();
            for (const PixelRect& part : *parts) {
                stats.pixelsHidden -= part.area();
                flush();
                const SDL_Rect clip{part.x, part.y, part.w, part.h};
                SDL_RenderSetClipRect(renderer, &clip);
                clipArea = {double(part.x), double(part.y), double(part.x + part.w), double(part.y + part.h)};
                drawItem(items[i], pixelQuads[i], scale, occluder);
                flush();
            }
            if (!parts->empty()) SDL_RenderSetClipRect(renderer, nullptr);
            clipArea = wholeTarget;
        }
    }

    // Opaque pictures (with blending of premultiplied colour, an opaque texel simply replaces
    // what is below it) drawn whole and straight: they hide what came before them.
    void findOccluders() {
        occluders.clear();
        if (!premultiplied) return;  // the software renderer's blending is left exactly as it is
        const std::vector<DrawItem>& items = list.items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            const DrawItem& item = items[i];
            if (!item.texture || item.blendMode != BlendMode::normal || !(item.colorBlendFactor <= 0) ||
                !(item.color.a >= 1)) {
                continue;
            }
            const std::optional<PixelRect> covered = coveredPixels(pointsOf(pixelQuads[i]));
            if (!covered || covered->area() < kOcclusionPixels) continue;
            if (mainTexture(*item.texture) && gpuTexture(*item.texture)->opaque) occluders.push_back({i, *covered});
        }
    }

    // Where item i is still to be drawn given the occluders from index `from` on, all drawn
    // after it: none when no occluder hides much of it (draw it whole), else the parts outside
    // the one that hides most (empty when it hides it all).
    std::optional<std::vector<PixelRect>> visibleParts(std::size_t i, std::size_t from) const {
        if (from >= occluders.size()) return std::nullopt;
        const PixelRect touched = touchedPixels(pointsOf(pixelQuads[i]));
        if (touched.area() < kOcclusionPixels) return std::nullopt;
        std::optional<std::vector<PixelRect>> best;
        // Worth the clipped draws only when it saves a good part.
        long long bestArea = touched.area() / 2;
        for (std::size_t k = from; k < occluders.size(); ++k) {
            std::vector<PixelRect> parts = outside(touched, occluders[k].second);
            long long area = 0;
            for (const PixelRect& p : parts) area += p.area();
            if (area < bestArea) {
                bestArea = area;
                best = std::move(parts);
            }
        }
        return best;
    }

    // One item's quads; an occluder is drawn without blending (the same pixels, less work).
    void drawItem(const DrawItem& item, const std::array<SDL_FPoint, 4>& at, double scale, bool occluder) {
        const SDL_BlendMode mode = occluder ? SDL_BLENDMODE_NONE
                                   : item.blendMode == BlendMode::additive ? additiveMode
                                                                           : normalMode;
        const Color& c = item.color;
        if (item.texture) {
            const double f = std::clamp(item.colorBlendFactor, 0.0, 1.0);
            // The blend toward the colour: the texture weighted by 1 - f, plus its
            // silhouette in f x colour added on top.
            if (f < 1) {
                if (SDL_Texture* t = mainTexture(*item.texture)) quad(at, t, mode, 1 - f, 1 - f, 1 - f, c.a);
            }
            if (f > 0) {
                if (SDL_Texture* t = silhouetteTexture(*item.texture)) {
                    quad(at, t, additiveMode, f * c.r, f * c.g, f * c.b, c.a);
                }
            }
        } else if (item.label) {
            if (const LabelTexture* l = labelTexture(*item.label, scale); l && l->texture) {
                quad(at, l->texture, normalMode, c.r, c.g, c.b, c.a, l->uMax, l->vMax);
            }
        } else {
            quad(at, nullptr, mode, c.r, c.g, c.b, c.a);
        }
    }

    // Frees what is no longer wanted: GPU copies of textures that are gone, and the least
    // recently drawn labels beyond the cache's bound.
    void collect() {
        // The large idle copies of pictures still alive, most recently drawn first: those past
        // the kept bytes go. (Those of pictures that are gone are spares below.)
        idleLarge.clear();
        for (const auto& [key, g] : textures) {
            if (g.bytes >= kIdleBytes && g.lastDrawn + kIdleGraceFrames < frame && !g.source.expired()) {
                idleLarge.push_back({g.lastDrawn, g.bytes, key});
            }
        }
        std::sort(idleLarge.begin(), idleLarge.end(), [](const IdleCopy& a, const IdleCopy& b) { return a.lastDrawn > b.lastDrawn; });
        std::size_t idleBytes = 0;
        for (const IdleCopy& copy : idleLarge) {
            idleBytes += copy.bytes;
            if (idleBytes <= kIdleKeepBytes) continue;
            const GpuTexture& g = textures.at(copy.key);
            retire(g.main);
            retire(g.silhouette);
            textures.erase(copy.key);
        }
        for (auto it = textures.begin(); it != textures.end();) {
            const GpuTexture& g = it->second;
            // A large picture not drawn for a while (the room pictures kept for the rooms
            // around the one shown) gives back its GPU copy; it is uploaded again if shown.
            const bool idle = g.bytes >= kIdleBytes && g.lastDrawn + kIdleFrames < frame;
            if (idle) {
                retire(g.main);
                retire(g.silhouette);
                it = textures.erase(it);
            } else if (it->second.source.expired()) {
                retire(it->second.main);
                retire(it->second.silhouette);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
        while (labelBytes > kLabelCacheBytes) {
            auto oldest = labels.begin();
            for (auto it = labels.begin(); it != labels.end(); ++it) {
                if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
            }
            if (oldest == labels.end() || oldest->second.lastUsed == frame) break;  // all in this frame
            retire(oldest->second.texture);
            labelBytes -= oldest->second.bytes;
            labels.erase(oldest);
        }
        bool keptSeen = false;
        std::erase_if(spares, [&](const Spare& spare) {
            // One of the size kept ready stays however long it waits.
            if (keptSpareSize(spare) && !keptSeen) {
                keptSeen = true;
                return false;
            }
            const bool old = spare.frame + (spare.large() ? kLargeSpareFrames : kSpareFrames) < frame;
            if (old) SDL_DestroyTexture(spare.texture);
            return old;
        });
    }
};

SceneRenderer::SceneRenderer(SDL_Renderer* renderer) : impl_(std::make_unique<Impl>(renderer)) {}
SceneRenderer::~SceneRenderer() = default;

RenderStats SceneRenderer::render(const Scene& scene, double pixelScale, const Scene* overlay) {
    return impl_->render(scene, pixelScale, overlay);
}
void SceneRenderer::keepSpare(int pixelWidth, int pixelHeight) { impl_->keepSpare(pixelWidth, pixelHeight); }
bool SceneRenderer::premultiplied() const { return impl_->premultiplied; }
void SceneRenderer::releaseTextures() { impl_->release(); }
std::size_t SceneRenderer::textureCount() const { return impl_->textures.size(); }
std::size_t SceneRenderer::labelCacheCount() const { return impl_->labels.size(); }
std::size_t SceneRenderer::labelCacheBytes() const { return impl_->labelBytes; }

}  // namespace qv
