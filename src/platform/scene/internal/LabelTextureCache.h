#pragma once

// The textures of the labels drawn, keyed by text, face, size and scale, kept within a bound
// of bytes (SceneRenderer::kLabelCacheBytes), the least recently drawn going first. A small
// label is placed on the GPU texture cache's atlas, any other gets a texture from, and gives it
// back to, its spares.
//
// A label put together from its characters' pictures (LabelPictures) is drawn in pieces when
// the atlas takes them: each character's picture is placed there once, and a text that changes
// every frame (the run's timer) is then neither drawn nor uploaded again. A piece's picture
// holds its character's columns and an empty column on either side, and it is drawn from the
// middle of one to the middle of the other: with an empty column between the inks of
// neighbours, a pixel samples the texels it would sample from the whole picture, filtered or
// not, and a pixel between pieces would sample none but empty ones.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/scene/DrawList.h"
#include "platform/scene/internal/LabelPictures.h"
#include "platform/scene/internal/TextureAtlas.h"
#include "platform/scene/internal/TexturePart.h"

namespace qv {

class GpuTextureCache;
struct RenderStats;

class LabelTextureCache {
public:
    struct Entry {
        // The label's box (its bitmap is rounded up to whole pixels).
        TexturePart part;
        std::optional<TextureAtlas::Slot> slot;  // when on the atlas
        std::uint64_t lastUsed = 0;
        int framesDrawn = 0;
        std::size_t bytes = 0;
    };

    // Label renders are counted in `stats`.
    LabelTextureCache(GpuTextureCache& textures, RenderStats& stats);
    ~LabelTextureCache();
    LabelTextureCache(const LabelTextureCache&) = delete;
    LabelTextureCache& operator=(const LabelTextureCache&) = delete;

    // One character's piece: its picture spread over the label's texel columns [x0, x1).
    struct Piece {
        TexturePart part;
        double x0 = 0, x1 = 0;
    };

    // The label's texture at `scale` pixels per point, drawn when not kept; none when it
    // cannot be made.
    const Entry* texture(const LabelText& label, double scale);
    // The pieces the label is drawn in at `scale`, in `out`, their pictures placed when not
    // kept; false when it is drawn whole from `texture`.
    bool pieces(const LabelText& label, double scale, std::vector<Piece>& out);
    // Lets go the labels shown for a frame or two that are gone (a timer's texts), and the
    // least recently drawn beyond the bound (never those of this frame).
    void collect(std::size_t boundBytes);
    void release();

    std::size_t count() const { return labels_.size(); }
    std::size_t bytes() const { return bytes_; }

private:
    // A label drawn in no more frames than this is let go once it is not drawn.
    static constexpr int kTransientFrames = 2;
    using Key = std::tuple<std::string, int, double, double>;
    // A piece not drawn in this many frames gives its room on the atlas back (within as many
    // more).
    static constexpr std::uint64_t kPieceFrames = 600;
    // A character's picture on the atlas (none without ink), and its ink's columns in the
    // label's bitmap.
    struct PieceSlot {
        std::optional<TextureAtlas::Slot> slot;
        int x = 0, width = 0;
        std::uint64_t lastUsed = 0;
    };

    GpuTextureCache& textures_;
    RenderStats& stats_;
    LabelPictures pictures_;
    std::map<Key, Entry> labels_;
    std::size_t bytes_ = 0;
    // The labels drawn in no more than kTransientFrames frames yet: those that collect may let
    // go as gone, found without a walk through all those kept.
    std::vector<std::map<Key, Entry>::iterator> young_;
    std::map<LabelPictures::CellKey, PieceSlot> pieces_;

    void drop(Entry& entry);
    // The piece of the character at `place`, placed when not kept; none when it cannot be.
    const PieceSlot* pieceSlot(const LabelText& label, double scale, std::size_t place);
};

}  // namespace qv
