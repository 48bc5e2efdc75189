#pragma once

// Small pictures packed onto a few large textures, so that the pictures drawn one after another
// share a texture and go out as one draw: a software GL takes up its whole sampling state again
// with every change of texture, which costs more than drawing a small picture.
//
// Each picture has a ring of its own edge texels around it, so that filtering at its edges reads
// what it would read at the edges of a texture of its own. Pages are made when first needed, up
// to a bound; a picture that fits nowhere gets none. Must be destroyed before its SDL renderer.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/scene/internal/TexturePart.h"

namespace qv {

class TextureAtlas {
public:
    // A picture's place: its page and its texels (the ring around them not counted).
    struct Slot {
        int page = -1;
        int x = 0, y = 0, w = 0, h = 0;
    };

    static constexpr int kPageSize = 1024;
    static constexpr int kMaxPages = 4;
    // Pictures up to this size are placed.
    static constexpr int kWidest = 512;
    static constexpr int kTallest = 256;

    explicit TextureAtlas(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureAtlas() { release(); }
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    static bool fits(int w, int h) { return w > 0 && h > 0 && w <= kWidest && h <= kTallest; }
    // Places w x h pixels (premultiplied ARGB rows `stride` bytes apart) and uploads them; none
    // when there is no room or no page can be made.
    std::optional<Slot> place(const std::uint8_t* pixels, int w, int h, int stride);
    // Gives a slot's room back (its texels are left as they are until written over).
    void free(const Slot& slot);
    TexturePart part(const Slot& slot) const;
    // Frees every page.
    void release();

    int pageCount() const { return static_cast<int>(pages_.size()); }

private:
    // A row of slots of one height; the free runs along it, in order.
    struct Shelf {
        int y = 0, height = 0;
        std::vector<std::pair<int, int>> free;  // [x, x + length)

        bool empty() const { return free.size() == 1 && free[0] == std::pair{0, kPageSize}; }
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        std::vector<Shelf> shelves;
        int nextY = 0;
    };

    // Room for w x h texels (the ring included) on the page: its top-left.
    static std::optional<SDL_Point> allocate(Page& page, int w, int h);

    SDL_Renderer* renderer_;
    std::vector<Page> pages_;
    std::vector<std::uint32_t> scratch_;
};

}  // namespace qv
