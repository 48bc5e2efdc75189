#include "platform/scene/internal/GpuTextureCache.h"

#include <algorithm>
#include <utility>

#include "platform/dispatch/BackgroundWorker.h"
#include "platform/scene/SceneRenderer.h"
#include "platform/scene/TexturePixels.h"
#include "platform/scene/internal/OcclusionStep.h"

namespace qv {

namespace {

// How many textures of pictures that are gone are kept for reuse, and for how many frames:
// small ones for the pictures that replace them in the next frames, large ones (making a
// window's texture costs a software GL about 10 ms, a room picture's 25 ms) for the next
// screen or room. The large ones hold a room's two (its picture and its copy at the size
// shown, 12.7 MB in a 1280 x 800 window) beside the window's texture kept ready.
constexpr std::size_t kSpareLimit = 4;
constexpr std::uint64_t kSpareFrames = 2;
constexpr std::size_t kLargeSpareBytes = std::size_t(20) << 20;
constexpr std::uint64_t kLargeSpareFrames = 3600;
// GPU copies this large that are not drawn for kIdleFrames are let go. Of those not drawn for
// kIdleGraceFrames no more than kIdleKeepBytes are kept, the least recently drawn going first:
// a run at a fast clock passes a room a second, and each left its copy for five seconds.
// What is kept is a room picture, unless the next room's pictures took its textures
// (takeLeftBehind).
constexpr std::size_t kIdleBytes = std::size_t(1) << 20;
constexpr std::uint64_t kIdleFrames = 300;
constexpr std::uint64_t kIdleGraceFrames = 30;
constexpr std::size_t kIdleKeepBytes = std::size_t(12) << 20;
// Pictures up to this large have their ink looked for: a run's sprites and HUD pictures (the
// boss's 256 x 256, the map's 262 x 262), not its room pictures.
constexpr long long kInkScanPixels = 512 * 512;
// A picture is resampled once asked at the same size for this many frames running.
constexpr std::uint64_t kResampleAfterFrames = 3;

}  // namespace

std::size_t GpuTextureCache::Spare::bytes() const { return std::size_t(width) * std::size_t(height) * 4; }
bool GpuTextureCache::Spare::large() const { return bytes() >= kIdleBytes; }

GpuTextureCache::GpuTextureCache(SDL_Renderer* renderer, bool premultiplied, RenderStats& stats,
                                 BackgroundWorker* worker)
    : renderer_(renderer), premultiplied_(premultiplied), stats_(stats), worker_(worker), atlas_(renderer) {}

GpuTextureCache::~GpuTextureCache() { release(); }

void GpuTextureCache::release() {
    for (auto& [key, t] : textures_) {
        if (t.main) SDL_DestroyTexture(t.main);
        if (t.silhouette) SDL_DestroyTexture(t.silhouette);
        if (t.resampled) SDL_DestroyTexture(t.resampled);
    }
    textures_.clear();
    atlas_.release();
    white_.reset();
    for (const Spare& spare : spares_) SDL_DestroyTexture(spare.texture);
    spares_.clear();
}

void GpuTextureCache::retire(SDL_Texture* texture) {
    if (!texture) return;
    int w = 0, h = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) {
        SDL_DestroyTexture(texture);
        return;
    }
    spares_.push_back({texture, w, h, frame_});
    // The oldest of a kind, but the one spare of the size kept ready.
    const auto oldest = [&](bool large) {
        bool keptSeen = false;
        return std::find_if(spares_.begin(), spares_.end(), [&](const Spare& spare) {
            if (spare.large() != large) return false;
            if (keptSpareSize(spare) && !keptSeen) {
                keptSeen = true;
                return false;
            }
            return true;
        });
    };
    std::size_t small = 0, largeBytes = 0;
    for (const Spare& spare : spares_) {
        if (spare.large()) {
            largeBytes += spare.bytes();
        } else {
            ++small;
        }
    }
    for (; small > kSpareLimit; --small) {
        const auto it = oldest(false);
        if (it == spares_.end()) break;
        destroySpare(it);
    }
    while (largeBytes > kLargeSpareBytes) {
        const auto it = oldest(true);
        if (it == spares_.end()) break;
        largeBytes -= it->bytes();
        destroySpare(it);
    }
}

