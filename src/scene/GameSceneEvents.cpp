// What the player sees, hears and feels of every world event: sounds with their throttles,
// music changes, effects, floating texts, damage numbers, banners, trauma, hit-stop and slow
// motion. The amounts below are tuning, one row per event kind.

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <utility>

#include "art/Drawing.h"
#include "art/Palette.h"
#include "art/Sprites.h"
#include "audio/AudioManager.h"
#include "platform/canvas/TextCase.h"
#include "platform/scene/LabelNode.h"
#include "platform/scene/SpriteNode.h"
#include "scene/CharacterNodes.h"
#include "scene/FXSystem.h"
#include "scene/GameScene.h"
#include "scene/hud/HUDNode.h"
#include "world/GameEvent.h"

namespace qv {

namespace {

constexpr double kTextLift = 70;
constexpr const char* kSeparator = " \u00B7 ";

// False for every event type, but only once one is named: an unhandled event fails the build.
template <class Event>
constexpr bool kUnpresented = false;

std::string rarityName(Rarity rarity) {
    switch (rarity) {
    case Rarity::common: return "Common";
    case Rarity::rare: return "Rare";
    case Rarity::epic: return "Epic";
    case Rarity::legendary: return "Legendary";
    }
    return "Common";
}

RGB enemyColour(EnemyKind kind) {
    switch (kind) {
    case EnemyKind::chaser: return Palette::magenta;
    case EnemyKind::ranged: return Palette::cyan;
    case EnemyKind::charger: return Palette::orange;
    }
    return Palette::magenta;
}

// A heavy label with its drop shadow, centred on `at`.
NodeRef shadowedLabel(const std::string& text, double size, RGB colour, Point at) {
    auto label = std::make_shared<LabelNode>(text, "AvenirNext-Heavy", size, rgba(colour, 1));
    auto shadow = std::make_shared<LabelNode>(text, "AvenirNext-Heavy", size, Color::black(0.65));
    shadow->position = {1.5, -2};
    shadow->zPosition = -1;
    label->addChild(shadow);
    label->position = at;
    label->zPosition = 60;
    return label;
}

std::shared_ptr<SpriteNode> additiveSprite(TextureRef texture, double side, RGB colour, Vec2 p, double z) {
    auto s = std::make_shared<SpriteNode>(std::move(texture), Size{side, side});
    s->color = rgba(colour, 1);
    s->colorBlendFactor = 1;
    s->blendMode = BlendMode::additive;
    s->position = {p.x, p.y};
    s->zPosition = z;
    return s;
}

// The building blocks of the event rows, each placed at the event's position.
struct Effects {
    FXSystem& fx;

