// The per-frame mirror of the world's entities into nodes, created and removed by id.

#include <cmath>
#include <numbers>

#include "art/Sprites.h"
#include "scene/CharacterNodes.h"
#include "scene/GameScene.h"
#include "scene/ItemNodes.h"

namespace qv {

namespace {

// Lower entities (nearer the room's bottom edge) draw over higher ones.
double depth(double y) { return 4 * (1 - y / 576); }

// Drops the nodes whose ids were not seen this frame; skipped when nothing can be stale.
template <typename NodeMap>
void removeUnseen(NodeMap& nodes, const std::set<std::int64_t>& seen) {
    if (nodes.size() == seen.size()) return;
    for (auto it = nodes.begin(); it != nodes.end();) {
        if (seen.count(it->first)) {
            ++it;
        } else {
            it->second->removeFromParent();
            it = nodes.erase(it);
        }
    }
}

// The node of an entity, built and added to its layer the first time its id is seen.
template <typename NodeType, typename Entity>
NodeType& nodeFor(std::map<std::int64_t, std::shared_ptr<NodeType>>& nodes, const Entity& entity, const NodeRef& layer,
                  std::set<std::int64_t>& seen) {
    seen.insert(entity.id);
    auto& slot = nodes[entity.id];
    if (!slot) {
        slot = std::make_shared<NodeType>(entity);
        layer->addChild(slot);
    }
    return *slot;
}

}  // namespace

void GameScene::syncNodes() {
    const double t = renderTime;
    const Player& player = world.player;
    playerNode->update(player, t);
    playerNode->zPosition = depth(player.pos.y) + 0.01;

    seen_.clear();
    for (const Enemy& e : world.enemies) {
        if (!e.alive) continue;
        EnemyNode& node = nodeFor(enemyNodes, e, entityLayer, seen_);
        node.update(e, player.pos.x, player.pos.y, t);
        node.zPosition = depth(e.pos.y);
    }
    removeUnseen(enemyNodes, seen_);

    seen_.clear();
    for (const Projectile& p : world.projectiles) {
        if (!p.alive) continue;
        nodeFor(projectileNodes, p, projectileLayer, seen_).update(p, t);
    }
    removeUnseen(projectileNodes, seen_);

    seen_.clear();
    for (const Pickup& p : world.pickups) {
        if (p.collected) continue;
        PickupNode& node = nodeFor(pickupNodes, p, entityLayer, seen_);
        node.update(p, t);
        node.zPosition = depth(p.pos.y) - 0.5;
    }
    removeUnseen(pickupNodes, seen_);

    seen_.clear();
    for (const Hazard& h : world.hazards) {
        if (!h.alive) continue;
        nodeFor(hazardNodes, h, groundLayer, seen_).update(h, t);
    }
    removeUnseen(hazardNodes, seen_);

    if (world.boss) {
        if (!bossNode) {
            bossNode = std::make_shared<BossNode>();
            entityLayer->addChild(bossNode);
        }
        bossNode->update(*world.boss, world.bossIntroTimer, t);
        bossNode->zPosition = depth(world.boss->pos.y);
    } else if (bossNode) {
        bossNode->removeFromParent();
        bossNode.reset();
    }

    if (world.chest) {
        const Chest& chest = *world.chest;
        if (!chestNode) {
            chestNode = std::make_shared<SpriteNode>(Sprites::chest(chest.opened, chest.item.rarity), Size{58, 48});
            chestNode->position = {chest.pos.x, chest.pos.y + 6};
            chestShownOpen = chest.opened;
            entityLayer->addChild(chestNode);
        }
        if (chest.opened != chestShownOpen) {
            chestShownOpen = chest.opened;
            chestNode->texture = Sprites::chest(chest.opened, chest.item.rarity);
        }
        chestNode->zPosition = depth(chest.pos.y);
        if (!chest.opened) chestNode->setScale(1 + 0.03 * std::sin(4 * t));
    }

    syncDoors();
}

void GameScene::syncDoors() {
    constexpr double kPi = std::numbers::pi;
    for (DoorNodeEntry& entry : doorNodes) {
        using Look = RoomArt::DoorLook;
        const Look wanted = entry.door.locked && !world.bossDoorUnlocked ? Look::locked
                            : world.combatLocked                         ? Look::closed
                                                                         : Look::open;
        if (entry.look != wanted) {
            entry.look = wanted;
            const RGB accent = wanted == Look::locked ? Palette::gold : RoomArt::accent(world.currentRoom().kind);
            entry.node->texture = Sprites::door(wanted, accent);
            entry.node->size = {64, 64};
            const bool sideways = entry.door.direction == Direction::east || entry.door.direction == Direction::west;
            if (wanted == Look::open) {
                switch (entry.door.direction) {
                case Direction::north: entry.node->zRotation = 0; break;
                case Direction::east: entry.node->zRotation = -kPi / 2; break;
                case Direction::south: entry.node->zRotation = kPi; break;
                case Direction::west: entry.node->zRotation = kPi / 2; break;
                }
            } else {
                entry.node->zRotation = sideways ? kPi / 2 : 0;
            }
        }
        const double t = renderTime;
        entry.node->alpha = wanted == Look::open     ? 0.55 + 0.35 * std::sin(4 * t)
                            : wanted == Look::closed ? 0.8 + 0.2 * std::sin(10 * t)
                                                     : 1;
    }
}

}  // namespace qv