bool GpuTextureCache::keepSpare(int width, int height) {
    if (!premultiplied_ || width <= 0 || height <= 0) return false;  // only premultiplied uploads reuse textures
    keptWidth_ = width;
    keptHeight_ = height;
    for (const Spare& spare : spares_) {
        if (spare.width == width && spare.height == height) return false;
    }
    SDL_Texture* t = createTexture(width, height);
    if (!t) return false;
    retire(t);
    return true;
}

SDL_Texture* GpuTextureCache::createTexture(int width, int height) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) return nullptr;
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    ++stats_.texturesCreated;
    return t;
}

SDL_Texture* GpuTextureCache::uploadOwn(int width, int height, const std::vector<std::uint32_t>& pixels) {
    SDL_Texture* t = createTexture(width, height);
    if (t) SDL_UpdateTexture(t, nullptr, pixels.data(), width * 4);
    return t;
}

std::optional<TextureAtlas::Slot> GpuTextureCache::placeOnPage(const std::uint8_t* pixels, int w, int h, int stride) {
    const int pages = atlas_.pageCount();
    std::optional<TextureAtlas::Slot> slot = atlas_.place(pixels, w, h, stride);
    stats_.texturesCreated += atlas_.pageCount() - pages;
    return slot;
}

void GpuTextureCache::destroySpare(std::vector<Spare>::iterator it) {
    SDL_DestroyTexture(it->texture);
    spares_.erase(it);
}

SDL_Texture* GpuTextureCache::uploadBitmap(const Bitmap& b) {
    if (!premultiplied_) return uploadOwn(b.width(), b.height(), straightWithBleed(b));
    // The bitmap's rows are the texture's format already: no copy on the way.
    return upload(b.width(), b.height(), b.data(), b.stride());
}

SDL_Texture* GpuTextureCache::upload(int width, int height, const void* pixels, int pitch) {
    SDL_Texture* t = nullptr;
    for (auto it = spares_.begin(); it != spares_.end(); ++it) {
        if (it->width == width && it->height == height) {
            t = it->texture;
            spares_.erase(it);
            break;
        }
    }
    if (!t) t = takeLeftBehind(width, height);
    if (!t) t = createTexture(width, height);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, pixels, pitch);
    return t;
}

SDL_Texture* GpuTextureCache::takeLeftBehind(int width, int height) {
    // Entering a room replaces the room's picture by one of the same size; the room left
    // behind is kept a moment for a step back through its door, but making a room's texture
    // costs a software GL 25 ms, and a step back writes into the one it left in turn.
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    for (auto& [key, g] : textures_) {
        if (!g.opaque || g.lastDrawn >= frame_) continue;
        int w = 0, h = 0;
        if (g.main && SDL_QueryTexture(g.main, nullptr, nullptr, &w, &h) == 0 && w == width && h == height) {
            g.bytes -= bytes;
            return std::exchange(g.main, nullptr);
        }
        if (g.resampled && g.resampledWidth == width && g.resampledHeight == height) {
            g.bytes -= bytes;
            g.resampledWidth = g.resampledHeight = 0;
            return std::exchange(g.resampled, nullptr);
        }
    }
    return nullptr;
}

GpuTextureCache::GpuTexture* GpuTextureCache::gpuTexture(const TextureRef& ref) {
    GpuTexture& g = textures_[ref.get()];
    if (g.source.owner_before(ref) || ref.owner_before(g.source) || g.source.expired()) {
        // A new texture, or a new one at the address of one that is gone.
        dropCopies(g);
        g = GpuTexture{};
        g.source = ref;
    }
    g.lastDrawn = frame_;
    return &g;
}

