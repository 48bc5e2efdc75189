#pragma once

#include <map>
#include <string>

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Texture.h"
#include "platform/dispatch/LiveInstance.h"

namespace qv {

// The pictures drawn so far, by key (see Sprites::textureCache and Sprites::portraitCache).
struct SpriteCaches {
    // Only grows; a texture whose bitmap could not be made is stored empty.
    std::map<std::string, TextureRef> textures;
    // A portrait that could not be made is not stored.
    std::map<std::string, Bitmap> portraits;
};

// The picture layer of the context: the sprite caches, kept for as long as the context lives
// (a renderer built later keeps its GPU copies in step with them and goes first).
class ArtContext {
public:
    ArtContext() : live_(sprites_, "Sprites::textureCache()") {}
    ArtContext(const ArtContext&) = delete;
    ArtContext& operator=(const ArtContext&) = delete;

    SpriteCaches& sprites() { return sprites_; }

private:
    SpriteCaches sprites_;
    LiveInstance<SpriteCaches> live_;
};

}  // namespace qv
