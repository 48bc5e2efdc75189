#include "platform/scene/internal/GpuTextureCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/canvas/Texture.h"
#include "platform/scene/SceneRenderer.h"

namespace qv {
namespace {

// The cache on SDL's software renderer, counted as blending premultiplied (the case in which
// a window's texture is kept ready): which texture an upload is written into is the same.
class GpuTextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(surface_);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_TRUE(renderer_);
        cache_.emplace(renderer_, true, stats_);
    }
    void TearDown() override {
        cache_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }

    // A texture named by `tag`: a texture made afresh has no name, whatever address it has.
    SDL_Texture* make(int w, int h, const char* tag) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (t) SDL_SetTextureUserData(t, const_cast<char*>(tag));
        return t;
    }
    static std::string tagOf(SDL_Texture* t) {
        const auto* tag = t ? static_cast<const char*>(SDL_GetTextureUserData(t)) : nullptr;
        return tag ? tag : "fresh";
    }
    SDL_Texture* upload(int w, int h) {
        std::optional<Canvas> canvas = Canvas::create(w, h);
        return canvas ? cache_->uploadBitmap(std::move(*canvas).takeBitmap()) : nullptr;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    RenderStats stats_;
    std::optional<GpuTextureCache> cache_;
};

// A run in a 1280 x 800 window leaves room after room. The copies of a room left behind (its
// picture, 1920 x 1152, and that picture at the size shown) wait beside the window's texture
// kept ready, and the next room's pictures are written into them; of two room pictures left,
// the older goes.
TEST_F(GpuTextureCacheTest, ARoomsTexturesLetGoAreWrittenIntoForTheNextRoom) {
    EXPECT_TRUE(cache_->keepSpare(1280, 800));
    cache_->retire(make(1920, 1152, "first room"));
    cache_->retire(make(1280, 768, "first room shown"));
    cache_->retire(make(1920, 1152, "second room"));
    cache_->retire(make(1280, 768, "second room shown"));
    for (int i = 0; i < 60; ++i) {
        cache_->nextFrame();
        cache_->collectSpares();
    }
    EXPECT_FALSE(cache_->keepSpare(1280, 800)) << "one is waiting";
    const int made = stats_.texturesCreated;
    SDL_Texture* nextRoom = upload(1920, 1152);
    SDL_Texture* nextShown = upload(1280, 768);
    EXPECT_EQ(tagOf(nextRoom), "second room");
    EXPECT_NE(tagOf(nextShown), "fresh");
    SDL_Texture* window = upload(1280, 800);
    EXPECT_NE(window, nullptr);
    EXPECT_EQ(stats_.texturesCreated, made) << "every upload went into a texture kept";
    SDL_DestroyTexture(nextRoom);
    SDL_DestroyTexture(nextShown);
    SDL_DestroyTexture(window);
}

// An opaque picture of w x h pixels in one colour (premultiplied ARGB).
TextureRef opaquePicture(int w, int h, std::uint32_t argb) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) std::memcpy(&pixels[i], &argb, 4);
    return std::make_shared<const Texture>(Bitmap(w, h, w * 4, std::move(pixels)), w, h);
}

// Entering a room replaces its picture by another of the same size: the new one is written
// into the texture of the one left behind, which is written again if shown again. A picture
// drawn in the frame keeps its texture.
TEST_F(GpuTextureCacheTest, ARoomEnteredTakesTheTextureOfTheRoomLeft) {
    const TextureRef first = opaquePicture(400, 300, 0xff204060);
    const TextureRef second = opaquePicture(400, 300, 0xff806040);
    const auto texelOf = [&](SDL_Texture* t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderCopy(renderer_, t, &one, &one);
        std::uint32_t texel = 0;
        SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &texel, 4);
        return texel;
    };
    cache_->nextFrame();
    SDL_Texture* shown = cache_->mainTexture(first);
    EXPECT_EQ(stats_.texturesCreated, 1);
    cache_->nextFrame();
    EXPECT_EQ(cache_->mainTexture(second), shown);
    EXPECT_EQ(texelOf(shown), 0xff806040u);
    cache_->nextFrame();
    EXPECT_EQ(cache_->mainTexture(first), shown) << "a step back takes it back";
    EXPECT_EQ(texelOf(shown), 0xff204060u);
    cache_->nextFrame();
    SDL_Texture* both[] = {cache_->mainTexture(second), cache_->mainTexture(first)};
    EXPECT_NE(both[0], both[1]);
    EXPECT_EQ(stats_.texturesCreated, 2) << "one made afresh in all";
    EXPECT_EQ(texelOf(both[0]), 0xff806040u);
    EXPECT_EQ(texelOf(both[1]), 0xff204060u);
}

}  // namespace
}  // namespace qv