    void sparks(RGB c, int n, Vec2 p, std::optional<double> angle = std::nullopt) { fx.sparks(c, n, angle, p.x, p.y); }
    void burst(RGB c, int n, Vec2 p, double speed, double life, double scale, double angle = 0,
               double spread = 2 * std::numbers::pi, double lift = 0) {
        fx.burst(c, n, nullptr, p.x, p.y, speed, life, scale, angle, spread, lift);
    }
    void ring(RGB c, Vec2 p, double from, double to, double life, double alpha = 0.9) {
        auto s = additiveSprite(Sprites::ring(), 128, c, p, 38);
        s->setScale(from);
        fx.add(s, FXMotion::ring(from, to, alpha), life);
    }
    void glow(RGB c, Vec2 p, double size, double from, double to, double life) {
        fx.add(additiveSprite(Sprites::softGlow(), size, c, p, 37), FXMotion::ring(from, to, 0.9), life);
    }
    void floatText(const std::string& text, double size, RGB c, Vec2 p, double dy, double life) {
        fx.add(shadowedLabel(text, size, c, {p.x, p.y + dy}), FXMotion::floatText(kTextLift, 1), life);
    }
};

}  // namespace

void GameScene::playSound(SFX sfx, float volume, double throttle) {
    if (throttle > 0) {
        auto it = soundThrottle.find(sfx);
        if (it != soundThrottle.end() && it->second > 0) return;
        soundThrottle[sfx] = throttle;
    }
    if (services.sounds) services.sounds->play(sfx, volume);
}

void GameScene::showDamageNumber(std::int64_t amount, bool crit, Vec2 position, RGB colour) {
    if (!options.damageNumbers) return;
    const std::int64_t jitter = ((amount * 7919 + framesRendered * 31) % 40) - 20;
    const std::string text = crit ? std::to_string(amount) + "!" : std::to_string(amount);
    const RGB c = crit ? Palette::gold : colour;
    const double size = crit ? 27 : 20;
    const double rise = crit ? 80 : 60;
    const double life = crit ? 0.85 : 0.65;
    fx->add(shadowedLabel(text, size, c, {position.x + double(jitter), position.y + 34}), FXMotion::floatText(rise, 1),
            life);
}

void GameScene::showRoomBanner(RoomKind kind) {
    switch (kind) {
    case RoomKind::start:
        showBanner(world.config.mode.title(), "Find the key \u00B7 Slay the Prism Warden", Palette::cyan, 2);
        break;
    case RoomKind::treasure: showBanner("TREASURY", "Open the chest", Palette::gold, 1.2); break;
    case RoomKind::key: showBanner("KEY VAULT", "An elite guards the key", Palette::lime, 1.3); break;
    case RoomKind::combat:
    case RoomKind::boss: break;
    }
}

void GameScene::showBanner(const std::string& title, const std::optional<std::string>& subtitle, RGB colour,
                           double hold) {
    bannersShown += 1;
    hud->showBanner(title, subtitle, colour, hold);
}

void GameScene::addTrauma(double amount) {
    if (options.screenShake) trauma = std::min(1.0, trauma + amount);
}

void GameScene::startHitStop(double seconds) { hitStop = std::max(hitStop, seconds); }

// The game gives no haptic feedback on this platform: the option is kept, and nothing is felt.
void GameScene::haptic() const {}

void GameScene::handleEvents() {
    if (world.events.empty()) return;
    // Swapped out, not copied: the world's list keeps its storage for the next step, and an
    // event presented here cannot see events queued while it is presented.
    std::swap(presenting_, world.events);
    for (const GameEvent& e : presenting_) present(e);
    presenting_.clear();
}

void GameScene::present(const GameEvent& event) {
    Effects fxs{*fx};
    const RGB classC = classColour(world.config.playerClass);
    std::visit(
        [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, event::SwordSwing>) {
                playSound(e.combo == 2 ? SFX::swingHeavy : SFX::swing, 1, 0);
                fx->slash(static_cast<int>(e.combo), e.origin.x + 30 * e.dir.x, e.origin.y + 30 * e.dir.y + 10,
                          std::atan2(e.dir.y, e.dir.x));
            } else if constexpr (std::is_same_v<E, event::ArrowsFired>) {
                if (e.count < 2) {
                    playSound(SFX::bow, 0.7f, 0);
                } else {
                    playSound(SFX::multishot, 1, 0);
                }
                const Vec2 aim = world.player.aim;
                fxs.sparks(Palette::lime, e.count < 2 ? 3 : 10, e.origin, std::atan2(aim.y, aim.x));
            } else if constexpr (std::is_same_v<E, event::BombThrown> || std::is_same_v<E, event::FlaskThrown>) {
                playSound(SFX::throwLob, 0.8f, 0);
            } else if constexpr (std::is_same_v<E, event::Explosion>) {
                playSound(SFX::explosion, 1, 0);
                addTrauma(0.32);
                startHitStop(0.03);
                haptic();
                fxs.glow(Palette::orange, e.pos, 2.2 * e.radius, 0.6, 1.3, 0.22);
                fxs.ring(Palette::gold, e.pos, 0.2, 2.2 * e.radius / 112, 0.3);
                fxs.burst(Palette::orange, 26, e.pos, 300, 0.45, 0.7);
                fxs.sparks(Palette::gold, 12, e.pos);
            } else if constexpr (std::is_same_v<E, event::PoisonCloud>) {
                playSound(SFX::acid, 1, 0);
                fxs.burst(Palette::mint, 22, e.pos, 1.8 * e.radius, 0.6, 0.8);
            } else if constexpr (std::is_same_v<E, event::EnemyHit>) {
                if (!e.killed) playSound(e.crit ? SFX::crit : SFX::hit, 0.85f, 0.03);
                addTrauma(e.crit ? 0.14 : 0.06);
                startHitStop(e.crit ? 0.05 : e.elite ? 0.035 : 0.022);
                if (e.crit) {
                    fxs.sparks(Palette::gold, 12, e.pos);
                } else {
                    fxs.sparks(Palette::text, 6, e.pos);
                }
                showDamageNumber(e.amount, e.crit, e.pos, Palette::text);
            } else if constexpr (std::is_same_v<E, event::BossHit>) {
                playSound(SFX::bossHit, 0.85f, 0.04);
                addTrauma(0.08);
                startHitStop(e.crit ? 0.045 : 0.02);
                if (e.crit) {
                    fxs.sparks(Palette::gold, 14, e.pos);
                } else {
                    const int phase = world.boss ? static_cast<int>(world.boss->phase) : 1;
                    fxs.sparks(Sprites::bossPalette(phase).main, 8, e.pos);
                }
                showDamageNumber(e.amount, e.crit, e.pos, RGB::fromBytes(255, 208, 218));
            } else if constexpr (std::is_same_v<E, event::EnemyKilled>) {
                playSound(e.elite ? SFX::eliteDie : SFX::enemyDie, 1, 0.04);
                if (e.elite) {
                    addTrauma(0.3);
                    startHitStop(0.07);
                } else {
                    addTrauma(0.1);
                }
                haptic();
                const RGB k = enemyColour(e.kind);
                fxs.burst(k, e.elite ? 40 : 22, e.pos, e.elite ? 320 : 240, 0.5, e.elite ? 0.8 : 0.6);
                fxs.ring(k, e.pos, 0.2, e.elite ? 1.6 : 0.9, 0.3);
            } else if constexpr (std::is_same_v<E, event::EnemySpawning>) {
                playSound(SFX::spawn, 0.6f, 0.15);
                fxs.ring(e.elite ? Palette::gold : Palette::violet, e.pos, 1.2, 0.3, 0.6, 0.7);
            } else if constexpr (std::is_same_v<E, event::EnemyShot>) {
                if (e.boss) {
                    playSound(SFX::enemyShoot, 0.45f, 0.09);
                } else {
                    playSound(SFX::enemyShoot, 0.6f, 0.05);
                }
            } else if constexpr (std::is_same_v<E, event::ChargerWindup>) {
                playSound(SFX::chargeWindup, 0.8f, 0.2);
            } else if constexpr (std::is_same_v<E, event::ChargerImpact>) {
                playSound(SFX::impact, 1, 0);
                addTrauma(0.3);
                fxs.ring(Palette::orange, e.pos, 0.3, 1.4, 0.3);
                fxs.burst(Palette::textDim, 14, e.pos, 200, 0.4, 0.5);
            } else if constexpr (std::is_same_v<E, event::PlayerHurt>) {
                playSound(SFX::hurt, 1, 0);
                addTrauma(0.5);
                startHitStop(0.09);
                hud->hurtFlash = 0.55;
                haptic();
                fxs.burst(Palette::red, 18, e.pos, 260, 0.4, 0.5);
            } else if constexpr (std::is_same_v<E, event::PlayerDodged>) {
                playSound(SFX::dodge, 0.7f, 0);
                auto ghost = std::make_shared<SpriteNode>(Sprites::player(world.config.playerClass), Size{56, 56});
                ghost->xScale = e.dir.x < 0 ? -1 : 1;
                ghost->position = {e.pos.x, e.pos.y + 10};
                ghost->color = rgba(classC, 1);
                ghost->colorBlendFactor = 0.8;
                ghost->alpha = 0.45;
                ghost->blendMode = BlendMode::additive;
                ghost->zPosition = 9;
                fx->add(ghost, FXMotion::ghost(), 0.25);
                fxs.burst(classC, 8, e.pos, 120, 0.3, 0.4, std::atan2(-e.dir.y, -e.dir.x), 1.2);
            } else if constexpr (std::is_same_v<E, event::ShieldBlock>) {
                playSound(SFX::block, 1, 0.05);
                addTrauma(0.12);
                haptic();
                fxs.sparks(Palette::cyan, 10, e.pos);
            } else if constexpr (std::is_same_v<E, event::ProjectileReflected>) {
                playSound(SFX::reflect, 1, 0.05);
                fxs.sparks(Palette::gold, 10, e.pos);
                fxs.ring(Palette::gold, e.pos, 0.1, 0.5, 0.2);
            } else if constexpr (std::is_same_v<E, event::ProjectileBlocked>) {
                playSound(SFX::tick, 0.4f, 0.06);
                fxs.sparks(e.hostile ? Palette::magenta : Palette::text, 4, e.pos);
            } else if constexpr (std::is_same_v<E, event::PotionUsed>) {
                playSound(SFX::potion, 1, 0);
                haptic();
                fxs.burst(Palette::red, 20, e.pos, 120, 0.7, 0.6, std::numbers::pi / 2, 1.4, 160);
                const int heal = world.config.playerClass == PlayerClass::alchemist ? 2 : 1;
                fxs.floatText("+" + std::to_string(heal) + " \u2665", 22, Palette::red, e.pos, 44, 0.75);
            } else if constexpr (std::is_same_v<E, event::CoinCollected>) {
                coinChain += 1;
                coinChainTimer = kCoinChainWindow;
                if (services.sounds) services.sounds->playCoin(static_cast<int>(std::min<std::int64_t>(coinChain, std::numeric_limits<int>::max())));
                fxs.sparks(Palette::gold, 4, e.pos);
            } else if constexpr (std::is_same_v<E, event::HeartCollected>) {
                playSound(SFX::heart, 1, 0);
                fxs.floatText("+\u2665", 20, Palette::red, e.pos, 30, 0.75);
                fxs.burst(Palette::red, 10, e.pos, 120, 0.4, 0.5);
            } else if constexpr (std::is_same_v<E, event::PotionCollected>) {
                playSound(SFX::pickup, 1, 0);
                fxs.floatText("+POTION", 15, Palette::red, e.pos, 30, 0.75);
            } else if constexpr (std::is_same_v<E, event::KeyCollected>) {
                playSound(SFX::key, 1, 0);
                haptic();
                fxs.burst(Palette::gold, 30, e.pos, 260, 0.6, 0.7);
                fxs.ring(Palette::gold, e.pos, 0.2, 1.8, 0.45);
                showBanner("KEY ACQUIRED", "The boss door can now be opened", Palette::gold, 1.4);
            } else if constexpr (std::is_same_v<E, event::LootCollected>) {
                if (services.sounds) services.sounds->playLoot(e.item.rarity);
                const bool high = e.item.rarity == Rarity::epic || e.item.rarity == Rarity::legendary;
                if (high) {
                    addTrauma(0.2);
                    haptic();
                }
                const RGB r = rgb(e.item.rarity);
                fxs.burst(r, high ? 36 : 18, e.pos, 220, 0.6, 0.6);
                fxs.ring(r, e.pos, 0.2, high ? 2.0 : 1.2, 0.4);
                showBanner(upperCased(e.item.name), upperCased(rarityName(e.item.rarity)) + kSeparator + e.item.blurb, r,
                           high ? 1.9 : 1.4);
            } else if constexpr (std::is_same_v<E, event::ChestOpened>) {
                playSound(SFX::chest, 1, 0);
                addTrauma(0.2);
                fxs.burst(Palette::gold, 30, e.pos, 260, 0.6, 0.7, std::numbers::pi / 2, 1.6);
                fxs.burst(rgb(e.rarity), 20, e.pos, 180, 0.8, 0.6);
            } else if constexpr (std::is_same_v<E, event::RoomEntered>) {
                if (e.firstVisit) showRoomBanner(e.kind);
                if (e.kind == RoomKind::boss) {
                    if (services.sounds) services.sounds->playMusic(MusicTrack::boss);
                } else if (world.roomIndex != world.dungeon.bossRoom) {
                    if (services.sounds) services.sounds->playMusic(MusicTrack::dungeon);
                }
                playSound(SFX::doorWhoosh, 0.6f, 0);
            } else if constexpr (std::is_same_v<E, event::RoomCleared>) {
                playSound(SFX::clear, 1, 0);
                haptic();
                showBanner("ROOM CLEARED", std::nullopt, Palette::lime, 1.1);
            } else if constexpr (std::is_same_v<E, event::KeySpawned>) {
                playSound(SFX::keySpawn, 1, 0);
                fxs.ring(Palette::gold, e.pos, 2.0, 0.3, 0.6);
            } else if constexpr (std::is_same_v<E, event::DoorUnlocked>) {
                playSound(SFX::unlock, 1, 0);
                addTrauma(0.3);
                haptic();
                fxs.burst(Palette::gold, 30, e.pos, 240, 0.6, 0.7);
                showBanner("BOSS DOOR UNLOCKED", "The Prism Warden waits beyond", Palette::red, 1.6);
            } else if constexpr (std::is_same_v<E, event::LockedDoorBump>) {
                playSound(SFX::denied, 1, 0);
                showBanner("LOCKED", "Clear the Key Vault to find the key", Palette::gold, 1.2);
            } else if constexpr (std::is_same_v<E, event::BossPhase>) {
                playSound(SFX::bossPhase, 1, 0);
                addTrauma(0.55);
                startHitStop(0.14);
                haptic();
                const RGB m = Sprites::bossPalette(static_cast<int>(e.phase)).main;
                fxs.ring(m, e.pos, 0.3, 5.0, 0.7);
                fxs.burst(m, 40, e.pos, 380, 0.7, 0.8);
                showBanner("PHASE " + std::to_string(e.phase),
                           e.phase == 2 ? "The Warden splinters" : "The Warden unravels", m, 1.3);
            } else if constexpr (std::is_same_v<E, event::BossDash>) {
                playSound(SFX::bossDash, 1, 0);
                addTrauma(0.15);
            } else if constexpr (std::is_same_v<E, event::BossSlam>) {
                playSound(SFX::slam, 1, 0);
                addTrauma(0.7);
                haptic();
                fxs.ring(Palette::red, e.pos, 0.5, 4.0, 0.5);
            } else if constexpr (std::is_same_v<E, event::BossSummon>) {
                playSound(SFX::summon, 1, 0);
                fxs.ring(Palette::violet, e.pos, 0.4, 2.5, 0.5);
            } else if constexpr (std::is_same_v<E, event::BossDefeated>) {
                if (services.sounds) services.sounds->stopMusic();
                playSound(SFX::victory, 1, 0);
                addTrauma(1);
                startHitStop(0.22);
                slowMo = 1.1;
                haptic();
                const RGB colours[] = {Palette::gold, Palette::magenta, Palette::cyan, Palette::text};
                for (int i = 0; i < 4; ++i) fxs.burst(colours[i], 40, e.pos, 280 + 90 * i, 1, 0.9);
                fxs.ring(Palette::gold, e.pos, 0.3, 7.0, 0.9);
                fxs.glow(Palette::text, e.pos, 400, 0.6, 1.3, 0.4);
                showBanner("BOSS SLAIN", "Run complete in " + HUDNode::formatTime(world.elapsed), Palette::gold, 2.4);
            } else if constexpr (std::is_same_v<E, event::PlayerDied>) {
                if (services.sounds) services.sounds->stopMusic();
                playSound(SFX::death, 1, 0);
                addTrauma(0.8);
                startHitStop(0.2);
                slowMo = 0.9;
                haptic();
                fxs.burst(Palette::red, 50, e.pos, 300, 0.9, 0.8);
                fxs.ring(Palette::red, e.pos, 0.2, 3.0, 0.6);
                const int room = world.dungeon.rooms[static_cast<std::size_t>(world.roomIndex)].id + 1;
                showBanner("YOU FELL", "Room " + std::to_string(room) + kSeparator + HUDNode::formatTime(world.elapsed),
                           Palette::red, 2);
            } else if constexpr (std::is_same_v<E, event::PotionEmpty>) {
                playSound(SFX::denied, 0.6f, 0.3);
                fxs.floatText("NO POTIONS", 15, Palette::textDim, world.player.pos, 48, 0.8);
            } else if constexpr (std::is_same_v<E, event::RoomLocked>) {
                playSound(SFX::doorSlam, 1, 0);
                addTrauma(0.15);
            } else if constexpr (std::is_same_v<E, event::WaveIncoming>) {
                playSound(SFX::wave, 1, 0);
                showBanner("WAVE 2", "More are coming", Palette::magenta, 1);
            } else if constexpr (std::is_same_v<E, event::BossIntro>) {
                playSound(SFX::bossRoar, 1, 0);
                addTrauma(0.35);
                haptic();
                showBanner("PRISM WARDEN",
                           std::string("Guardian of the ") +
                               (world.config.mode.isDaily() ? "Daily Dungeon" : "Practice Dungeon"),
                           Palette::red, 1.9);
            } else {
                static_assert(kUnpresented<E>, "every world event needs a presentation here");
            }
        },
        event.value);
}

}  // namespace qv
