/*
 * Checks how GameScene::syncNodes turns the world's state into nodes: which nodes exist, in which
 * layer and depth, and with what texture, alpha and scale. The tests write enemies, pickups,
 * projectiles, doors or a chest straight into the world, call syncNodes, and compare the nodes it
 * keeps by id. Animated values follow renderTime, so setting that field fixes them and the
 * expected numbers can be computed. The last tests render the scene into a bitmap and compare the
 * brightness of small squares with and without the thing in question.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "art/Sprites.h"
#include "platform/scene/OffscreenTarget.h"
#include "scene/CharacterNodes.h"
#include "scene/FXSystem.h"
#include "scene/ItemNodes.h"

namespace qv {
namespace {

// The id is the key under which syncNodes keeps the enemy's node, so enemies in one test need
// different ids. Fields not set here keep their defaults.
Enemy enemyAt(std::int64_t id, double x, double y, EnemyKind kind = EnemyKind::chaser) {
    Enemy e;
    e.id = id;
    e.kind = kind;
    e.pos = {x, y};
    return e;
}

Pickup pickupOf(std::int64_t id, PickupKind kind, double x = 300, double y = 300) {
    Pickup p;
    p.id = id;
    p.kind = std::move(kind);
    p.pos = {x, y};
    return p;
}

struct SyncedScene : QuietScene {
    // setUp comes first because it already syncs the starting room. Clearing the lists afterwards
    // leaves just what a test adds; nodes made for earlier entries go with the next syncNodes.
    SyncedScene() {
        scene->setUp();
        scene->world.enemies.clear();
        scene->world.pickups.clear();
        scene->world.projectiles.clear();
        scene->world.hazards.clear();
    }
    GameScene& s() { return *scene; }
};

TEST(NodeSync, NodesAreMadeAndRemovedByIdInTheSameFrame) {
    SyncedScene q;
    GameScene& s = q.s();
    s.world.enemies = {enemyAt(100, 200, 200), enemyAt(101, 300, 200)};
    s.syncNodes();
    ASSERT_EQ(s.enemyNodes.size(), 2u);
    // A shared reference, held so that the node can still be examined after the scene has let go
    // of it.
    const auto first = s.enemyNodes.at(100);
    EXPECT_EQ(first->parent(), s.entityLayer.get());
    // One enemy dies while another appears, and a single sync has to handle both. The newcomer
    // gets a node of its own instead of the one just freed.
    s.world.enemies[0].alive = false;
    s.world.enemies.push_back(enemyAt(102, 400, 200));
    s.syncNodes();
    EXPECT_FALSE(s.enemyNodes.count(100));
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_TRUE(s.enemyNodes.count(101));
    EXPECT_TRUE(s.enemyNodes.count(102));
    EXPECT_NE(s.enemyNodes.at(102), first);
    const auto kept = s.enemyNodes.at(101);
    s.syncNodes();
    EXPECT_EQ(s.enemyNodes.at(101), kept);  // reused, never rebuilt
}

TEST(NodeSync, EveryKindLivesInItsLayer) {
    SyncedScene q;
    GameScene& s = q.s();
    Projectile shot;
    shot.id = 5;
    shot.kind = ProjectileKind::bomb;
    Hazard cloud;
    cloud.id = 6;
    cloud.maxRadius = 40;
    // A full remaining life, so the cloud is present at the first sync.
    cloud.life = cloud.maxLife = 3;
    s.world.projectiles = {shot};
    s.world.hazards = {cloud};
    s.world.pickups = {pickupOf(7, PickupKind::coin(1))};
    s.syncNodes();
    EXPECT_EQ(s.projectileNodes.at(5)->parent(), s.projectileLayer.get());
    EXPECT_TRUE(s.projectileNodes.at(5)->shadow);
    EXPECT_EQ(s.hazardNodes.at(6)->parent(), s.groundLayer.get());
    EXPECT_EQ(s.pickupNodes.at(7)->parent(), s.entityLayer.get());
    s.world.projectiles[0].alive = false;
    s.world.hazards[0].alive = false;
    // Pickups leave through collected, where projectiles and hazards leave through alive.
    s.world.pickups[0].collected = true;
    s.syncNodes();
    EXPECT_TRUE(s.projectileNodes.empty());
    EXPECT_TRUE(s.hazardNodes.empty());
    EXPECT_TRUE(s.pickupNodes.empty());
}

TEST(NodeSync, DepthPutsThePlayerOverAnEnemyAndACoinUnderBothAtOneHeight) {
    SyncedScene q;
    GameScene& s = q.s();
    s.world.player.pos = {400, 300};
    s.world.enemies = {enemyAt(1, 450, 300)};
    s.world.pickups = {pickupOf(2, PickupKind::coin(1), 420, 300)};
    s.syncNodes();
    const double player = s.playerNode->zPosition;
    const double enemy = s.enemyNodes.at(1)->zPosition;
    const double coin = s.pickupNodes.at(2)->zPosition;
    // Depth falls as y rises, so things lower on the screen are drawn in front: 4 * (1 - 300 /
    // 576) is about 1.917. The enemy has exactly that value; at the same height the player lies a
    // little above it and the coin a little below, which settles who covers whom.
    EXPECT_NEAR(enemy, 4 * (1 - 300.0 / 576), 1e-12);
    EXPECT_GT(player, enemy);
    EXPECT_LT(coin, enemy);
}

TEST(NodeSync, AReflectedOrbSwapsItsLookWithoutANewNode) {
    SyncedScene q;
    GameScene& s = q.s();
    Projectile orb;
    orb.id = 9;
    orb.kind = ProjectileKind::orb;
    s.world.projectiles = {orb};
    s.syncNodes();
    const auto node = s.projectileNodes.at(9);
    // Only the kind changes and the id stays, so the sync must notice the difference against
    // kindShown and replace texture and size on the node it already has.
    s.world.projectiles[0].kind = ProjectileKind::reflected;
    s.syncNodes();
    EXPECT_EQ(s.projectileNodes.at(9), node);
    EXPECT_EQ(node->kindShown, ProjectileKind::reflected);
    EXPECT_EQ(node->sprite->texture, Sprites::projectile(ProjectileKind::reflected));
    EXPECT_EQ(node->sprite->size.width, 26);
}

TEST(NodeSync, AChestOpeningSwapsItsTextureAndStopsBreathing) {
    SyncedScene q;
    GameScene& s = q.s();
    const LootItem item = LootItem::all().front();
    s.world.chest = Chest{{200, 200}, item, false};
    s.renderTime = 0.3;
    s.syncNodes();
    ASSERT_TRUE(s.chestNode);
    EXPECT_FALSE(s.chestShownOpen);
    EXPECT_EQ(s.chestNode->texture, Sprites::chest(false, item.rarity));
    // The breathing is a sine of four times renderTime: 0.3 gives sin(1.2), so a scale of about
    // 1.028.
    EXPECT_NEAR(s.chestNode->xScale, 1 + 0.03 * std::sin(1.2), 1e-12);
    EXPECT_EQ(s.chestNode->position.y, 206);
    s.world.chest->opened = true;
    s.syncNodes();
    EXPECT_TRUE(s.chestShownOpen);
    EXPECT_EQ(s.chestNode->texture, Sprites::chest(true, item.rarity));
    // Once open, the chest keeps the scale it had at that moment; a later renderTime must not move
    // it.
    const double kept = s.chestNode->xScale;
    s.renderTime = 1.0;
    s.syncNodes();
    EXPECT_EQ(s.chestNode->xScale, kept);
}

TEST(NodeSync, DoorLooksFollowTheLockAndTheFight) {
    struct Case {
        const char* what;
        bool lockedDoor;
        bool bossDoorUnlocked;
        bool combatLocked;
        RoomArt::DoorLook look;
        bool gold;
    };
    // A locked door shows as locked whether or not there is a fight. Once unlocked, the boss door
    // behaves like a plain one, closed during a fight and open otherwise, and takes the room's
    // accent colour instead of gold.
    const Case cases[] = {
        {"locked boss door", true, false, false, RoomArt::DoorLook::locked, true},
        {"locked boss door in a fight", true, false, true, RoomArt::DoorLook::locked, true},
        {"unlocked boss door in a fight", true, true, true, RoomArt::DoorLook::closed, false},
        {"unlocked boss door", true, true, false, RoomArt::DoorLook::open, false},
        {"plain door in a fight", false, false, true, RoomArt::DoorLook::closed, false},
        {"plain door", false, false, false, RoomArt::DoorLook::open, false},
    };
    for (const Case& c : cases) {
        SyncedScene q;
        GameScene& s = q.s();
        // The room's own doors are replaced by one hand-made entry. Its look is empty, so the sync
        // has to choose one and set the texture.
        s.doorNodes.clear();
        auto node = std::make_shared<SpriteNode>();
        s.doorNodes.push_back({Door{Direction::east, 1, c.lockedDoor}, node, std::nullopt});
        s.world.bossDoorUnlocked = c.bossDoorUnlocked;
        s.world.combatLocked = c.combatLocked;
        s.renderTime = 0.4;
        s.syncNodes();
        EXPECT_EQ(s.doorNodes[0].look, c.look) << c.what;
        const RGB colour = c.gold ? Palette::gold : RoomArt::accent(s.world.currentRoom().kind);
        EXPECT_EQ(node->texture, Sprites::door(c.look, colour)) << c.what;
        // A locked door is steady at 1. At renderTime 0.4 the closed one pulses with ten times the
        // clock, 0.8 + 0.2 * sin(4.0), about 0.65, and the open one with four times, 0.55 + 0.35 *
        // sin(1.6), about 0.90.
        const double alpha = c.look == RoomArt::DoorLook::locked   ? 1
                             : c.look == RoomArt::DoorLook::closed ? 0.8 + 0.2 * std::sin(4.0)
                                                                   : 0.55 + 0.35 * std::sin(1.6);
        EXPECT_NEAR(node->alpha, alpha, 1e-12) << c.what;
        // For the same east door the open look is turned half a circle from the closed and locked
        // ones.
        const double rotation = c.look == RoomArt::DoorLook::open ? -std::numbers::pi / 2 : std::numbers::pi / 2;
        EXPECT_NEAR(node->zRotation, rotation, 1e-12) << c.what;
    }
}

TEST(NodeSync, APickupGlowPulsesAroundTheBaseItsKindWasGiven) {
    struct Case {
        const char* what;
        PickupKind kind;
        double base;
    };
    const LootItem common = LootItem::pool(Rarity::common).front();
    const LootItem epic = LootItem::pool(Rarity::epic).front();
    const Case cases[] = {
        {"coin", PickupKind::coin(1), 0.3},
        {"heart", PickupKind::heart(), 0.3},
        {"common loot", PickupKind::loot(common), 0.3},
        {"epic loot", PickupKind::loot(epic), 0.55},
        {"key", PickupKind::key(), 0.55},
    };
    for (const Case& c : cases) {
        SyncedScene q;
        GameScene& s = q.s();
        s.world.pickups = {pickupOf(3, c.kind)};
        // Starting values at the far ends of the alpha range, so the first frame replaces both.
        double low = 1, high = 0;
        // Ten seconds of frames: the pulse never drifts from its base.
        for (int frame = 0; frame < 600; ++frame) {
            s.renderTime = frame / 60.0;
            s.syncNodes();
            const double a = s.pickupNodes.at(3)->glow->alpha;
            low = std::min(low, a);
            high = std::max(high, a);
        }
        // The glow swings by 0.1 to either side: 0.2 to 0.4 for a coin, 0.45 to 0.65 for a key.
        // The tolerance is there because sixty samples a second need not hit the exact peak.
        EXPECT_NEAR(low, c.base - 0.1, 2e-3) << c.what;
        EXPECT_NEAR(high, c.base + 0.1, 2e-3) << c.what;
    }
}

// Everything a node's look is made of, for comparing two frames.
std::vector<double> looks(const Node& node) {
    std::vector<double> out{node.position.x, node.position.y, node.xScale, node.yScale, node.zRotation, node.alpha};
    // Plain nodes have no blend factor, so sprites contribute one value more.
    if (auto* sprite = dynamic_cast<const SpriteNode*>(&node)) out.push_back(sprite->colorBlendFactor);
    // Children follow their parent depth first, so two lists match position by position while the
    // tree is the same, and a node added or removed changes the length.
    for (const NodeRef& child : node.children()) {
        const auto more = looks(*child);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

TEST(NodeSync, HitStopFreezesEveryNodeAnimation) {
    SyncedScene q;
    GameScene& s = q.s();
    // Puts many kinds of animated things into the room at once: a moving player who is briefly
    // invulnerable, a charger winding up, a coin, an orb, a closed chest and an idle boss.
    s.world.player.vel = {100, 0};
    s.world.player.invuln = 1;
    s.world.enemies = {enemyAt(1, 200, 200, EnemyKind::charger)};
    s.world.enemies[0].state = EnemyState::windup;
    s.world.pickups = {pickupOf(2, PickupKind::coin(1))};
    Projectile orb;
    orb.id = 4;
    orb.kind = ProjectileKind::orb;
    s.world.projectiles = {orb};
    s.world.chest = Chest{{500, 200}, LootItem::all().front(), false};
    s.world.boss = Boss::init({480, 300});
    s.world.boss->state = BossState::idle;
    s.syncNodes();
    s.hitStop = 1;
    // Taken after the sync, so the frames that follow are compared with nodes already in place.
    const auto before = looks(*s.worldNode);
    for (int i = 0; i < 20; ++i) s.tick(1.0 / 60);
    // Twenty frames take a third of a second from the one second set, so the freeze held
    // throughout the comparison.
    EXPECT_GT(s.hitStop, 0);
    EXPECT_EQ(looks(*s.worldNode), before);
}

// ---- What the frame shows ----

struct Probe {
    Bitmap frame;
    GameScene* scene;
};

// The target has the scene's own size and is drawn at scale 1, so one point is one pixel. The
// pixel positions worked out in the tests below count on that.
Bitmap render(GameScene& s) {
    auto target = OffscreenTarget::create(static_cast<int>(s.size().width), static_cast<int>(s.size().height));
    return target->render(s, 1);
}

// Adds up red, green and blue over a square of 2r + 1 pixels a side, so r = 3 covers 49 pixels and
// r = 8 covers 289. Nothing is clamped here: the caller keeps the square inside the bitmap.
double brightness(const Bitmap& b, int cx, int cy, int r) {
    double sum = 0;
    for (int y = cy - r; y <= cy + r; ++y) {
        for (int x = cx - r; x <= cx + r; ++x) {
            const auto p = b.straightPixel(x, y);
            sum += p.r + p.g + p.b;
        }
    }
    return sum;
}

TEST(NodeSyncFrame, ThePlayerStandsAtItsWorldPositionAfterTheFitScale) {
    QuietScene q;
    GameScene& s = *q.scene;
    s.presentIn({1280, 720});  // fit scale 1.25, origin (40, 0)
    s.world.enemies.clear();
    s.world.player.pos = {200, 300};
    s.syncNodes();
    const Bitmap shown = render(s);
    s.playerNode->isHidden = true;
    const Bitmap hidden = render(s);
    // The body's centre stands 10 points above the player's position.
    const int x = static_cast<int>(40 + 1.25 * 200);
    // Bitmap rows count downwards while the scene's y points up, hence the subtraction: 720 - 1.25
    // * 310 = 332.5, cut to 332. The x is 40 + 250 = 290.
    const int y = static_cast<int>(720 - 1.25 * (300 + 10));
    // The difference is taken without its sign, as the sprite may be darker or lighter than the
    // floor behind it.
    EXPECT_GT(std::abs(brightness(shown, x, y, 3) - brightness(hidden, x, y, 3)), 300);
    // Far from it nothing changes.
    EXPECT_EQ(brightness(shown, x + 200, y, 3), brightness(hidden, x + 200, y, 3));
}

TEST(NodeSyncFrame, AHitFlashIsWhiterThanThePlainSprite) {
    QuietScene q;
    GameScene& s = *q.scene;
    s.presentIn({960, 576});
    s.world.enemies.clear();
    s.world.player.pos = {480, 288};
    s.syncNodes();
    const Bitmap plain = render(s);
    s.world.player.hitFlash = 0.1;
    s.syncNodes();
    const Bitmap flashed = render(s);
    // At 960 x 576 the world is drawn unscaled, so the body's centre is at row 576 - (288 + 10).
    // Spread over 289 pixels, the margin of 2000 is about 7 a pixel.
    EXPECT_GT(brightness(flashed, 480, 576 - 298, 8), brightness(plain, 480, 576 - 298, 8) + 2000);
}

}  // namespace
}  // namespace qv
