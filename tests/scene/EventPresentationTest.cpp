/*
 * Hands single game events to a GameScene and checks what the player would hear and see: recorded
 * audio requests, trauma, hit stop, slow motion, banner texts and effect nodes. The fixture tests
 * build a scene with make() and then call present(), which makes the scene handle the given events
 * at once. Game time passes only where a test calls tick(), so timers can be read exactly as the
 * events left them. The last test works without the fixture: it plays a whole autopilot run
 * through the scene and compares the result with a headless run.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SceneFixture.h"

#include "audio/AudioManager.h"
#include "platform/dispatch/BackgroundWorker.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/scene/LabelNode.h"
#include "scene/FXSystem.h"
#include "scene/GameScene.h"
#include "scene/RunScene.h"
#include "scene/hud/BannerNode.h"
#include "scene/hud/HUDNode.h"
#include "world/Dungeon.h"
#include "world/HeadlessRun.h"

namespace qv {
namespace {

using Req = AudioRequest;

// A scene that stands still, with tiny room pictures, whose audio requests are recorded.
class EventPresentation : public ::testing::Test {
protected:
    // The observer sits on the shared AudioManager and captures this fixture, so TearDown() has to
    // remove it before the fixture is gone.
    void SetUp() override {
        AudioManager::shared().observer = [this](const AudioRequest& r) { heard.push_back(r); };
    }
    // The order matters. The observer goes first, so nothing later is recorded; the worker
    // finishes its jobs while the scene still exists; then the scene is released, and the queue is
    // emptied last, when the idle worker adds nothing more.
    void TearDown() override {
        AudioManager::shared().observer = nullptr;
        worker.waitIdle();
        scene.reset();
        queue.drain();
    }

    // Replaces the fixture's scene, so a reference from an earlier call must not be used after the
    // next one. The fixed seed gives each scene the same dungeon, whatever options, mode or class
    // a test asks for.
    GameScene& make(SceneOptions options = {}, RunMode mode = RunMode::practice(),
                    PlayerClass cls = PlayerClass::knight) {
        RunConfig config;
        config.seed = 7;
        config.mode = mode;
        config.playerClass = cls;
        scene = std::make_shared<GameScene>(GameWorld(Dungeon::generate(config.seed), config), options,
                                            [](const GameWorld&, GameScene&) { return InputIntent{}; });
        // Services and painter are put in place before setUp() runs. The scene gets plain pointers
        // to the fixture's queue and worker.
        scene->services = {&AudioManager::shared(), &queue, &worker, {}};
        scene->roomPainter = [](const Room&, double) -> std::optional<Bitmap> {
            // Sixteen bytes of 0xff fill the two by two picture at four bytes a pixel.
            return Bitmap(2, 2, 8, std::vector<std::uint8_t>(16, 0xff));
        };
        scene->setUp();
        // Drops the requests made during set-up, so a test hears only what its own events cause.
        heard.clear();
        return *scene;
    }

    // Overwrites the world's events and handles them without a tick. Afterwards heard holds the
    // requests of this call alone, while trauma, hit stop, throttles and effects carry over from
    // earlier calls on the same scene.
    void present(std::vector<GameEvent> events) {
        heard.clear();
        scene->world.events = std::move(events);
        scene->handleEvents();
    }

    // Picks the labels out of the effect pool by their type, so sparks and other nodes are
    // skipped. Labels from earlier present() calls are included for as long as they are in the
    // pool.
    std::vector<std::string> floatingTexts() const {
        std::vector<std::string> texts;
        for (const auto& item : scene->fx->items()) {
            if (auto* label = dynamic_cast<LabelNode*>(item.node.get())) texts.push_back(label->text);
        }
        return texts;
    }

    std::pair<std::string, std::string> bannerTexts() const {
        return {scene->hud->banner->title->text, scene->hud->banner->subtitle->text};
    }

    // The scene points to the worker and the queue. Members are destroyed in reverse order, so
    // these two stand before the scene and outlive it.
    BackgroundWorker worker{1};
    MainQueue queue;
    std::shared_ptr<GameScene> scene;
    std::vector<AudioRequest> heard;
};

// Loot events and the expected banner texts both take their item from here, with the same index,
// so that they speak of the same item.
const LootItem& itemOf(Rarity rarity) { return LootItem::pick(rarity, 0); }

// One event and all it should cause on a fresh scene. The sounds are compared in order, and trauma
// is the value with screen shake on; with it off the test expects 0.
struct RowCase {
    const char* name;
    GameEvent event;
    std::vector<AudioRequest> sounds;
    double trauma;
    double hitStop;
    double slowMo;
};

// Neighbouring rows mostly differ in one detail that selects another sound or strength: swing step
// 2 is the heavy one, and one arrow is quieter than five. The killing hit on an elite makes no
// sound of its own but still stops time, for 0.035 against 0.022 for a plain hit. Where music
// changes or stops, that request comes before the effect.
std::vector<RowCase> rowCases() {
    const Vec2 p{300, 200};
    return {
        {"swing", event::SwordSwing{p, {1, 0}, 0}, {Req::effect(SFX::swing, 1)}, 0, 0, 0},
        {"heavySwing", event::SwordSwing{p, {0, 1}, 2}, {Req::effect(SFX::swingHeavy, 1)}, 0, 0, 0},
        {"oneArrow", event::ArrowsFired{p, 1}, {Req::effect(SFX::bow, 0.7f)}, 0, 0, 0},
        {"multishot", event::ArrowsFired{p, 5}, {Req::effect(SFX::multishot, 1)}, 0, 0, 0},
        {"explosion", event::Explosion{p, 90}, {Req::effect(SFX::explosion, 1)}, 0.32, 0.03, 0},
        {"critHit", event::EnemyHit{p, 12, true, false, false}, {Req::effect(SFX::crit, 0.85f)}, 0.14, 0.05, 0},
        {"eliteKillingHit", event::EnemyHit{p, 7, false, true, true}, {}, 0.06, 0.035, 0},
        {"plainHit", event::EnemyHit{p, 7, false, false, false}, {Req::effect(SFX::hit, 0.85f)}, 0.06, 0.022, 0},
        {"bossCrit", event::BossHit{p, 20, true}, {Req::effect(SFX::bossHit, 0.85f)}, 0.08, 0.045, 0},
        {"eliteKilled", event::EnemyKilled{p, EnemyKind::charger, true}, {Req::effect(SFX::eliteDie, 1)}, 0.3, 0.07, 0},
        {"killed", event::EnemyKilled{p, EnemyKind::chaser, false}, {Req::effect(SFX::enemyDie, 1)}, 0.1, 0, 0},
        {"bossShot", event::EnemyShot{p, true}, {Req::effect(SFX::enemyShoot, 0.45f)}, 0, 0, 0},
        {"shot", event::EnemyShot{p, false}, {Req::effect(SFX::enemyShoot, 0.6f)}, 0, 0, 0},
        {"hurt", event::PlayerHurt{p, 1, 3}, {Req::effect(SFX::hurt, 1)}, 0.5, 0.09, 0},
        {"coin", event::CoinCollected{p}, {Req::coin(1)}, 0, 0, 0},
        {"legendary", event::LootCollected{itemOf(Rarity::legendary), p}, {Req::loot(Rarity::legendary)}, 0.2, 0, 0},
        {"common", event::LootCollected{itemOf(Rarity::common), p}, {Req::loot(Rarity::common)}, 0, 0, 0},
        {"bossRoom", event::RoomEntered{8, RoomKind::boss, true},
         {Req::music(MusicTrack::boss), Req::effect(SFX::doorWhoosh, 0.6f)}, 0, 0, 0},
        {"combatRoom", event::RoomEntered{1, RoomKind::combat, true},
         {Req::music(MusicTrack::dungeon), Req::effect(SFX::doorWhoosh, 0.6f)}, 0, 0, 0},
        {"bossPhase", event::BossPhase{2, p}, {Req::effect(SFX::bossPhase, 1)}, 0.55, 0.14, 0},
        {"slam", event::BossSlam{p}, {Req::effect(SFX::slam, 1)}, 0.7, 0, 0},
        {"victory", event::BossDefeated{p}, {Req::stop(), Req::effect(SFX::victory, 1)}, 1, 0.22, 1.1},
        {"death", event::PlayerDied{p}, {Req::stop(), Req::effect(SFX::death, 1)}, 0.8, 0.2, 0.9},
        {"potionEmpty", event::PotionEmpty{}, {Req::effect(SFX::denied, 0.6f)}, 0, 0, 0},
        {"roomLocked", event::RoomLocked{}, {Req::effect(SFX::doorSlam, 1)}, 0.15, 0, 0},
        {"bossIntro", event::BossIntro{}, {Req::effect(SFX::bossRoar, 1)}, 0.35, 0, 0},
    };
}

// Builds a new scene for each row, because trauma and hit stop left by one row would spoil the
// next. Switching shake off may change trauma only; sounds, hit stop and slow motion must stay the
// same.
TEST_F(EventPresentation, EveryRowShapeSoundsShakesAndStopsTimeAsItsRowSays) {
    for (const bool shake : {true, false}) {
        for (const RowCase& row : rowCases()) {
            SCOPED_TRACE(std::string(row.name) + (shake ? " with shake" : " without shake"));
            SceneOptions options;
            options.screenShake = shake;
            GameScene& s = make(options);
            present({row.event});
            EXPECT_EQ(heard, row.sounds);
            EXPECT_DOUBLE_EQ(s.trauma, shake ? row.trauma : 0);
            EXPECT_DOUBLE_EQ(s.hitStop, row.hitStop);
            EXPECT_DOUBLE_EQ(s.slowMo, row.slowMo);
            // Handled events must leave the list, or the next handling would present them again.
            EXPECT_TRUE(s.world.events.empty());
        }
    }
}

// Two slams of 0.7 would make 1.4, and trauma stops at 1. The hit stop of 0.5 outlasts the 0.09,
// 0.2 and 0.05 of the later events, while the slow motion of 4 gives way to the shorter 0.9.
TEST_F(EventPresentation, TraumaAddsUpToOneAndHitStopKeepsTheLongerWhileSlowMotionIsAssigned) {
    GameScene& s = make();
    present({event::BossSlam{}, event::BossSlam{}});
    EXPECT_DOUBLE_EQ(s.trauma, 1);
    s.hitStop = 0.5;
    s.slowMo = 4;
    present({event::PlayerHurt{{}, 1, 2}, event::PlayerDied{}});
    EXPECT_DOUBLE_EQ(s.hitStop, 0.5);
    EXPECT_DOUBLE_EQ(s.slowMo, 0.9);
    present({event::EnemyHit{{}, 3, true, false, false}});
    EXPECT_DOUBLE_EQ(s.hitStop, 0.5);
}

// The first of three hits sounds and sets the throttle to 0.03, which mutes the other two, yet all
// three show their number.
TEST_F(EventPresentation, ThrottledSoundsPlayOncePerPeriodButEveryHitShows) {
    GameScene& s = make();
    const event::EnemyHit hit{{400, 300}, 9, false, false, false};
    present({hit, hit, hit});
    EXPECT_EQ(heard, std::vector<AudioRequest>{Req::effect(SFX::hit, 0.85f)});
    EXPECT_DOUBLE_EQ(s.soundThrottle.at(SFX::hit), 0.03);
    // Equal amounts in one frame land on the same spot.
    EXPECT_EQ(floatingTexts(), (std::vector<std::string>{"9", "9", "9"}));
    // Any time left on the throttle still mutes the sound; at 0 it plays again.
    s.soundThrottle[SFX::hit] = 0.01;
    present({hit});
    EXPECT_TRUE(heard.empty());
    s.soundThrottle[SFX::hit] = 0;
    present({hit});
    EXPECT_EQ(heard.size(), 1u);
    // An unthrottled sound leaves the table alone.
    present({event::PlayerHurt{{}, 1, 2}, event::PlayerHurt{{}, 1, 1}});
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_FALSE(s.soundThrottle.contains(SFX::hurt));
}

// The first spawn sets 0.15. After 0.1 there is 0.05 left, so the second is silent, and 0.06 more
// uses that up. The muted request must not restart the throttle, or 0.09 would remain and the
// third would be silent too.
TEST_F(EventPresentation, FramesRunDownTheThrottles) {
    GameScene& s = make();
    present({event::EnemySpawning{{}, false}});
    EXPECT_DOUBLE_EQ(s.soundThrottle.at(SFX::spawn), 0.15);
    s.tick(0.1);
    present({event::EnemySpawning{{}, false}});
    EXPECT_TRUE(heard.empty());
    s.tick(0.06);
    present({event::EnemySpawning{{}, true}});
    EXPECT_EQ(heard, std::vector<AudioRequest>{Req::effect(SFX::spawn, 0.6f)});
}

// The number is shifted sideways by a value worked out from amount and frame, so the test sets the
// frame count first. For 12 in frame 3 the sum is 95121, its remainder by 40 is 1, and less 20
// that gives -19, so x is 81. The shift lies between -20 and 19.
TEST_F(EventPresentation, DamageNumbersJitterByAmountAndFrameAndCanBeSwitchedOff) {
    GameScene& s = make();
    s.framesRendered = 3;
    present({event::EnemyHit{{100, 100}, 12, true, false, false}, event::BossHit{{200, 100}, 5, false}});
    ASSERT_EQ(floatingTexts(), (std::vector<std::string>{"12!", "5"}));
    std::vector<LabelNode*> labels;
    for (const auto& item : s.fx->items()) {
        if (auto* l = dynamic_cast<LabelNode*>(item.node.get())) labels.push_back(l);
    }
    EXPECT_DOUBLE_EQ(labels[0]->position.x, 100 + double((12 * 7919 + 3 * 31) % 40 - 20));
    EXPECT_DOUBLE_EQ(labels[0]->position.y, 134);
    EXPECT_DOUBLE_EQ(labels[0]->fontSize, 27);
    EXPECT_DOUBLE_EQ(labels[1]->fontSize, 20);
    EXPECT_NEAR(labels[1]->fontColor.g, 208 / 255.0, 1e-9);

    SceneOptions off;
    off.damageNumbers = false;
    // This replaces the scene, so s and the labels collected above must not be used from here on.
    GameScene& quiet = make(off);
    present({event::EnemyHit{{100, 100}, 12, true, false, false}});
    EXPECT_TRUE(floatingTexts().empty());
    EXPECT_FALSE(quiet.fx->items().empty());  // the sparks still fly
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_GT(quiet.hitStop, 0);
}

// Each coin sets the timer back to 0.6. Coins 0.5 apart therefore keep the chain growing from 1 to
// 5, and a longer gap starts it again at 1.
TEST_F(EventPresentation, CoinsWithinTheWindowClimbTheScale) {
    GameScene& s = make();
    std::vector<int> chains;
    const auto coin = [&] {
        present({event::CoinCollected{}});
        for (const auto& r : heard) {
            if (r.kind == AudioRequest::Kind::coin) chains.push_back(r.chain);
        }
    };
    for (int i = 0; i < 5; ++i) {
        coin();
        EXPECT_DOUBLE_EQ(s.coinChainTimer, 0.6);
        s.tick(0.1);
        s.tick(0.1);
        s.tick(0.1);
        s.tick(0.1);
        s.tick(0.1);
    }
    // Together with the five ticks after the last coin this makes 0.7, clearly past the window, so
    // the result does not hang on rounding at exactly 0.6.
    s.tick(0.1);
    s.tick(0.1);
    EXPECT_EQ(s.coinChain, 0);
    coin();
    EXPECT_EQ(chains, (std::vector<int>{1, 2, 3, 4, 5, 1}));
}

struct BannerCase {
    const char* name;
    GameEvent event;
    std::string title;
    std::string subtitle;
};

TEST_F(EventPresentation, BannersSayWhatHappened) {
    const std::string dot = " \u00B7 ";
    const LootItem& legendary = itemOf(Rarity::legendary);
    std::string upperName;
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char may hold.
    for (char c : legendary.name) upperName += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::vector<BannerCase> cases = {
        {"key", event::KeyCollected{}, "KEY ACQUIRED", "The boss door can now be opened"},
        {"loot", event::LootCollected{legendary, {}}, upperName, "LEGENDARY" + dot + legendary.blurb},
        {"cleared", event::RoomCleared{1}, "ROOM CLEARED", ""},
        {"unlocked", event::DoorUnlocked{}, "BOSS DOOR UNLOCKED", "The Prism Warden waits beyond"},
        {"locked", event::LockedDoorBump{}, "LOCKED", "Clear the Key Vault to find the key"},
        {"phase2", event::BossPhase{2, {}}, "PHASE 2", "The Warden splinters"},
        {"phase3", event::BossPhase{3, {}}, "PHASE 3", "The Warden unravels"},
        {"wave", event::WaveIncoming{}, "WAVE 2", "More are coming"},
        {"intro", event::BossIntro{}, "PRISM WARDEN", "Guardian of the Practice Dungeon"},
        {"treasury", event::RoomEntered{2, RoomKind::treasure, true}, "TREASURY", "Open the chest"},
        {"vault", event::RoomEntered{3, RoomKind::key, true}, "KEY VAULT", "An elite guards the key"},
    };
    for (const BannerCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene& s = make();
        // Counted after make(), so banners shown during set-up do not matter.
        const auto before = s.bannersShown;
        present({c.event});
        EXPECT_EQ(s.bannersShown, before + 1);
        EXPECT_EQ(bannerTexts(), std::make_pair(c.title, c.subtitle));
    }
}

// The mode given to make() decides both texts: the intro names the daily dungeon instead of the
// practice one, and the start room's title carries the run number 12.
TEST_F(EventPresentation, TheDailyRunNamesItsDungeonAndTheStartRoomItsMode) {
    make(SceneOptions{}, RunMode::daily(12, "2026-12-10"));
    present({event::BossIntro{}});
    EXPECT_EQ(bannerTexts().second, "Guardian of the Daily Dungeon");
    present({event::RoomEntered{0, RoomKind::start, true}});
    EXPECT_EQ(bannerTexts(), std::make_pair(std::string("DAILY DUNGEON #12"),
                                            std::string("Find the key \u00B7 Slay the Prism Warden")));
}

TEST_F(EventPresentation, ADeathNamesTheRoomAndTheTime) {
    GameScene& s = make();
    std::size_t third = 0;
    while (s.world.dungeon.rooms[third].id != 2) ++third;
    // The world wants a position in the room list, not an id, so the loop above looks up the room
    // with id 2. The banner counts from one and calls it Room 3; 62.5 seconds read as 01:02.50.
    s.world.roomIndex = static_cast<std::int64_t>(third);
    s.world.elapsed = 62.5;
    present({event::PlayerDied{}});
    EXPECT_EQ(bannerTexts(), std::make_pair(std::string("YOU FELL"), std::string("Room 3 \u00B7 01:02.50")));
}

// The last field of the event marks a first visit. When it is false the banner is left out, but
// music and whoosh are still requested.
TEST_F(EventPresentation, ASecondVisitShowsNoBannerButWhooshes) {
    GameScene& s = make();
    const auto before = s.bannersShown;
    present({event::RoomEntered{2, RoomKind::treasure, false}});
    EXPECT_EQ(s.bannersShown, before);
    EXPECT_EQ(heard, (std::vector<AudioRequest>{Req::music(MusicTrack::dungeon), Req::effect(SFX::doorWhoosh, 0.6f)}));
}

TEST_F(EventPresentation, EffectsAppearWhereTheEventHappened) {
    GameScene& s = make();
    // Empties the pool of anything set-up left there, so the key's effect is the only item and can
    // be read at index 0.
    s.fx->clear();
    present({event::KeySpawned{{480, 240}}});
    ASSERT_EQ(s.fx->items().size(), 1u);
    EXPECT_DOUBLE_EQ(s.fx->items()[0].node->position.x, 480);
    EXPECT_DOUBLE_EQ(s.fx->items()[0].node->xScale, 2.0);
    present({event::PotionUsed{{100, 100}}});
    EXPECT_EQ(floatingTexts(), std::vector<std::string>{"+1 \u2665"});
}

// A short autopilot run played through the scene ends as the same run played headless.
TEST(WholeRunThroughTheScene, EndsOnceWithTheHeadlessResult) {
    RunConfig config;
    config.seed = 4;
    config.playerClass = PlayerClass::knight;
    SceneOptions options;
    options.timeScale = 16;
    auto scene = makeAutopilotScene(config, options, contextServices());
    scene->presentIn({640, 360});
    const WholeRunTally tally = playWholeRun(*scene, 20000);
    ASSERT_EQ(tally.endCallbacks, 1);
    ASSERT_TRUE(tally.result);

    const HeadlessRun headless = HeadlessRun::autopilot(config, false, HeadlessRun::kDefaultMaxSteps);
    // Date and id are taken from the scene's result, since they are not what the two runs are
    // compared on; the other fields come from the headless world.
    RunResult expected = headless.world->makeResult(tally.result->date, tally.result->id);
    EXPECT_EQ(*tally.result, expected);
    // Shows that the run really went through hit stops and slow motion, so the equal results mean
    // these did not change the outcome.
    EXPECT_GT(tally.hitStopFrames, 0);
    EXPECT_GT(tally.slowMotionFrames, 0);
    EXPECT_LE(tally.mostEffects, FXSystem::kMaxItems);
}

}  // namespace
}  // namespace qv
