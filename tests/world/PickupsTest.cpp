/*
 * Checks how pickups are pulled, slowed and collected, what killed enemies and chests drop, and in
 * which order those drops draw random numbers. Pickups are placed with lying() or come from
 * damageEnemy and openNearbyChest; updatePickups then moves and collects them step by step. The
 * draw-order tests copy the world's generator before the event, repeat the draws on the copy and
 * compare pickups and generator state afterwards. Adding, removing or swapping a draw in the
 * game's drops therefore means changing the expected sequence here as well.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CombatFixture.h"
#include "world/CombatRules.h"

namespace qv {
namespace {

using arena::countOf;
using arena::eventsOf;
using arena::countPickups;
using Case_ = PickupKind::Case;

// Only makes the pickup; the caller adds it to the world. The id comes from the world it will lie
// in, and the velocity keeps its default, which the tests take to be zero.
Pickup lying(GameWorld& w, PickupKind kind, Vec2 pos, double age) {
    Pickup p;
    p.id = w.newEntityID();
    p.kind = std::move(kind);
    p.pos = pos;
    p.age = age;
    return p;
}

TEST(Pickups, MagnetAndCollectionOnlyForWantedPickups) {
    struct Case {
        const char* name;
        PickupKind kind;
        Vec2 offset;
        double age;
        bool attracted;
        bool collected;
    };
    // The ages bracket two starts: collecting begins between 0.2 and 0.24, pulling between 0.24
    // and 0.3. The knight's magnet range ends between 90 and 110.
    const Case cases[] = {
        {"coin under the player", PickupKind::coin(1), {10, 0}, 0.3, true, true},
        {"too young to collect", PickupKind::coin(1), {10, 0}, 0.2, false, false},
        {"old enough to collect, too young to pull", PickupKind::coin(1), {10, 0}, 0.24, false, true},
        {"in magnet range", PickupKind::coin(1), {90, 0}, 1, true, false},
        {"out of magnet range", PickupKind::coin(1), {110, 0}, 1, false, false},
        {"heart at full health", PickupKind::heart(), {10, 0}, 1, false, false},
        {"potion with a full stock", PickupKind::potion(), {10, 0}, 1, false, false},
    };
    for (const auto& c : cases) {
        GameWorld w = arena::world(PlayerClass::knight);
        // Three potions make a full stock and the player starts at full health, so the potion and
        // the heart above are not wanted: neither pulled nor collected.
        w.player.potions = 3;
        w.pickups.push_back(lying(w, c.kind, w.player.pos + c.offset, c.age));
        w.updatePickups(kStepDt);
        // A collected pickup is only marked by updatePickups, not removed, so index 0 stays valid.
        const Pickup& p = w.pickups[0];
        EXPECT_EQ(p.collected, c.collected) << c.name;
        if (c.attracted) {
            EXPECT_NEAR(p.vel.length(), 30, 1e-9) << c.name;  // 1800 / 60 toward the player
            EXPECT_LT(p.vel.x, 0) << c.name;
        } else {
            EXPECT_EQ(p.vel, (Vec2{0, 0})) << c.name;
        }
    }

    // Magnet loot widens the pull.
    GameWorld w = arena::world(PlayerClass::knight);
    // 170 is beyond the plain range; less the bonus of 80 it is 90, the distance pulled above.
    w.player.magnetBonus = 80;
    w.pickups.push_back(lying(w, PickupKind::coin(1), w.player.pos + Vec2{170, 0}, 1));
    w.updatePickups(kStepDt);
    EXPECT_LT(w.pickups[0].vel.x, 0);
}

TEST(Pickups, FlungPickupsSlowDownAndStayInTheRoom) {
    GameWorld w = arena::world(PlayerClass::knight);
    // The coin lies 680 further east, far outside the magnet range, so no pull mixes with the
    // slowing.
    w.player.pos = {200, 450};
    // Toward the open east door: door cells are solid for pickups even when open.
    Pickup p = lying(w, PickupKind::coin(1), {880, 288}, 0);
    p.vel = {600, 0};
    w.pickups.push_back(p);
    w.updatePickups(kStepDt);
    // One step keeps 1 - 4.5 / 60 = 0.925 of the speed: 600 becomes 555. That step alone would
    // carry the coin more than 9 units, from 880 past the limit of 888, so the door cell already
    // has to stop it.
    EXPECT_DOUBLE_EQ(w.pickups[0].vel.x, 600 * (1 - 4.5 * kStepDt));
    for (int i = 0; i < 60; ++i) w.updatePickups(kStepDt);
    EXPECT_LE(w.pickups[0].pos.x, 896 - 8);
}

TEST(Pickups, Collecting) {
    const LootItem& lens = LootItem::pick(Rarity::epic, 1);
    struct Case {
        const char* name;
        PickupKind kind;
    };
    const Case cases[] = {
        {"coin", PickupKind::coin(3)}, {"heart", PickupKind::heart()},   {"potion", PickupKind::potion()},
        {"key", PickupKind::key()},    {"loot", PickupKind::loot(lens)},
    };
    for (const auto& c : cases) {
        GameWorld w = arena::world(PlayerClass::knight);
        // One below full, so that the heart is wanted and its cap shows.
        w.player.hp = 5;
        w.pickups.push_back(lying(w, c.kind, w.player.pos, 1));
        w.updatePickups(kStepDt);
        EXPECT_TRUE(w.pickups[0].collected) << c.name;
        switch (c.kind.type) {
            case Case_::coin:
                EXPECT_EQ(w.stats.coins, 3);
                EXPECT_EQ(countOf<event::CoinCollected>(w), 1u);
                break;
            case Case_::heart:
                EXPECT_EQ(w.player.hp, 6);  // capped at full
                EXPECT_EQ(countOf<event::HeartCollected>(w), 1u);
                break;
            case Case_::potion:
                EXPECT_EQ(w.player.potions, 2);
                EXPECT_EQ(countOf<event::PotionCollected>(w), 1u);
                break;
            case Case_::key:
                EXPECT_TRUE(w.hasKey);
                EXPECT_TRUE(w.roomStates[0].keyCollected);
                EXPECT_EQ(countOf<event::KeyCollected>(w), 1u);
                break;
            case Case_::loot:
                EXPECT_EQ(w.player.items.size(), 1u);
                EXPECT_DOUBLE_EQ(w.player.critChance, 0.12);
                // Counted by rarity: epic is the slot with index 2.
                EXPECT_EQ(w.stats.loot, (std::vector<std::int64_t>{0, 0, 1, 0}));
                ASSERT_EQ(countOf<event::LootCollected>(w), 1u);
                EXPECT_EQ(eventsOf<event::LootCollected>(w)[0].item, lens);
                break;
        }
    }
}

// The drop draws, replayed from a copy of the world's generator, in their fixed order.
struct ExpectedFling {
    double angle;
    double speed;
};
// Two statements fix the order: the angle first, then the speed, which lies from 90 up to but not
// including 220.
ExpectedFling fling(SeededRandom& r) {
    const double a = combat::kTwoPi * r.nextDouble();
    const double s = 90 + 130 * r.nextDouble();
    return {a, s};
}

TEST(Drops, DrawOrderOfANormalEnemy) {
    for (std::uint64_t seed = 1; seed < 40; ++seed) {
        GameWorld w = arena::world(PlayerClass::knight, seed);
        const std::size_t e = arena::placeEnemy(w, {300, 300}, {.kind = EnemyKind::ranged, .hp = 1});
        // Copied before the kill, so both generators start from the same state. Five damage
        // against one health point kills at once.
        SeededRandom r = w.rng;
        w.damageEnemy(w.enemies[e], 5, {0, 0}, 0, false);

        std::vector<Vec2> expectedVel;
        std::vector<Case_> expectedKinds;
        const std::int64_t coins = 1 + r.nextInt(3);
        for (std::int64_t i = 0; i < coins; ++i) {
            const auto f = fling(r);
            expectedVel.push_back(Vec2{std::cos(f.angle), std::sin(f.angle)} * f.speed);
            expectedKinds.push_back(Case_::coin);
        }
        // Each roll is drawn whether or not it succeeds, because it shifts all later draws. Rolls
        // 0 to 7 give a heart, so 8 in 100.
        if (r.nextInt(100) < 8) {
            const auto f = fling(r);
            expectedVel.push_back(Vec2{std::cos(f.angle), std::sin(f.angle)} * f.speed);
            expectedKinds.push_back(Case_::heart);
        }
        if (r.nextInt(100) < 3) {
            const auto f = fling(r);
            expectedVel.push_back(Vec2{std::cos(f.angle), std::sin(f.angle)} * f.speed);
            expectedKinds.push_back(Case_::potion);
        }
        if (r.nextInt(100) <= 4) {
            static constexpr std::int64_t weights[] = {70, 24, 5, 1};
            // These two draws choose the item. Their results are dropped, but without them the
            // following fling would use the wrong numbers.
            r.weightedIndex(weights);
            r.nextInt(4);
            const auto f = fling(r);
            expectedVel.push_back(Vec2{std::cos(f.angle), std::sin(f.angle)} * f.speed);
            expectedKinds.push_back(Case_::loot);
        }
        // Equal generators show that the drop took exactly these draws, even where an extra one
        // would leave the pickups alike.
        EXPECT_EQ(w.rng, r) << seed;
        ASSERT_EQ(w.pickups.size(), expectedVel.size()) << seed;
        for (std::size_t i = 0; i < w.pickups.size(); ++i) {
            EXPECT_EQ(w.pickups[i].kind.type, expectedKinds[i]) << seed;
            EXPECT_EQ(w.pickups[i].vel, expectedVel[i]) << seed;
            EXPECT_EQ(w.pickups[i].pos, (Vec2{300, 300}));
            EXPECT_EQ(w.pickups[i].age, 0);
        }
        // Drops queue no events of their own.
        EXPECT_EQ(w.events.size(), 2u);  // enemyHit, enemyKilled
    }
}

TEST(Drops, WhatEachRankLeaves) {
    struct Case {
        const char* name;
        arena::EnemyOptions enemy;
        std::int64_t minCoins;
        std::int64_t maxCoins;
        bool onlyCoins;
        bool alwaysLoot;
    };
    const Case cases[] = {
        {"minion", {.minion = true}, 0, 1, true, false},
        {"ordinary", {}, 1, 3, false, false},
        {"elite", {.elite = true}, 5, 8, false, true},
    };
    for (const auto& c : cases) {
        int lootCount = 0;
        int runs = 0;
        for (std::uint64_t seed = 1; seed <= 300; ++seed, ++runs) {
            GameWorld w = arena::world(PlayerClass::knight, seed);
            arena::EnemyOptions o = c.enemy;
            o.hp = 1;
            const std::size_t e = arena::placeEnemy(w, {300, 300}, o);
            w.damageEnemy(w.enemies[e], 5, {0, 0}, 0, false);
            const auto coins = static_cast<std::int64_t>(countPickups(w, Case_::coin));
            EXPECT_GE(coins, c.minCoins) << c.name;
            EXPECT_LE(coins, c.maxCoins) << c.name;
            const std::size_t loot = countPickups(w, Case_::loot);
            EXPECT_LE(loot, 1u);
            lootCount += static_cast<int>(loot);
            if (c.onlyCoins) { EXPECT_EQ(w.pickups.size(), static_cast<std::size_t>(coins)) << c.name; }
            if (c.alwaysLoot) {
                ASSERT_EQ(loot, 1u) << c.name;
                for (const Pickup& p : w.pickups)
                    if (p.kind.type == Case_::loot) { EXPECT_NE(p.kind.item->rarity, Rarity::common); }
            }
            for (const Pickup& p : w.pickups) {
                const double speed = p.vel.length();
                // The length is worked out from a cosine and a sine, so rounding may put it a hair
                // below 90.
                EXPECT_GE(speed, 90 - 1e-9);
                EXPECT_LT(speed, 220);
            }
        }
        if (!c.onlyCoins && !c.alwaysLoot) {
            // Five in a hundred: between 3 and 35 of 300 by any reasonable luck.
            EXPECT_GT(lootCount, 3) << c.name;
            // About 15 of 300 are expected. The seeds are fixed, so the count changes only when
            // the draws or the chance change.
            EXPECT_LT(lootCount, 35) << c.name;
        }
    }
}

TEST(Chest, OpensOnceNearAndOutsideAFight) {
    struct Case {
        const char* name;
        Vec2 offset;
        bool combatLocked;
        bool opens;
    };
    // Reach ends between 51 and 52, and a running fight keeps the chest shut even at 10.
    const Case cases[] = {
        {"close", {0, 51}, false, true},
        {"too far", {0, 52}, false, false},
        {"fight on", {0, 10}, true, false},
    };
    const Vec2 chestPos = cellCentre(10, 6);
    for (const auto& c : cases) {
        GameWorld w = arena::world(PlayerClass::knight);
        ASSERT_TRUE(w.chest.has_value());
        EXPECT_EQ(w.chest->pos, chestPos);
        w.combatLocked = c.combatLocked;
        w.player.pos = chestPos - c.offset;
        w.openNearbyChest();
        EXPECT_EQ(w.chest->opened, c.opens) << c.name;
        EXPECT_EQ(w.roomStates[0].chestOpened, c.opens) << c.name;
        EXPECT_EQ(countOf<event::ChestOpened>(w), c.opens ? 1u : 0u) << c.name;
    }
}

TEST(Chest, Contents) {
    int potions = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        GameWorld w = arena::world(PlayerClass::knight, seed);
        const Vec2 at = w.chest->pos;
        w.player.pos = at - Vec2{0, 40};
        SeededRandom r = w.rng;
        w.openNearbyChest();
        const auto opened = eventsOf<event::ChestOpened>(w);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].pos, at);
        EXPECT_EQ(opened[0].rarity, Rarity::epic);

        // The item, then six coins, then perhaps a potion, each flung in its turn.
        ASSERT_GE(w.pickups.size(), 7u);
        // The item comes from the chest's rarity and index without a draw: the first draw on the
        // copy is already the item's fling.
        ASSERT_EQ(w.pickups[0].kind, PickupKind::loot(LootItem::pick(Rarity::epic, 1)));
        for (std::size_t i = 0; i < 7; ++i) {
            const auto f = fling(r);
            EXPECT_EQ(w.pickups[i].vel, (Vec2{std::cos(f.angle), std::sin(f.angle)} * f.speed));
            if (i > 0) { EXPECT_EQ(w.pickups[i].kind, PickupKind::coin(1)); }
        }
        // Rolls 0 to 49 of 100 give a potion, so about 30 of the 60 chests hold one. The roll
        // comes after the seven flings.
        const bool potion = r.nextInt(100) <= 49;
        if (potion) fling(r);
        EXPECT_EQ(w.pickups.size(), potion ? 8u : 7u);
        if (potion) { EXPECT_EQ(w.pickups[7].kind.type, Case_::potion); }
        EXPECT_EQ(w.rng, r);
        potions += potion;

        // Opened for good.
        w.openNearbyChest();
        // The player is still in reach and no fight is on, so it is the opened mark that holds the
        // second call back.
        EXPECT_EQ(countOf<event::ChestOpened>(w), 1u);
    }
    EXPECT_GT(potions, 15);
    EXPECT_LT(potions, 45);
}

}  // namespace
}  // namespace qv
