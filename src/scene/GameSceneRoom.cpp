// The shown room: its picture from a cache of a few rooms, drawn ahead in the background,
// and its door sprites.

#include <algorithm>
#include <utility>

#include "art/ScenePictures.h"
#include "art/Sprites.h"
#include "platform/dispatch/BackgroundWorker.h"
#include "platform/dispatch/MainQueue.h"
#include "scene/CharacterNodes.h"
#include "scene/FXSystem.h"
#include "scene/GameScene.h"

namespace qv {

namespace {

Point doorPosition(Direction direction) {
    switch (direction) {
    case Direction::north: return {480, 544};
    case Direction::east: return {928, 288};
    case Direction::south: return {480, 32};
    case Direction::west: return {32, 288};
    }
    return {480, 544};
}

TextureRef roomPictureTexture(Bitmap bitmap) {
    return std::make_shared<Texture>(std::move(bitmap), GameScene::kWorldWidth, GameScene::kWorldHeight);
}

}  // namespace

void GameScene::drawBackdrop(Canvas& ctx) { ScenePictures::drawBackdrop(ctx); }

std::optional<Bitmap> GameScene::paintRoomPictureNow(const Room& room, double scale) {
    if (roomPainter) return roomPainter(room, scale);
    // The main thread waits for this picture: it is drawn in bands at once, the worker helping.
    if (!services.worker) return RoomArt::floorImage(room, scale);
    return RoomArt::floorImageInBands(room, scale, *services.worker, kRoomPictureBands);
}

void GameScene::syncRoom() {
    const std::int64_t i = world.roomIndex;
    if (i != shownRoom) {
        const Room& room = world.dungeon.rooms[static_cast<std::size_t>(i)];
        // The first room's picture, begun in the background before the scene was shown, comes
        // when it is done: the window holds the screen before until then, and no frame waits
        // for it. A later room's picture is needed at once.
        const bool awaited = shownRoom < 0 && pendingRoomRenders.count(room.id) > 0;
        shownRoom = i;
        roomSprite->texture = awaited ? nullptr : roomTexture(room.id);

        for (const DoorNodeEntry& entry : doorNodes) entry.node->removeFromParent();
        doorNodes.clear();
        const RGB accent = RoomArt::accent(room.kind);
        for (const Door& door : room.doors) {
            auto node = std::make_shared<SpriteNode>(Sprites::door(RoomArt::DoorLook::open, accent), Size{64, 64});
            node->position = doorPosition(door.direction);
            doorLayer->addChild(node);
            doorNodes.push_back({door, node, std::nullopt});
        }

        if (chestNode) chestNode->removeFromParent();
        chestNode.reset();
        if (bossNode) bossNode->removeFromParent();
        bossNode.reset();
        fx->clear();

        // A picture that failed to draw is tried again in the background.
        if (!roomSprite->texture) prerenderRoom(room.id);
        for (const Door& door : room.doors) prerenderRoom(door.toRoom);
    } else if (world.transition && !world.transition->switched) {
        prerenderRoom(world.transition->to);
    }
}

TextureRef GameScene::roomTexture(std::int64_t index) {
    if (auto hit = roomTextures.find(index); hit != roomTextures.end()) return hit->second;
    ++roomPicturesPaintedNow;
    std::optional<Bitmap> image =
        paintRoomPictureNow(world.dungeon.rooms[static_cast<std::size_t>(index)], options.roomRenderScale);
    if (!image) return nullptr;
    TextureRef texture = roomPictureTexture(std::move(*image));
    cacheRoomTexture(texture, index);
    return texture;
}

void GameScene::cacheRoomTexture(TextureRef texture, std::int64_t index) {
    roomTextures[index] = std::move(texture);
    std::erase(roomTextureOrder, index);
    roomTextureOrder.push_back(index);
    // The shown room goes back to the end; every other room is a candidate, so this ends.
    while (roomTextureOrder.size() > kRoomCacheSize) {
        const std::int64_t oldest = roomTextureOrder.front();
        roomTextureOrder.erase(roomTextureOrder.begin());
        if (oldest == shownRoom) {
            roomTextureOrder.push_back(oldest);
        } else {
            roomTextures.erase(oldest);
        }
    }
}

void GameScene::prerenderRoom(std::int64_t index) {
    if (roomTextures.count(index) || pendingRoomRenders.count(index)) return;
    // Without a worker and a queue the picture is drawn when the room is shown.
    if (!services.worker || !services.queue) return;
    pendingRoomRenders.insert(index);
    Room room = world.dungeon.rooms[static_cast<std::size_t>(index)];
    const double scale = options.roomRenderScale;
    auto painter = roomPainter;
    MainQueue* results = services.queue;
    BackgroundWorker* worker = services.worker;
    std::weak_ptr<int> alive = alive_;
    worker->submit([room = std::move(room), scale, painter = std::move(painter), results, alive, index, this] {
        std::optional<Bitmap> image = painter ? painter(room, scale) : RoomArt::floorImage(room, scale);
        auto picture = std::make_shared<std::optional<Bitmap>>(std::move(image));
        results->post([picture, alive, index, this] {
            if (alive.expired()) return;
            pendingRoomRenders.erase(index);
            if (roomTextures.count(index) || !*picture) return;
            TextureRef texture = roomPictureTexture(std::move(**picture));
            cacheRoomTexture(texture, index);
            // The shown room whose picture failed to draw at once gets it now.
            if (index == shownRoom && !roomSprite->texture) roomSprite->texture = texture;
        });
    });
}

}  // namespace qv
