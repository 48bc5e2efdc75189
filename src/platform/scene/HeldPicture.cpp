#include "platform/scene/HeldPicture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/scene/SceneRenderer.h"

namespace qv {

HeldPicture::HeldPicture(SDL_Renderer* renderer, SceneRenderer& scenes) : renderer_(renderer), scenes_(scenes) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

HeldPicture::~HeldPicture() {
    release();
    forgetReady();
    if (spare_) SDL_DestroyTexture(spare_);
}

bool HeldPicture::hold(const Scene& scene, double pixelScale, const Scene* overlay) {
    if (ready_.texture) {
        take(ready_);
        ready_ = {};
        return true;
    }
    const Picture picture = draw(scene, pixelScale, overlay);
    if (!picture.texture) return false;
    take(picture);
    return true;
}

void HeldPicture::makeReady(const Scene& scene, double pixelScale, const Scene* overlay) {
    ready_ = draw(scene, pixelScale, overlay);
}

RenderStats HeldPicture::drawThroughReady(const Scene& scene, double pixelScale, const Scene* overlay) {
    // SDL's software renderer would read every picture back to make it opaque (see draw):
    // there the picture is made in the frames at rest only.
    if (software_) {
        forgetReady();
        return scenes_.render(scene, pixelScale, overlay);
    }
    RenderStats stats;
    ready_ = draw(scene, pixelScale, overlay, &stats);
    if (!ready_.texture) return scenes_.render(scene, pixelScale, overlay);
    copyOver(ready_.texture, 255);
    return stats;
}

void HeldPicture::forgetReady() {
    keepForReuse(ready_.texture);
    ready_ = {};
}

void HeldPicture::keepForReuse(SDL_Texture* texture) {
    if (!texture) return;
    int access = 0;
    if (SDL_QueryTexture(texture, nullptr, &access, nullptr, nullptr) != 0 || access != SDL_TEXTUREACCESS_TARGET) {
        SDL_DestroyTexture(texture);
        return;
    }
    if (spare_) SDL_DestroyTexture(spare_);
    spare_ = texture;
}

HeldPicture::Picture HeldPicture::draw(const Scene& scene, double pixelScale, const Scene* overlay, RenderStats* stats) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return {};
    // Making a window's texture costs a software GL some milliseconds: the one kept ready, or
    // else the one kept for reuse, is drawn over when it fits.
    SDL_Texture* picture = ready_.texture ? ready_.texture : std::exchange(spare_, nullptr);
    ready_ = {};
    int readyW = 0, readyH = 0;
    if (picture && (SDL_QueryTexture(picture, nullptr, nullptr, &readyW, &readyH) != 0 || readyW != w || readyH != h)) {
        SDL_DestroyTexture(picture);
        picture = nullptr;
    }
    const bool made = !picture;
    if (!picture) picture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!picture) return {};
    if (SDL_SetRenderTarget(renderer_, picture) != 0) {
        SDL_DestroyTexture(picture);
        return {};
    }
    RenderStats drawn = scenes_.render(scene, pixelScale, overlay);
    if (made) ++drawn.texturesCreated;
    if (stats) *stats = drawn;
    drawOver();
    SDL_RenderFlush(renderer_);
    // SDL's software blending, in 8 bits, leaves the alpha a step short of opaque under some
    // blended sprites; the picture would let that much of what is beneath it show through.
    std::vector<std::uint8_t> pixels;
    if (software_) {
        pixels.resize(static_cast<std::size_t>(w) * h * 4);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0) pixels.clear();
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    if (!pixels.empty()) {
        for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // ARGB in native (little-endian) order
        SDL_UpdateTexture(picture, nullptr, pixels.data(), w * 4);
    }
    // The target is cleared to the scene's opaque background: the picture is opaque, and drawn
    // over a frame at opacity a it gives a × held + (1 − a) × frame.
    return {picture, !pixels.empty()};
}

void HeldPicture::take(Picture picture) {
    release();
    held_ = picture;
    opacity_ = 1;
}

void HeldPicture::finishDrawing() {
    finishDrawing(held_);
    finishDrawing(ready_);
}

void HeldPicture::finishDrawing(Picture& picture) {
    if (!picture.texture || picture.drawingFinished) return;
    picture.drawingFinished = true;
    // Reading a pixel back waits for the drawing that made it.
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, picture.texture) != 0) return;
    const SDL_Rect corner{0, 0, 1, 1};
    std::uint32_t pixel = 0;
    SDL_RenderReadPixels(renderer_, &corner, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    SDL_SetRenderTarget(renderer_, before);
}

bool HeldPicture::hold(const Bitmap& picture) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || picture.width() != w || picture.height() != h) return false;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!texture) return false;
    // ARGB in native (little-endian) order, as the canvas paints it.
    if (SDL_UpdateTexture(texture, nullptr, picture.data(), picture.stride()) != 0) {
        SDL_DestroyTexture(texture);
        return false;
    }
    take({texture, true});
    return true;
}

void HeldPicture::setOpacity(double opacity) { opacity_ = std::clamp(opacity, 0.0, 1.0); }

void HeldPicture::release() {
    keepForReuse(held_.texture);
    held_ = {};
    opacity_ = 1;
}

void HeldPicture::drawOver() {
    if (!held_.texture || !(opacity_ > 0)) return;
    copyOver(held_.texture, static_cast<Uint8>(std::lround(opacity_ * 255)));
}

void HeldPicture::copyOver(SDL_Texture* texture, Uint8 alpha) {
    // Whole, it is copied as it is: blending would let what is beneath show through wherever
    // the renderer's rounding left the picture's alpha a step short of opaque.
    SDL_SetTextureBlendMode(texture, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(texture, alpha);
    // At its own pixel size: a window resized while it is held shows it as it was, not
    // stretched (what the window gained shows the frame beneath).
    int w = 0, h = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return;
    const SDL_Rect place{0, 0, w, h};
    SDL_RenderCopy(renderer_, texture, nullptr, &place);
}

}  // namespace qv
