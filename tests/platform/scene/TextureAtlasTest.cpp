#include "platform/scene/internal/TextureAtlas.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace qv {
namespace {

// The atlas on SDL's software renderer, whose pages can be read back texel for texel.
class TextureAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, TextureAtlas::kPageSize, TextureAtlas::kPageSize, 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(surface_);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_TRUE(renderer_);
        atlas_.emplace(renderer_);
    }
    void TearDown() override {
        atlas_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }

    // The page's texels in [x, x + w) x [y, y + h), copied unfiltered onto the surface.
    std::vector<std::uint32_t> read(const TextureAtlas::Slot& slot, int x, int y, int w, int h) {
        SDL_Texture* page = atlas_->part(slot).texture;
        SDL_SetTextureBlendMode(page, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(page, SDL_ScaleModeNearest);
        const SDL_Rect r{x, y, w, h};
        SDL_RenderCopy(renderer_, page, &r, &r);
        std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
        SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4);
        return out;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::optional<TextureAtlas> atlas_;
};

struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * w + x]; }
};

Picture randomPicture(std::mt19937& random, int maxSide) {
    std::uniform_int_distribution<int> side(1, maxSide);
    Picture p{side(random), side(random), {}};
    p.pixels.resize(static_cast<std::size_t>(p.w) * p.h);
    for (std::uint32_t& px : p.pixels) px = random() | 0xff000000u;  // opaque: read back as written
    return p;
}

bool overlap(const TextureAtlas::Slot& a, const TextureAtlas::Slot& b) {
    // With their rings.
    return a.page == b.page && a.x - 1 < b.x + b.w + 1 && b.x - 1 < a.x + a.w + 1 && a.y - 1 < b.y + b.h + 1 &&
           b.y - 1 < a.y + a.h + 1;
}

// Pictures placed and freed at random: each stays where it was placed, on its page, apart from
// every other one, in its ring of edge texels, while room freed is placed anew.
TEST_F(TextureAtlasTest, PicturesPlacedAndFreedAtRandomKeepTheirTexelsAndTheirRings) {
    std::mt19937 random(1234);
    std::map<int, std::pair<TextureAtlas::Slot, Picture>> live;
    int next = 0, placedAfterFree = 0;
    bool freed = false;
    for (int step = 0; step < 600; ++step) {
        if (!live.empty() && random() % 3 == 0) {
            auto it = live.begin();
            std::advance(it, random() % live.size());
            atlas_->free(it->second.first);
            live.erase(it);
            freed = true;
            continue;
        }
        const Picture p = randomPicture(random, step % 7 == 0 ? TextureAtlas::kTallest : 40);
        const auto slot = atlas_->place(reinterpret_cast<const std::uint8_t*>(p.pixels.data()), p.w, p.h, p.w * 4);
        if (!slot) continue;
        placedAfterFree += freed;
        ASSERT_GE(slot->x, 1);
        ASSERT_GE(slot->y, 1);
        ASSERT_LE(slot->x + slot->w + 1, TextureAtlas::kPageSize);
        ASSERT_LE(slot->y + slot->h + 1, TextureAtlas::kPageSize);
        for (const auto& [id, other] : live) ASSERT_FALSE(overlap(*slot, other.first)) << step;
        live[next++] = {*slot, p};
    }
    EXPECT_GT(placedAfterFree, 0);
    EXPECT_LE(atlas_->pageCount(), TextureAtlas::kMaxPages);
    for (const auto& [id, entry] : live) {
        const auto& [slot, p] = entry;
        SCOPED_TRACE(id);
        const std::vector<std::uint32_t> texels = read(slot, slot.x - 1, slot.y - 1, slot.w + 2, slot.h + 2);
        for (int y = 0; y < slot.h + 2; ++y) {
            for (int x = 0; x < slot.w + 2; ++x) {
                const std::uint32_t want = p.at(std::clamp(x - 1, 0, p.w - 1), std::clamp(y - 1, 0, p.h - 1));
                ASSERT_EQ(texels[static_cast<std::size_t>(y) * (slot.w + 2) + x], want) << x << "," << y;
            }
        }
        const TexturePart part = atlas_->part(slot);
        EXPECT_EQ(part.u0 * TextureAtlas::kPageSize, slot.x);
        EXPECT_EQ(part.v1 * TextureAtlas::kPageSize, slot.y + slot.h);
        EXPECT_EQ(part.texelsWide, slot.w);
    }
}

TEST_F(TextureAtlasTest, WhatIsTooLargeOrFindsNoRoomIsNotPlaced) {
    std::vector<std::uint32_t> pixels(1000 * 300, 0xff102030u);
    const auto* data = reinterpret_cast<const std::uint8_t*>(pixels.data());
    EXPECT_FALSE(atlas_->place(data, 10, TextureAtlas::kTallest + 1, 1000 * 4));
    EXPECT_FALSE(atlas_->place(data, TextureAtlas::kWidest + 1, 10, 1000 * 4));
    EXPECT_FALSE(atlas_->place(data, 0, 10, 1000 * 4));
    // Pages full of the largest pictures: one more finds no room, and one freed makes room.
    std::vector<TextureAtlas::Slot> slots;
    while (auto slot = atlas_->place(data, TextureAtlas::kTallest, TextureAtlas::kTallest, 1000 * 4)) {
        slots.push_back(*slot);
    }
    EXPECT_EQ(atlas_->pageCount(), TextureAtlas::kMaxPages);
    EXPECT_FALSE(atlas_->place(data, TextureAtlas::kTallest, TextureAtlas::kTallest, 1000 * 4));
    ASSERT_FALSE(slots.empty());
    atlas_->free(slots[slots.size() / 2]);
    const auto again = atlas_->place(data, TextureAtlas::kTallest, TextureAtlas::kTallest, 1000 * 4);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->page, slots[slots.size() / 2].page);
    EXPECT_EQ(again->x, slots[slots.size() / 2].x);
}

// A screen's pictures go and the next screen's, of other heights, take their room: the rows
// that held them are not kept for pictures of their heights.
TEST_F(TextureAtlasTest, RoomLeftByPicturesOfOneHeightIsTakenByThoseOfAnother) {
    std::vector<std::uint32_t> pixels(500 * 200, 0xff102030u);
    const auto* data = reinterpret_cast<const std::uint8_t*>(pixels.data());
    const auto fill = [&](int w, int h) {
        std::vector<TextureAtlas::Slot> slots;
        while (auto slot = atlas_->place(data, w, h, 500 * 4)) {
            if (slot->page > 0) {
                atlas_->free(*slot);
                break;
            }
            slots.push_back(*slot);
        }
        return slots;
    };
    for (const auto& [w, h] : {std::pair{200, 30}, {490, 70}, {60, 12}, {300, 190}, {200, 30}}) {
        SCOPED_TRACE(h);
        const std::vector<TextureAtlas::Slot> slots = fill(w, h);
        // Nearly the whole page: what a shelf of that height cannot use is left.
        const int shelves = TextureAtlas::kPageSize / ((h + 2 + 7) / 8 * 8);
        EXPECT_EQ(int(slots.size()), shelves * (TextureAtlas::kPageSize / (w + 2)));
        for (const TextureAtlas::Slot& slot : slots) atlas_->free(slot);
    }
    EXPECT_EQ(atlas_->pageCount(), 2);
}

}  // namespace
}  // namespace qv
