/*
 * Checks how a scene gets its room pictures: drawn at once when a room is entered without one, or
 * ahead of time on a background worker whose results reach the scene through a queue. Finished
 * pictures go into a cache of five with an eviction order, and a pending set keeps a room from
 * being queued twice. The tests move the world to a room, call syncRoom, and let the background
 * work finish at a chosen point, so that early, late, failed and orphaned results can be told
 * apart.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "scene/FXSystem.h"

namespace qv {
namespace {

std::vector<std::int64_t> order(const GameScene& s) { return s.roomTextureOrder; }

// Moves the world to the room directly, without a transition, so the sync meets a room change with
// no warning.
void show(GameScene& s, std::int64_t room) {
    s.world.roomIndex = room;
    s.syncRoom();
}

TEST(RoomPresentation, TheFirstSyncDrawsTheStartRoomAtOnceBuildsItsDoorsAndQueuesEveryNeighbour) {
    QuietScene q;
    GameScene& s = *q.scene;
    s.setUp();
    const Room& start = s.world.currentRoom();
    EXPECT_EQ(s.shownRoom, s.world.roomIndex);
    ASSERT_TRUE(s.roomSprite->texture);
    // The cache and the sprite share one texture object, so a room that is shown is also cached.
    EXPECT_EQ(s.roomTextures.at(start.id), s.roomSprite->texture);
    ASSERT_EQ(s.doorNodes.size(), start.doors.size());
    for (std::size_t i = 0; i < start.doors.size(); ++i) {
        EXPECT_EQ(s.doorNodes[i].door, start.doors[i]);
        EXPECT_EQ(s.doorNodes[i].node->parent(), s.doorLayer.get());
        EXPECT_TRUE(s.doorNodes[i].look);  // the node sync gave it its look in the same frame
        EXPECT_TRUE(s.pendingRoomRenders.count(start.doors[i].toRoom));
    }
    q.finishBackground();
    EXPECT_TRUE(s.pendingRoomRenders.empty());
    for (const Door& d : start.doors) EXPECT_TRUE(s.roomTextures.count(d.toRoom));
}

// A run's first room begun in the background before the scene is shown: the first sync waits
// for it instead of painting it again at once, and it is shown when it comes back. A later
// room still being drawn is painted at once when it is entered.
TEST(RoomPresentation, TheFirstRoomBegunInTheBackgroundIsAwaitedAndALaterOneIsNot) {
    QuietScene q;
    GameScene& s = *q.scene;
    const std::int64_t start = s.world.roomIndex;
    // Marks the room as pending before setUp runs, which is why the first sync leaves the sprite
    // empty instead of drawing.
    s.prerenderRoom(start);
    s.setUp();
    EXPECT_FALSE(s.roomSprite->texture);
    EXPECT_EQ(s.roomPicturesPaintedNow, 0);
    q.finishBackground();
    ASSERT_TRUE(s.roomSprite->texture);
    EXPECT_EQ(s.roomTextures.at(start), s.roomSprite->texture);

    const std::int64_t next = s.world.currentRoom().doors.front().toRoom;
    s.roomTextures.erase(next);
    // The pending entry is made by hand, with no job behind it, so the picture that appears next
    // can only have been drawn on entry.
    s.pendingRoomRenders.insert(next);  // asked for, not back yet
    show(s, next);
    EXPECT_TRUE(s.roomSprite->texture);
    EXPECT_EQ(s.roomPicturesPaintedNow, 1);
}

TEST(RoomPresentation, TheCacheKeepsFiveAndNeverEvictsTheShownRoom) {
    struct Case {
        const char* what;
        std::int64_t shown;
        std::vector<std::int64_t> cached;  // in turn
        std::vector<std::int64_t> left;    // the order afterwards
    };
    // Second case: adding 5 makes six, 0 is the oldest but on show, so it moves to the end and 1
    // goes, leaving 2, 3, 4, 5, 0. Third case: caching 0 again gives 1, 2, 0, then 3, 4 and 5
    // follow, and 1 is dropped as the oldest.
    const Case cases[] = {
        {"six rooms: the oldest goes", 5, {0, 1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
        {"the oldest is shown: the next oldest goes", 0, {0, 1, 2, 3, 4, 5}, {2, 3, 4, 5, 0}},
        {"a room cached again moves to the end", 8, {0, 1, 2, 0, 3, 4, 5}, {2, 0, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        QuietScene q;
        GameScene& s = *q.scene;
        // Set by hand without setUp, so the cache starts empty and holds nothing but the rooms
        // listed in the case.
        s.shownRoom = c.shown;
        for (std::int64_t room : c.cached) s.cacheRoomTexture(std::make_shared<Texture>(Bitmap(), 1, 1), room);
        EXPECT_EQ(order(s), c.left) << c.what;
        EXPECT_EQ(s.roomTextures.size(), c.left.size()) << c.what;
        for (std::int64_t room : c.left) EXPECT_TRUE(s.roomTextures.count(room)) << c.what;
    }
}

TEST(RoomPresentation, ACacheHitDoesNotRefreshTheOrder) {
    QuietScene q;
    GameScene& s = *q.scene;
    for (std::int64_t room : {0, 1, 2, 3, 4}) s.cacheRoomTexture(std::make_shared<Texture>(Bitmap(), 1, 1), room);
    const TextureRef first = s.roomTextures.at(0);
    const int painted = q.painted;
    // A hit returns the stored texture without painting and without moving the room in the order.
    // Eviction therefore goes by when a room was cached, not by when it was last used.
    EXPECT_EQ(s.roomTexture(0), first);
    EXPECT_EQ(q.painted, painted);
    EXPECT_EQ(order(s), (std::vector<std::int64_t>{0, 1, 2, 3, 4}));
    s.shownRoom = 5;
    s.cacheRoomTexture(std::make_shared<Texture>(Bitmap(), 1, 1), 5);
    EXPECT_FALSE(s.roomTextures.count(0));  // shown often, still the first to go
}

TEST(RoomPresentation, ALateBackgroundResultIsDroppedAndItsPendingEntryCleared) {
    QuietScene q;
    GameScene& s = *q.scene;
    s.setUp();
    const std::int64_t next = s.world.currentRoom().doors.front().toRoom;
    ASSERT_TRUE(s.pendingRoomRenders.count(next));
    // The worker is done but its results wait in the queue, so the scene still counts the room as
    // pending and has no picture for it.
    q.worker.waitIdle();  // drawn, but not handed back yet
    const int before = q.painted;
    show(s, next);
    EXPECT_EQ(q.painted, before + 1);  // drawn at once on entry
    const TextureRef atOnce = s.roomTextures.at(next);
    EXPECT_EQ(s.roomSprite->texture, atOnce);
    // The queued picture now arrives second. The one on show has to stay, or cache and sprite
    // would hold different textures, but the pending entry must go so that the room can be
    // requested again later.
    q.queue.drain();
    EXPECT_FALSE(s.pendingRoomRenders.count(next));
    EXPECT_EQ(s.roomTextures.at(next), atOnce);
}

TEST(RoomPresentation, ATransitionAsksForItsTargetEveryFrameButQueuesItOnce) {
    QuietScene q;
    GameScene& s = *q.scene;
    s.setUp();
    q.finishBackground();
    const std::int64_t far = static_cast<std::int64_t>(s.world.dungeon.rooms.size()) - 1;
    s.roomTextures.erase(far);
    // The map and the order list describe the same rooms, so the room is taken out of both.
    std::erase(s.roomTextureOrder, far);
    s.world.transition = RoomTransition{s.world.roomIndex, far, Direction::north, 0, false};
    const int before = q.painted;
    // Both calls find the target missing from the cache; the pending entry made by the first keeps
    // the second from queuing it again, hence one painting in all.
    s.syncRoom();
    s.syncRoom();
    EXPECT_TRUE(s.pendingRoomRenders.count(far));
    q.finishBackground();
    EXPECT_EQ(q.painted, before + 1);
    EXPECT_TRUE(s.roomTextures.count(far));
}

TEST(RoomPresentation, ARoomPictureThatFailsIsNotCachedAndIsTriedAgain) {
    struct Case {
        const char* what;
        bool backgroundFailsToo;
    };
    for (const Case c : {Case{"the background retry brings it", false}, Case{"shown again, drawn again", true}}) {
        QuietScene q;
        GameScene& s = *q.scene;
        const std::int64_t start = s.world.roomIndex;
        // The first draw (at once) fails; the background one too when the case says so.
        std::atomic<int> failsLeft = c.backgroundFailsToo ? 2 : 1;
        // fetch_sub returns the value before the subtraction: starting from 1, the first draw sees
        // 1 and fails, the next sees 0 and succeeds. The room is compared first, so drawing other
        // rooms uses up no failures.
        q.failing = [&](int room) { return room == start && failsLeft.fetch_sub(1) > 0; };
        s.setUp();
        EXPECT_FALSE(s.roomSprite->texture) << c.what;  // nothing shown this frame
        EXPECT_FALSE(s.roomTextures.count(start)) << c.what;
        q.finishBackground();
        if (!c.backgroundFailsToo) {
            ASSERT_TRUE(s.roomTextures.count(start)) << c.what;
            EXPECT_EQ(s.roomSprite->texture, s.roomTextures.at(start)) << c.what;
            continue;
        }
        EXPECT_FALSE(s.roomTextures.count(start)) << c.what;
        // With the entry cleared the room is not stuck waiting for a job that has already failed;
        // leaving and coming back draws it again.
        EXPECT_FALSE(s.pendingRoomRenders.count(start)) << c.what;
        show(s, s.world.currentRoom().doors.front().toRoom);
        show(s, start);
        ASSERT_TRUE(s.roomSprite->texture) << c.what;
        EXPECT_EQ(s.roomTextures.at(start), s.roomSprite->texture) << c.what;
    }
}

TEST(RoomPresentation, ARoomChangeClearsTheEffectsChestAndBoss) {
    QuietScene q;
    GameScene& s = *q.scene;
    s.setUp();
    // An effect and a chest node both exist before the room changes, so finding them gone
    // afterwards shows that the change removed them.
    s.fx->sparks({1, 1, 1}, 4, std::nullopt, 0, 0);
    s.world.chest = Chest{{100, 100}, LootItem::all().front(), false};
    s.syncNodes();
    ASSERT_TRUE(s.chestNode);
    s.world.chest.reset();
    show(s, s.world.currentRoom().doors.front().toRoom);
    EXPECT_TRUE(s.fx->items().empty());
    EXPECT_FALSE(s.chestNode);
    EXPECT_FALSE(s.bossNode);
}

TEST(RoomPresentation, ABackgroundResultAfterTheSceneIsGoneIsDropped) {
    // Declared outside the block so that both outlive the scene that uses them.
    BackgroundWorker worker(1);
    MainQueue queue;
    {
        QuietScene q;
        q.scene->services.worker = &worker;
        q.scene->services.queue = &queue;
        q.scene->setUp();
        // Lets the drawing finish first, so the results are already in the queue when the scene is
        // released.
        worker.waitIdle();
        q.scene.reset();
    }
    EXPECT_GT(queue.drain(), 0);  // runs without touching the gone scene
}

}  // namespace
}  // namespace qv
