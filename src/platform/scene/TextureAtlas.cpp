#include "platform/scene/internal/TextureAtlas.h"

#include <algorithm>
#include <cstring>

namespace qv {

namespace {

// Shelf heights are rounded up to this, so that pictures of about the same height share them.
constexpr int kShelfStep = 8;

}  // namespace

std::optional<SDL_Point> TextureAtlas::allocate(Page& page, int w, int h) {
    const int height = (h + kShelfStep - 1) / kShelfStep * kShelfStep;
    for (Shelf& shelf : page.shelves) {
        if (shelf.height != height) continue;
        for (auto it = shelf.free.begin(); it != shelf.free.end(); ++it) {
            if (it->second < w) continue;
            const SDL_Point at{it->first, shelf.y};
            it->first += w;
            it->second -= w;
            if (it->second == 0) shelf.free.erase(it);
            return at;
        }
    }
    // An emptied shelf of another height is taken, what it has beyond the height kept as an
    // empty shelf of its own: pictures come and go with the screens, and shelves kept at the
    // heights of the pictures gone would leave no room for those of another screen.
    for (std::size_t i = 0; i < page.shelves.size(); ++i) {
        Shelf& shelf = page.shelves[i];
        if (shelf.height < height || !shelf.empty()) continue;
        const Shelf rest{shelf.y + height, shelf.height - height, {{0, kPageSize}}};
        shelf.height = height;
        shelf.free = {{w, kPageSize - w}};
        const SDL_Point at{0, shelf.y};
        if (rest.height > 0) page.shelves.insert(page.shelves.begin() + static_cast<std::ptrdiff_t>(i) + 1, rest);
        return at;
    }
    if (page.nextY + height > kPageSize) return std::nullopt;
    Shelf shelf{page.nextY, height, {{w, kPageSize - w}}};
    page.nextY += height;
    page.shelves.push_back(std::move(shelf));
    return SDL_Point{0, page.shelves.back().y};
}

std::optional<TextureAtlas::Slot> TextureAtlas::place(const std::uint8_t* pixels, int w, int h, int stride) {
    if (!fits(w, h)) return std::nullopt;

    const int rw = w + 2, rh = h + 2;
    std::optional<SDL_Point> at;
    int pageIndex = 0;
    while (pageIndex < static_cast<int>(pages_.size()) && !(at = allocate(pages_[pageIndex], rw, rh))) ++pageIndex;
    if (!at) {
        if (static_cast<int>(pages_.size()) >= kMaxPages) return std::nullopt;
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
        if (!t) return std::nullopt;
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        pages_.push_back({t, {}, 0});
        at = allocate(pages_.back(), rw, rh);
        if (!at) return std::nullopt;
    }
    // The picture in its ring of edge texels.
    scratch_.resize(static_cast<std::size_t>(rw) * static_cast<std::size_t>(rh));
    for (int y = 0; y < rh; ++y) {
        const int sy = std::clamp(y - 1, 0, h - 1);
        const auto* row = reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::size_t>(sy) * stride);
        std::uint32_t* out = scratch_.data() + static_cast<std::size_t>(y) * rw;
        out[0] = row[0];
        std::memcpy(out + 1, row, static_cast<std::size_t>(w) * 4);
        out[rw - 1] = row[w - 1];
    }
    const SDL_Rect rect{at->x, at->y, rw, rh};
    SDL_UpdateTexture(pages_[pageIndex].texture, &rect, scratch_.data(), rw * 4);
    return Slot{pageIndex, at->x + 1, at->y + 1, w, h};
}

void TextureAtlas::free(const Slot& slot) {
    if (slot.page < 0 || slot.page >= static_cast<int>(pages_.size())) return;
    Page& page = pages_[slot.page];
    const int x = slot.x - 1, y = slot.y - 1, w = slot.w + 2;
    // Shelves lie in the order of their places, top down.
    auto shelf = std::find_if(page.shelves.begin(), page.shelves.end(), [&](const Shelf& s) { return s.y == y; });
    if (shelf == page.shelves.end()) return;
    auto it = std::lower_bound(shelf->free.begin(), shelf->free.end(), std::pair<int, int>{x, 0});
    it = shelf->free.insert(it, {x, w});
    // Joined with the runs it touches.
    if (auto next = it + 1; next != shelf->free.end() && it->first + it->second == next->first) {
        it->second += next->second;
        shelf->free.erase(next);
    }
    if (it != shelf->free.begin()) {
        auto prev = it - 1;
        if (prev->first + prev->second == it->first) {
            prev->second += it->second;
            shelf->free.erase(it);
        }
    }
    if (!shelf->empty()) return;
    // An empty shelf joins the empty ones next to it, and the last gives its rows back.
    if (auto next = shelf + 1; next != page.shelves.end() && next->empty()) {
        shelf->height += next->height;
        page.shelves.erase(next);
    }
    if (shelf != page.shelves.begin() && (shelf - 1)->empty()) {
        (shelf - 1)->height += shelf->height;
        shelf = page.shelves.erase(shelf) - 1;
    }
    if (shelf + 1 == page.shelves.end()) {
        page.nextY = shelf->y;
        page.shelves.erase(shelf);
    }
}

TexturePart TextureAtlas::part(const Slot& slot) const {
    const float size = kPageSize;
    return {pages_[static_cast<std::size_t>(slot.page)].texture,
            float(slot.x) / size,
            float(slot.y) / size,
            float(slot.x + slot.w) / size,
            float(slot.y + slot.h) / size,
            double(slot.w),
            double(slot.h),
            {}};
}

void TextureAtlas::release() {
    for (const Page& page : pages_) SDL_DestroyTexture(page.texture);
    pages_.clear();
}

}  // namespace qv