SDL_Texture* GpuTextureCache::mainTexture(const TextureRef& ref) {
    GpuTexture* g = gpuTexture(ref);
    if (!g->main) {
        const Bitmap& b = ref->bitmap();
        g->main = uploadBitmap(b);
        g->opaque = premultiplied_ && static_cast<long long>(b.width()) * b.height() >= kOcclusionPixels && isOpaque(b);
        g->bytes += static_cast<std::size_t>(b.width()) * static_cast<std::size_t>(b.height()) * 4;
        ++stats_.textureUploads;
    }
    return g->main;
}

TexturePart GpuTextureCache::mainPart(const TextureRef& ref) {
    GpuTexture* g = gpuTexture(ref);
    const Bitmap& b = ref->bitmap();
    if (!g->slot && !g->main && !g->atlasTried) {
        g->atlasTried = true;
        g->slot = placeInAtlas(b);
        if (g->slot) ++stats_.textureUploads;
    }
    TexturePart part = g->slot ? atlas_.part(*g->slot) : TexturePart::whole(mainTexture(ref), b.width(), b.height());
    part.ink = inkOf(*g, b);
    return part;
}

InkBox GpuTextureCache::inkOf(GpuTexture& g, const Bitmap& b) {
    if (!g.ink) {
        const bool scanned = premultiplied_ && static_cast<long long>(b.width()) * b.height() <= kInkScanPixels;
        g.ink = scanned ? inkBox(b) : InkBox{};
    }
    return *g.ink;
}

TexturePart GpuTextureCache::plainPart() {
    if (!premultiplied_) return {};
    if (!white_) {
        const std::uint32_t white = 0xffffffffu;
        white_ = placeOnPage(reinterpret_cast<const std::uint8_t*>(&white), 1, 1, 4);
        if (!white_) return {};
    }
    // Every sample at the texel's centre: white, filtered or not.
    TexturePart part = atlas_.part(*white_);
    part.u0 = part.u1 = (part.u0 + part.u1) / 2;
    part.v0 = part.v1 = (part.v0 + part.v1) / 2;
    part.texelsWide = part.texelsHigh = 0;
    return part;
}

std::optional<TextureAtlas::Slot> GpuTextureCache::placeInAtlas(const Bitmap& b) {
    return placeInAtlas(b.data(), b.width(), b.height(), b.stride());
}

std::optional<TextureAtlas::Slot> GpuTextureCache::placeInAtlas(const std::uint8_t* pixels, int w, int h, int stride) {
    // Only what can never hide what is below it (see drawsOpaque) goes there.
    if (!premultiplied_ || static_cast<long long>(w) * h >= kOcclusionPixels) return std::nullopt;
    return placeOnPage(pixels, w, h, stride);
}

TexturePart GpuTextureCache::silhouettePart(const TextureRef& ref) {
    GpuTexture* g = gpuTexture(ref);
    const Bitmap& b = ref->bitmap();
    if (!g->silhouetteSlot && !g->silhouette) {
        const std::vector<std::uint32_t> pixels = silhouette(b, premultiplied_);
        g->silhouetteSlot = placeInAtlas(reinterpret_cast<const std::uint8_t*>(pixels.data()), b.width(), b.height(), b.width() * 4);
        if (!g->silhouetteSlot) {
            g->silhouette = uploadOwn(b.width(), b.height(), pixels);
            g->bytes += static_cast<std::size_t>(b.width()) * static_cast<std::size_t>(b.height()) * 4;
        }
        ++stats_.textureUploads;
    }
    TexturePart part = g->silhouetteSlot ? atlas_.part(*g->silhouetteSlot) : TexturePart::whole(g->silhouette, b.width(), b.height());
    part.ink = inkOf(*g, b);
    return part;
}

bool GpuTextureCache::drawsOpaque(const TextureRef& ref) {
    const Bitmap& b = ref->bitmap();
    if (static_cast<long long>(b.width()) * b.height() < kOcclusionPixels) return false;  // uploads nothing
    return mainTexture(ref) && gpuTexture(ref)->opaque;
}

