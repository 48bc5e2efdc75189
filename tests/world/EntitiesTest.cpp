/*
 * Checks the plain data rules behind play: a new player's values, timer countdown, the effect of
 * loot, equality of pickup kinds and the numbering of events. Each test builds its own values and
 * needs no running world, so none depends on another. For loot, a catalogue item gets a chosen
 * effect and is then applied to a fresh player, whose stats and item list show the result.
 */
#include <gtest/gtest.h>

#include "world/Entities.h"
#include "world/GameEvent.h"
#include "world/Loot.h"

namespace qv {
namespace {

TEST(PlayerInit, StartingValuesPerClass) {
    struct Row {
        PlayerClass cls;
        std::int64_t potions;
    };
    for (Row row : {Row{PlayerClass::knight, 1}, Row{PlayerClass::archer, 1}, Row{PlayerClass::alchemist, 2}}) {
        Player p = Player::init(row.cls, {480, 288});
        EXPECT_EQ(p.playerClass, row.cls);
        EXPECT_EQ(p.pos, Vec2(480, 288));
        EXPECT_EQ(p.potions, row.potions);
        EXPECT_EQ(p.maxPotions, 3);
        EXPECT_EQ(p.hp, 6);
        EXPECT_EQ(p.maxHP, 6);
        EXPECT_EQ(p.critChance, 0.08);
        EXPECT_EQ(p.aim, Vec2(1, 0));
        EXPECT_EQ(p.radius, 18);
    }
}

TEST(PlayerTimers, CountDownToZeroButLeaveTheDodgeDash) {
    Player p = Player::init(PlayerClass::knight, {});
    double* timers[] = {&p.invuln, &p.iframes, &p.dodgeCooldown, &p.attackCooldown,
                        &p.specialCooldown, &p.comboTimer, &p.swingTimer, &p.hitFlash};
    // 0.01 is less than one step of 1/60 (about 0.0167), so plain subtraction would leave each
    // timer below zero; this exercises the clamp.
    for (double* t : timers) *t = 0.01;
    p.dodgeTimer = 0.01;
    p.tickTimers(1.0 / 60.0);
    for (double* t : timers) {
        EXPECT_EQ(*t, 0.0);
        // Negative zero compares equal to 0.0, so the sign bit is checked separately.
        EXPECT_FALSE(std::signbit(*t));
    }
    EXPECT_EQ(p.dodgeTimer, 0.01);

    p.attackCooldown = 0.5;
    p.tickTimers(0.25);
    EXPECT_EQ(p.attackCooldown, 0.25);
}

// Starts from a real catalogue item so the fields other than the effect stay valid, and works on a
// copy so the shared list is untouched.
LootItem itemWith(LootEffect effect) {
    LootItem item = LootItem::all().front();
    item.effect = effect;
    return item;
}

TEST(PlayerLoot, CapsAndFilledSlots) {
    {
        Player p = Player::init(PlayerClass::knight, {});
        p.critChance = 0.55;
        LootEffect e;
        e.crit = 0.12;
        p.applyLoot(itemWith(e));
        // 0.55 + 0.12 would be 0.67; the chance is capped at 0.6. The dodge reduction below has
        // the same cap.
        EXPECT_EQ(p.critChance, 0.6);
        EXPECT_EQ(p.items.size(), 1u);
    }
    {
        Player p = Player::init(PlayerClass::knight, {});
        p.dodgeCooldownReduction = 0.5;
        LootEffect e;
        e.dodgeCooldown = 0.25;
        p.applyLoot(itemWith(e));
        EXPECT_EQ(p.dodgeCooldownReduction, 0.6);
    }
    {
        Player p = Player::init(PlayerClass::knight, {});
        p.potions = 3;
        LootEffect e;
        e.maxPotions = 1;
        p.applyLoot(itemWith(e));
        // A new potion slot arrives filled, and it must be added before the potion, or the old
        // limit of 3 would swallow it.
        EXPECT_EQ(p.potions, 4);
        EXPECT_EQ(p.maxPotions, 4);
    }
    {
        Player p = Player::init(PlayerClass::knight, {});
        p.hp = 1;
        LootEffect e;
        e.healHalfHearts = 6;
        p.applyLoot(itemWith(e));
        // Healing 6 from 1 would reach 7 and stops at maxHP.
        EXPECT_EQ(p.hp, 6);
    }
    {
        Player p = Player::init(PlayerClass::archer, {});
        LootEffect e;
        e.damage = 0.1;
        e.attackSpeed = 0.2;
        e.moveSpeed = 0.08;
        e.magnet = 40;
        e.pierce = 1;
        e.blastRadius = 0.25;
        p.applyLoot(itemWith(e));
        // The same item applied twice adds up and is listed twice; duplicates are not merged.
        p.applyLoot(itemWith(e));
        EXPECT_EQ(p.damageBonus, 0.1 + 0.1);
        EXPECT_EQ(p.attackSpeedBonus, 0.2 + 0.2);
        EXPECT_EQ(p.moveSpeedBonus, 0.08 + 0.08);
        EXPECT_EQ(p.magnetBonus, 80);
        EXPECT_EQ(p.pierce, 2);
        EXPECT_EQ(p.blastBonus, 0.5);
        EXPECT_EQ(p.potions, 1);  // no new slot, no potion
        EXPECT_EQ(p.items.size(), 2u);
    }
}

TEST(PickupKindEquality, CasesAndPayloads) {
    EXPECT_EQ(PickupKind::coin(1), PickupKind::coin(1));
    EXPECT_NE(PickupKind::coin(1), PickupKind::coin(2));
    EXPECT_EQ(PickupKind::heart(), PickupKind::heart());
    EXPECT_NE(PickupKind::heart(), PickupKind::potion());
    const auto& items = LootItem::all();
    EXPECT_EQ(PickupKind::loot(items[0]), PickupKind::loot(items[0]));
    EXPECT_NE(PickupKind::loot(items[0]), PickupKind::loot(items[1]));
    // The kinds differ by case, whatever number the coin carries.
    EXPECT_NE(PickupKind::key(), PickupKind::coin(0));
}

TEST(GameEventKinds, FixedOrderAndNames) {
    EXPECT_EQ(GameEvent(event::SwordSwing{}).kind(), GameEventKind::swordSwing);
    EXPECT_EQ(GameEvent(event::RoomEntered{}).kind(), GameEventKind::roomEntered);
    // Fixed numbers make the test fail if a kind is inserted or moved ahead of these.
    EXPECT_EQ(static_cast<int>(GameEventKind::roomEntered), 25);
    EXPECT_EQ(static_cast<int>(GameEventKind::playerDied), 35);
    EXPECT_EQ(GameEvent(event::BossIntro{}).kind(), GameEventKind::bossIntro);
    EXPECT_EQ(static_cast<int>(GameEventKind::bossIntro), 39);
    EXPECT_EQ(gameEventName(GameEventKind::lootCollected), "lootCollected");
    EXPECT_EQ(gameEventName(GameEventKind::waveIncoming), "waveIncoming");
    GameEvent hurt = event::PlayerHurt{{1, 2}, 2, 0};
    ASSERT_NE(hurt.as<event::PlayerHurt>(), nullptr);
    EXPECT_EQ(hurt.as<event::PlayerHurt>()->hpLeft, 0);
    // Asking for the wrong event type yields null, so callers can test and read in one call.
    EXPECT_EQ(hurt.as<event::PlayerDied>(), nullptr);
}

}  // namespace
}  // namespace qv
