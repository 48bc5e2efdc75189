/*
 * Refreshes the display from the world once per call of update(), which works out the low-health
 * state and hands it to the helpers for the single elements. Most helpers compare a value with the
 * last one shown and touch textures or texts only when they differ. The last values start at -1 or
 * empty, so the first call fills everything in. Pulses and fades run down by dt, while the steady
 * throbbing follows renderTime.
 */
#include <algorithm>
#include <cmath>

#include "art/Drawing.h"
#include "art/Sprites.h"
#include "scene/hud/HUDNode.h"
#include "world/Scoring.h"

namespace qv {

namespace {

TextureRef heartTexture(double fill) {
    if (fill >= 1) return Sprites::heart("heart-full", 30, 28, 1);
    if (fill >= 0.5) return Sprites::heart("heart-half", 30, 28, 0.5);
    return Sprites::heart("heart-empty", 30, 28, 0);
}

}  // namespace

// Coins count 10 and cleared rooms 250 each, with negative counts taken as zero: 3 coins and 2
// rooms add 530 to the points that ScoreBreakdown supplies.
std::int64_t HUDNode::liveScore(const GameWorld& world) {
    const RunStats& stats = world.stats;
    return ScoreBreakdown::killPoints(stats) + ScoreBreakdown::lootPoints(stats) +
           (stats.coins < 1 ? 0 : 10 * stats.coins) + (stats.roomsCleared < 0 ? 0 : 250 * stats.roomsCleared) +
           ScoreBreakdown::timeBonus(false, world.elapsed);
}

void HUDNode::update(const GameWorld& world, double dt, double renderTime) {
    const Player& player = world.player;
    const Room& room = world.currentRoom();
    // Two hit points are one full heart. Once the run has an outcome the warning stops, whatever
    // health is left.
    const bool lowHealth = player.hp <= 2 && !world.outcome;

    updateHearts(world, dt, renderTime, lowHealth);
    updatePotions(player);
    updateKey(world, renderTime);

    if (std::string text = formatTime(world.elapsed); text != lastTimerText) {
        timerLabel->text = text;
        lastTimerText = std::move(text);
    }
    // Assigned only when it reads differently, so the label is measured once per room.
    if (std::string text = roomText(room); text != roomLabel->text) roomLabel->text = std::move(text);

    updateScore(world, dt);
    updateCoins(world, dt, renderTime);
    updateMinimap(world);

    // A boss whose hp has run out keeps its bar, so the empty bar stays in view after the defeat.
    // One that is not alive but still has hp leaves the bar hidden.
    if (world.boss && (world.boss->alive || world.boss->hp <= 0)) {
        bossBar->isHidden = false;
        bossBar->update(*world.boss, world.bossIntroTimer, dt);
    } else {
        bossBar->isHidden = true;
    }
    banner->update(dt);
    specialMeter->update(player);
    updateOverlays(world, dt, renderTime, lowHealth);
    updateHint(room, dt);
}

void HUDNode::updateHearts(const GameWorld& world, double dt, double renderTime, bool lowHealth) {
    const std::int64_t hp = world.player.hp;
    if (hp != lastHP) {
        // Only a gain in health starts the pulse. The test for lastHP >= 0 keeps the first update,
        // which merely fills the hearts, from counting as healing.
        if (lastHP >= 0 && lastHP < hp) heartPulse = 0.35;
        lastHP = hp;
        for (std::size_t i = 0; i < hearts.size(); ++i) {
            // Each heart takes its two points from what the hearts before it leave over. With 3 hp
            // the fills are 1, 0.5 and 0.
            const double fill = double(std::clamp<std::int64_t>(hp - 2 * std::int64_t(i), 0, 2)) / 2;
            hearts[i]->texture = heartTexture(fill);
        }
    }
    heartPulse = std::max(0.0, heartPulse - dt);
    const double pulse = 1 + 0.8 * heartPulse;
    for (std::size_t i = 0; i < hearts.size(); ++i) {
        double scale = 1;
        if (i == 0 && lowHealth) scale = 1 + 0.12 * std::abs(std::sin(6 * renderTime));
        // The larger scale wins, so healing at low health does not add the pulse to the throb. The
        // pulse starts at 1 + 0.8 * 0.35 = 1.28 and the throb reaches 1.12.
        if (heartPulse > 0) scale = std::max(scale, pulse);
        hearts[i]->setScale(scale);
    }
}

void HUDNode::updatePotions(const Player& player) {
    if (player.potions == lastPotions && player.maxPotions == lastMaxPotions) return;
    lastPotions = player.potions;
    lastMaxPotions = player.maxPotions;
    // Clamping comes before the conversion, since a negative maximum would turn into a huge
    // unsigned count.
    const auto count = static_cast<std::size_t>(std::clamp<std::int64_t>(player.maxPotions, 0, kMaxFlasks));
    while (potions.size() < count) {
        auto flask = std::make_shared<SpriteNode>(Sprites::potion("potion", false), Size{17, 23});
        addChild(flask);
        potions.push_back(flask);
    }
    while (potions.size() > count) {
        // The flask has to leave the node tree as well; dropping it from the vector alone would
        // leave it a child of this node.
        potions.back()->removeFromParent();
        potions.pop_back();
    }
    for (std::size_t i = 0; i < potions.size(); ++i) {
        // Full flasks come first: 2 potions out of 4 fill the flasks 0 and 1 and leave 2 and 3
        // pale.
        const bool full = std::int64_t(i) < player.potions;
        potions[i]->texture = full ? Sprites::potion("potion", false) : Sprites::potion("potion-empty", true);
        potions[i]->alpha = full ? 1 : 0.55;
    }
    placePotions();
}

void HUDNode::updateKey(const GameWorld& world, double renderTime) {
    if (!lastHasKey || *lastHasKey != world.hasKey) {
        lastHasKey = world.hasKey;
        keyIcon->texture = world.hasKey ? Sprites::key("key", false) : Sprites::key("key-dim", true);
        keyIcon->alpha = world.hasKey ? 1 : 0.4;
    }
    // The key throbs between 0.92 and 1.08 while it is held and the boss door is still locked.
    // This runs on every call, so the scale returns to 1 once the door opens.
    keyIcon->setScale(world.hasKey && !world.bossDoorUnlocked ? 1 + 0.08 * std::sin(5 * renderTime) : 1);
}

void HUDNode::updateScore(const GameWorld& world, double dt) {
    const auto live = static_cast<double>(liveScore(world));
    // The number closes a share of the gap each frame: at 60 frames a second a sixth, so from 0
    // towards 600 it shows 100, then 183. The cap at 1 stops a long frame from overshooting.
    displayedScore += std::min(10 * dt, 1.0) * (live - displayedScore);
    // The steps shrink with the gap, so the last point is jumped; otherwise the number would creep
    // towards its target.
    if (std::abs(live - displayedScore) < 1) displayedScore = live;
    const auto shown = static_cast<std::int64_t>(std::round(displayedScore));
    if (shown != lastScore) {
        lastScore = shown;
        scoreLabel->text = formatScore(shown);
    }
}

void HUDNode::updateCoins(const GameWorld& world, double dt, double renderTime) {
    if (world.stats.coins != lastCoins) {
        if (lastCoins >= 0) coinPulse = 0.25;
        lastCoins = world.stats.coins;
        coinLabel->text = std::to_string(lastCoins);
        placeCoinIcon();
    }
    coinPulse = std::max(0.0, coinPulse - dt);
    coinIcon->setScale(1 + 1.6 * coinPulse);
    // Set after setScale(), so the width follows the turning coin, between 0.4 and 1, and not the
    // pulse.
    coinIcon->xScale = 0.4 + 0.6 * std::abs(std::cos(2.5 * renderTime));
}

void HUDNode::updateOverlays(const GameWorld& world, double dt, double renderTime, bool lowHealth) {
    // A flash of 1 is gone after about 0.45 of a time unit.
    hurtFlash = std::max(0.0, hurtFlash - 2.2 * dt);
    hurtOverlay->alpha = hurtFlash;

    if (lowHealth) lowHealthOverlay->alpha = 0.18 + 0.12 * std::sin(5 * renderTime);
    else lowHealthOverlay->alpha = std::max(0.0, lowHealthOverlay->alpha - dt);

    if (world.transition) {
        const double t = world.transition->t;
        // The fade rises to full at t = 0.23 and falls back to nothing at 0.46: t = 0.115 gives
        // 0.5, and so does 0.345. A transition takes precedence over the shade of a finished run.
        fadeOverlay->alpha = t < 0.23 ? t / 0.23 : std::max(0.0, 1 - (t - 0.23) / 0.23);
    } else if (world.outcome) {
        const bool death = *world.outcome == RunOutcome::death;
        fadeOverlay->alpha = std::min(0.6 * world.outcomeTime, death ? 0.55 : 0.25);
        fadeOverlay->color = rgba(death ? Palette::background : Palette::backgroundRaised);
    } else {
        fadeOverlay->alpha = 0;
    }
}

// The hint stays opaque until 1.5 remain and then fades in step with the timer, so 0.75 left means
// half alpha. Outside the start room any longer remainder is cut to 1.5, which begins the fade at
// once; a shorter one is never lengthened.
void HUDNode::updateHint(const Room& room, double dt) {
    if (hintTimer <= 0) return;
    hintTimer -= dt;
    hintLabel->alpha = std::min(hintTimer / 1.5, 1.0);
    if (hintTimer <= 0) {
        hintLabel->isHidden = true;
    } else if (hintTimer > 1.5 && room.kind != RoomKind::start) {
        hintTimer = 1.5;
    }
}

}  // namespace qv
