/*
 * Renders a scene through SDL's software renderer into a surface in memory and copies the result
 * out as a premultiplied bitmap. `create` builds the surface, the SDL renderer on it, then the
 * scene renderer and the held picture that use both. `render` draws, flushes and converts, and
 * leaves its counts for `lastStats`. All of it lives in one Impl, so moving a target leaves the
 * old one without any, fit only to be assigned to or destroyed.
 */
#include "platform/scene/OffscreenTarget.h"

#include <SDL.h>

#include <cstring>
#include <vector>

namespace qv {

struct OffscreenTarget::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<SceneRenderer> renderer;
    std::unique_ptr<HeldPicture> held;
    RenderStats stats;

    // Tears down in the reverse order of creation: the held picture was given the scene renderer,
    // and the SDL renderer draws into the surface. The null checks matter when `create` gives up
    // halfway.
    ~Impl() {
        held.reset();
        renderer.reset();  // its textures belong to the SDL renderer
        if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

std::optional<OffscreenTarget> OffscreenTarget::create(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0 || pixelWidth > 16384 || pixelHeight > 16384) return std::nullopt;
    auto impl = std::make_unique<Impl>();
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!impl->surface) return std::nullopt;
    impl->sdlRenderer = SDL_CreateSoftwareRenderer(impl->surface);
    // Returning here lets Impl's destructor free the surface already made.
    if (!impl->sdlRenderer) return std::nullopt;
    impl->renderer = std::make_unique<SceneRenderer>(impl->sdlRenderer);
    impl->held = std::make_unique<HeldPicture>(impl->sdlRenderer, *impl->renderer);
    return OffscreenTarget(std::move(impl));
}

OffscreenTarget::OffscreenTarget(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OffscreenTarget::OffscreenTarget(OffscreenTarget&&) noexcept = default;
OffscreenTarget& OffscreenTarget::operator=(OffscreenTarget&&) noexcept = default;
OffscreenTarget::~OffscreenTarget() = default;

int OffscreenTarget::pixelWidth() const { return impl_->surface->w; }
int OffscreenTarget::pixelHeight() const { return impl_->surface->h; }
RenderStats OffscreenTarget::lastStats() const { return impl_->stats; }
SceneRenderer& OffscreenTarget::renderer() { return *impl_->renderer; }
HeldPicture& OffscreenTarget::heldPicture() { return *impl_->held; }

Bitmap OffscreenTarget::render(const Scene& scene, double pixelScale, const Scene* overlay) {
    // The counts are taken before the held picture is drawn over the scene.
    impl_->stats = impl_->renderer->render(scene, pixelScale, overlay);
    impl_->held->drawOver();
    // SDL may queue draws, so they must reach the surface before its pixels are read.
    SDL_RenderFlush(impl_->sdlRenderer);
    SDL_Surface* s = impl_->surface;
    const int w = s->w;
    const int h = s->h;
    const int stride = bitmapStrideForWidth(w);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * h);
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    for (int y = 0; y < h; ++y) {
        // The surface's pitch and the bitmap's stride are both in bytes and may differ, so each
        // row's start is computed separately.
        const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        auto* dst = reinterpret_cast<std::uint32_t*>(pixels.data() + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            // The surface holds straight colour; bitmaps are premultiplied.
            const std::uint32_t p = src[x];
            const std::uint32_t a = p >> 24;
            if (a == 255) {
                dst[x] = p;
            } else {
                // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 =
                // 100. Alpha 0 turns any colour into 0.
                auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
                dst[x] = (a << 24) | (mul((p >> 16) & 255) << 16) | (mul((p >> 8) & 255) << 8) | mul(p & 255);
            }
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return Bitmap(w, h, stride, std::move(pixels));
}

}  // namespace qv