SDL_Texture* GpuTextureCache::mainTextureAtSize(const TextureRef& ref, int width, int height) {
    if (!drawsOpaque(ref)) return nullptr;
    GpuTexture& g = *gpuTexture(ref);
    const Bitmap& b = ref->bitmap();
    if (width > b.width() || height > b.height() || (width == b.width() && height == b.height())) return nullptr;
    if (g.resampled && g.resampledWidth == width && g.resampledHeight == height) return g.resampled;
    if (g.askedWidth != width || g.askedHeight != height || g.askedLast + 1 < frame_) {
        // Not asked at this size in the frame before: the count starts again.
        g.askedWidth = width;
        g.askedHeight = height;
        g.askedSince = frame_;
    }
    g.askedLast = frame_;
    if (frame_ < g.askedSince + kResampleAfterFrames) return nullptr;
    if (!g.resampling || g.resampling->width != width || g.resampling->height != height) {
        // A resampling of another size still under way finishes into a copy nobody holds.
        auto job = std::make_shared<Resampling>();
        job->width = width;
        job->height = height;
        g.resampling = job;
        auto work = [job, ref] {
            job->pixels = linearResampled(ref->bitmap(), job->width, job->height);
            job->done.store(true, std::memory_order_release);
        };
        if (worker_) {
            worker_->submit(std::move(work));
        } else {
            work();
        }
    }
    if (!g.resampling->done.load(std::memory_order_acquire) || lastResampled_ == frame_) return nullptr;
    SDL_Texture* copy = upload(width, height, g.resampling->pixels.data(), width * 4);
    if (!copy) return nullptr;  // tried again next frame
    g.resampling.reset();
    lastResampled_ = frame_;
    if (g.resampled) {
        retire(g.resampled);
        g.bytes -= static_cast<std::size_t>(g.resampledWidth) * static_cast<std::size_t>(g.resampledHeight) * 4;
    }
    g.resampled = copy;
    g.resampledWidth = width;
    g.resampledHeight = height;
    g.bytes += static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    ++stats_.textureUploads;
    return copy;
}

void GpuTextureCache::dropCopies(GpuTexture& g) {
    retire(g.main);
    retire(g.silhouette);
    retire(g.resampled);
    g.main = g.silhouette = g.resampled = nullptr;
    g.resampling.reset();
    for (std::optional<TextureAtlas::Slot>* slot : {&g.slot, &g.silhouetteSlot}) {
        if (*slot) atlas_.free(**slot);
        slot->reset();
    }
}

void GpuTextureCache::collectGone() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            dropCopies(it->second);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void GpuTextureCache::collectCopies() {
    // The large idle copies, most recently drawn first: those past the kept bytes go. (Those
    // of pictures that are gone were made spares before the frame, by collectGone.)
    idleLarge_.clear();
    for (const auto& [key, g] : textures_) {
        if (g.bytes >= kIdleBytes && g.lastDrawn + kIdleGraceFrames < frame_) {
            idleLarge_.push_back({g.lastDrawn, g.bytes, key});
        }
    }
    std::sort(idleLarge_.begin(), idleLarge_.end(), [](const IdleCopy& a, const IdleCopy& b) { return a.lastDrawn > b.lastDrawn; });
    std::size_t idleBytes = 0;
    for (const IdleCopy& copy : idleLarge_) {
        idleBytes += copy.bytes;
        if (idleBytes <= kIdleKeepBytes) continue;
        dropCopies(textures_.at(copy.key));
        textures_.erase(copy.key);
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        GpuTexture& g = it->second;
        // A large picture not drawn for a while (the room pictures kept for the rooms
        // around the one shown) gives back its GPU copy; it is uploaded again if shown.
        const bool idle = g.bytes >= kIdleBytes && g.lastDrawn + kIdleFrames < frame_;
        if (idle) {
            dropCopies(g);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void GpuTextureCache::collectSpares() {
    bool keptSeen = false;
    std::erase_if(spares_, [&](const Spare& spare) {
        // One of the size kept ready stays however long it waits.
        if (keptSpareSize(spare) && !keptSeen) {
            keptSeen = true;
            return false;
        }
        const bool old = spare.frame + (spare.large() ? kLargeSpareFrames : kSpareFrames) < frame_;
        if (old) SDL_DestroyTexture(spare.texture);
        return old;
    });
}

}  // namespace qv
