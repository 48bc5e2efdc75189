#include "platform/scene/internal/LabelTextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/scene/SceneRenderer.h"
#include "platform/scene/TexturePixels.h"
#include "platform/scene/internal/GpuTextureCache.h"

namespace qv {

LabelTextureCache::LabelTextureCache(GpuTextureCache& textures, RenderStats& stats) : textures_(textures), stats_(stats) {}

LabelTextureCache::~LabelTextureCache() { release(); }

void LabelTextureCache::release() {
    for (auto& [key, l] : labels_) {
        if (!l.slot && l.part.texture) SDL_DestroyTexture(l.part.texture);
    }
    labels_.clear();
    young_.clear();
    bytes_ = 0;
    pieces_.clear();  // their pages go with the atlas
}

void LabelTextureCache::drop(Entry& entry) {
    if (entry.slot) {
        textures_.freeSlot(*entry.slot);
    } else {
        textures_.retire(entry.part.texture);
    }
}

const LabelTextureCache::Entry* LabelTextureCache::texture(const LabelText& label, double scale) {
    Key key{label.text, static_cast<int>(label.face), label.fontSize, scale};
    auto it = labels_.find(key);
    if (it == labels_.end()) {
        const std::optional<Bitmap> picture = pictures_.draw(label, scale);
        if (!picture) return nullptr;
        const Bitmap& b = *picture;
        Entry l;
        const double boxWidth = label.boxWidth * scale, boxHeight = label.boxHeight * scale;
        l.slot = textures_.placeInAtlas(b);
        if (l.slot) {
            l.part = textures_.partOf(*l.slot);
            l.part.u1 = l.part.u0 + static_cast<float>(boxWidth / TextureAtlas::kPageSize);
            l.part.v1 = l.part.v0 + static_cast<float>(boxHeight / TextureAtlas::kPageSize);
        } else {
            l.part.texture = textures_.uploadBitmap(b);
            // Not kept: the label is tried again when next drawn (memory may be had by then).
            if (!l.part.texture) return nullptr;
            l.part.u1 = static_cast<float>(boxWidth / b.width());
            l.part.v1 = static_cast<float>(boxHeight / b.height());
        }
        l.part.texelsWide = boxWidth;
        l.part.texelsHigh = boxHeight;
        if (textures_.hasAtlas() && boxWidth > 0 && boxHeight > 0) {
            // The ink in fractions of the box, which the bitmap may pass by part of a pixel.
            const InkBox ink = inkBox(b);
            const double across = b.width() / boxWidth, down = b.height() / boxHeight;
            const auto within = [](double f) { return static_cast<float>(std::min(f, 1.0)); };
            l.part.ink = {within(ink.x0 * across), within(ink.y0 * down), within(ink.x1 * across), within(ink.y1 * down)};
        }
        l.bytes = static_cast<std::size_t>(b.width()) * static_cast<std::size_t>(b.height()) * 4;
        bytes_ += l.bytes;
        ++stats_.labelRenders;
        it = labels_.emplace(std::move(key), l).first;
        young_.push_back(it);
    }
    Entry& entry = it->second;
    if (entry.lastUsed != textures_.frame()) ++entry.framesDrawn;
    entry.lastUsed = textures_.frame();
    return &entry;
}

bool LabelTextureCache::pieces(const LabelText& label, double scale, std::vector<Piece>& out) {
    out.clear();
    if (!LabelPictures::putTogether(label) || !textures_.hasAtlas()) return false;
    const int bitmapWidth = LabelPictures::pixelSize(label, scale)[0];
    const double texelsWide = label.boxWidth * scale, texelsHigh = label.boxHeight * scale;
    int inkEnd = 0;  // past the last column with ink so far
    for (std::size_t place = 0; place < label.text.size(); ++place) {
        const PieceSlot* p = pieceSlot(label, scale, place);
        if (!p) return false;
        if (!p->slot) continue;  // no ink
        if (p->x < inkEnd + 1) return false;
        inkEnd = p->x + p->width;
        const double x0 = p->x - 0.5, x1 = std::min(inkEnd + 0.5, texelsWide);
        if (x1 <= x0) continue;  // beyond the box, which is all that is drawn
        TexturePart part = textures_.partOf(*p->slot);
        part.u0 += static_cast<float>(0.5 / TextureAtlas::kPageSize);
        part.u1 = part.u0 + static_cast<float>((x1 - x0) / TextureAtlas::kPageSize);
        part.v1 = part.v0 + static_cast<float>(texelsHigh / TextureAtlas::kPageSize);
        part.texelsWide = x1 - x0;
        part.texelsHigh = texelsHigh;
        out.push_back({part, x0, x1});
    }
    // The column after the last ink is in the bitmap, so that the whole picture has it empty too.
    return inkEnd + 1 <= bitmapWidth;
}

const LabelTextureCache::PieceSlot* LabelTextureCache::pieceSlot(const LabelText& label, double scale,
                                                                 std::size_t place) {
    LabelPictures::CellKey key = LabelPictures::cellKey(label, scale, place);
    auto it = pieces_.find(key);
    if (it == pieces_.end()) {
        const LabelPictures::Cell* cell = pictures_.cell(label, scale, place);
        if (!cell) return nullptr;
        PieceSlot piece;
        piece.x = cell->x;
        piece.width = cell->width;
        if (cell->width > 0) {
            // The character's columns with an empty one on either side.
            const int w = cell->width + 2, h = LabelPictures::pixelSize(label, scale)[1];
            const int stride = bitmapStrideForWidth(w);
            if (stride <= 0) return nullptr;
            std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h));
            const std::size_t rowBytes = static_cast<std::size_t>(cell->width) * 4;
            for (int y = 0; y < h; ++y) {
                std::memcpy(pixels.data() + static_cast<std::size_t>(y) * stride + 4,
                            cell->pixels.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
            }
            piece.slot = textures_.placeInAtlas(Bitmap(w, h, stride, std::move(pixels)));
            if (!piece.slot) return nullptr;
            ++stats_.labelRenders;
        }
        it = pieces_.emplace(std::move(key), piece).first;
    }
    it->second.lastUsed = textures_.frame();
    return &it->second;
}

void LabelTextureCache::collect(std::size_t boundBytes) {
    const std::uint64_t frame = textures_.frame();
    // Looked for once in as many frames: a frame would otherwise walk through every piece.
    if (frame % kPieceFrames == 0) {
        std::erase_if(pieces_, [&](const auto& entry) {
            const PieceSlot& piece = entry.second;
            if (piece.lastUsed + kPieceFrames >= frame) return false;
            if (piece.slot) textures_.freeSlot(*piece.slot);
            return true;
        });
    }
    // Kept, a text that changes every frame would fill the atlas with its old texts, and the
    // pictures placed after them would lie on pages apart from those drawn next to them.
    std::erase_if(young_, [&](std::map<Key, Entry>::iterator it) {
        Entry& entry = it->second;
        if (entry.framesDrawn > kTransientFrames) return true;  // kept from now on
        if (entry.lastUsed == frame) return false;
        drop(entry);
        bytes_ -= entry.bytes;
        labels_.erase(it);
        return true;
    });
    while (bytes_ > boundBytes) {
        auto oldest = labels_.begin();
        for (auto it = labels_.begin(); it != labels_.end(); ++it) {
            if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
        }
        if (oldest == labels_.end() || oldest->second.lastUsed == frame) break;  // all in this frame
        drop(oldest->second);
        bytes_ -= oldest->second.bytes;
        std::erase(young_, oldest);
        labels_.erase(oldest);
    }
}

}  // namespace qv
