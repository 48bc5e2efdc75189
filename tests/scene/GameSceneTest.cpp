/*
 * Drives a GameScene over a generated dungeon and checks how real time becomes simulated steps,
 * and how pausing, hit-stop, slow motion and the end of a run change that. ScriptedScene supplies
 * the input: the scene asks its callback before a step, and a test's script can answer with a
 * pause press or change scene state at a chosen request. Tests pass clock times to update or
 * durations to tick, then read the scene's counters, timers and nodes. State such as outcomeTime,
 * hitStop or trauma is often set by hand so that a few frames reach the moment under test.
 */
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "SceneFixture.h"

#include "platform/scene/EmitterNode.h"

#include "scene/GameScene.h"
#include "scene/RunScene.h"
#include "scene/hud/HUDNode.h"
#include "scene/hud/TouchControlsNode.h"
#include "world/Dungeon.h"
#include "world/HeadlessRun.h"

namespace qv {
namespace {

// The length of one simulation step, and also of one frame at 60 a second, so at normal speed
// tick(kStep) is worth exactly one step.
constexpr double kStep = 1.0 / 60;

// A scene over a real run whose input is whatever the test says, step by step.
struct ScriptedScene {
    explicit ScriptedScene(SceneOptions options = {}, PlayerClass cls = PlayerClass::knight) {
        RunConfig config;
        config.seed = 7;
        config.playerClass = cls;
        // The callback captures this, so a ScriptedScene has to stay where it was built: a copy
        // would share the scene, whose callback would still read the first object's script and
        // counter.
        scene = std::make_shared<GameScene>(GameWorld(Dungeon::generate(config.seed), config), options,
                                            [this](const GameWorld&, GameScene& s) {
                                                // Counted before the script runs, so a script sees 1
                                                // at the first request. A request that ends in a
                                                // pause is counted too, although its step does not
                                                // run.
                                                ++asked;
                                                return script ? script(s) : InputIntent{};
                                            });
        scene->setUp();
    }
    std::shared_ptr<GameScene> scene;
    std::function<InputIntent(GameScene&)> script;
    int asked = 0;
};

SceneOptions withTimeScale(double timeScale) {
    SceneOptions o;
    o.timeScale = timeScale;
    return o;
}

TEST(FrameUpdate, FirstFrameCountsOneStepAndAStallAtMostATenth) {
    ScriptedScene s;
    // There is no earlier time to subtract, so the large clock value has no effect: the first
    // frame is worth 1/60 s.
    s.scene->update(1000);
    EXPECT_EQ(s.scene->stepsSimulated, 1);
    // 2 s later: 0.1 s, six steps' worth, of which the cap lets five run.
    s.scene->update(1002);
    EXPECT_EQ(s.scene->stepsSimulated, 6);
    // The sixth step's worth is dropped, not carried over, so a stall leaves no debt for the next
    // frame.
    EXPECT_EQ(s.scene->accumulator, 0);
    // A clock running backwards counts as no time.
    s.scene->update(1001);
    EXPECT_EQ(s.scene->stepsSimulated, 6);
    // The frame that simulated nothing was still rendered.
    EXPECT_EQ(s.scene->framesRendered, 3);
}

// The pause has to make the scene forget its clock. The last update that ran was at 5; without the
// forgetting, update(60) would see 55 s, cut them to 0.1 s and run five steps instead of one. A
// direct tick is refused during the pause as well, so the frame count stays at 1.
TEST(FrameUpdate, NothingBeforeSetUpAndNothingWhilePaused) {
    RunConfig config;
    auto scene = std::make_shared<GameScene>(GameWorld(Dungeon::generate(1), config), SceneOptions{}, StepInput{});
    scene->update(5);
    EXPECT_EQ(scene->framesRendered, 0);
    EXPECT_TRUE(scene->children().empty());
    scene->setUp();
    scene->update(5);
    scene->isGamePaused = true;
    scene->update(5.05);
    EXPECT_FALSE(scene->lastUpdateTime);
    scene->tick(0.05);
    EXPECT_EQ(scene->framesRendered, 1);
    scene->isGamePaused = false;
    scene->update(60);  // the clock was forgotten: 1/60 s, one step
    EXPECT_EQ(scene->stepsSimulated, 2);
}

// Under its menu a paused run is a still picture: the window draws it again only when
// something in it moves or changes.
TEST(FrameUpdate, APausedRunIsUnchangedUntilAParticleMovesOrItsNodesChange) {
    ScriptedScene s;
    GameScene& scene = *s.scene;
    double t = 1;
    // Moves the clock on by one step, runs the frame, and returns whether that frame left the
    // picture as it was. The answer concerns the frame just run, so the two belong together.
    const auto frame = [&] {
        scene.runFrame(t += kStep);
        return scene.unchangedByLastFrame();
    };
    EXPECT_FALSE(frame()) << "playing";
    scene.isGamePaused = true;
    EXPECT_FALSE(frame()) << "the first frame paused";
    EXPECT_TRUE(frame()) << "paused";
    EXPECT_TRUE(frame());

    auto sparks = std::make_shared<EmitterNode>();
    // At 600 a second one frame would emit ten particles, but the limit stops it at three. They
    // live 0.05 s, about three frames, so the five frames run further down outlast them.
    sparks->particleBirthRate = 600;
    sparks->numParticlesToEmit = 3;
    sparks->particleLifetime = 0.05;
    scene.fxLayer->addChild(sparks);
    EXPECT_FALSE(frame()) << "particles emitted";
    EXPECT_FALSE(frame()) << "particles moving";
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(sparks->particleCount(), 0u);
    EXPECT_TRUE(frame()) << "the particles gone";

    // Only the texture changes here, no node moves or is added, and that alone must cause a
    // redraw. Room pictures finished in the background reach a paused scene in this way.
    scene.roomSprite->texture = std::make_shared<Texture>(Bitmap(2, 2, 8, std::vector<std::uint8_t>(16, 0xff)), 960, 576);
    EXPECT_FALSE(frame()) << "a room picture arrived";
    EXPECT_TRUE(frame());
    scene.isGamePaused = false;
    // Asked without running a frame: the last frame was unchanged, yet the answer turns false as
    // soon as the pause is lifted.
    EXPECT_FALSE(scene.unchangedByLastFrame()) << "resumed";
    EXPECT_FALSE(frame());
    scene.isGamePaused = true;
    // The first frame after pausing reports a change, as above, so its answer is ignored and the
    // next one is tested.
    frame();
    EXPECT_TRUE(frame());
    scene.removeAllChildren();  // the run ended under its menu
    EXPECT_FALSE(frame()) << "emptied";
    EXPECT_TRUE(frame());
}

TEST(TimeScale, StepsPerFrameAndTheCap) {
    struct Case {
        double timeScale;
        int cap;
        int framesRun;
        int stepsExpected;
    };
    // The expected steps are frames times scale: 3 frames at 16 give 48, 8 frames at 0.25 give 2,
    // 4 frames at 1.5 give 6. None of these frames comes near its cap, which is checked separately
    // through maxStepsPerFrame.
    const Case cases[] = {
        {1, 5, 10, 10},
        {16, 48, 3, 48},
        {0.25, 5, 8, 2},  // one step every fourth frame
        {1.5, 6, 4, 6},
        {std::numeric_limits<double>::quiet_NaN(), 5, 10, 10},  // not a number: normal speed
        {std::numeric_limits<double>::infinity(), 5, 10, 10},
    };
    for (const Case& c : cases) {
        ScriptedScene s(withTimeScale(c.timeScale));
        EXPECT_EQ(s.scene->maxStepsPerFrame(), c.cap) << c.timeScale;
        for (int i = 0; i < c.framesRun; ++i) s.scene->tick(kStep);
        EXPECT_EQ(s.scene->stepsSimulated, c.stepsExpected) << c.timeScale;
        // A NaN that reached the accumulator would stay there through every later addition, so the
        // scale has to be replaced before it multiplies any time.
        EXPECT_TRUE(std::isfinite(s.scene->accumulator));
    }
}

TEST(TimeScale, BacklogBeyondTheCapIsDropped) {
    ScriptedScene s(withTimeScale(16));
    s.scene->tick(0.1);  // 1.6 s of simulated time, 96 steps' worth
    EXPECT_EQ(s.scene->stepsSimulated, 48);
    // The other 48 steps are gone. Kept in the accumulator, they would make the following frames
    // run at the cap too.
    EXPECT_EQ(s.scene->accumulator, 0);
}

// Five steps' worth of time is offered, and the script presses pause at the third request. Steps
// one and two have run by then, the third does not, and the time left over is discarded so that it
// does not run on resuming.
TEST(PausePress, BeforeTheOutcomeAsksForThePauseInsteadOfStepping) {
    ScriptedScene s;
    int requests = 0;
    s.scene->onPauseRequested = [&] { ++requests; };
    s.script = [&](GameScene&) {
        InputIntent in;
        in.pausePressed = s.asked == 3;  // the third record of the frame
        return in;
    };
    // Compared as a difference, so the test does not depend on where the world's own count stands
    // after set-up.
    const std::int64_t before = s.scene->world.stepCount;
    s.scene->tick(5 * kStep);
    EXPECT_EQ(s.scene->world.stepCount - before, 2);  // the two steps before the press ran
    EXPECT_EQ(s.scene->stepsSimulated, 2);
    EXPECT_EQ(s.scene->accumulator, 0);
    EXPECT_EQ(requests, 1);
}

// Nobody has assigned onPauseRequested here. The press comes with the first request, so none of
// the three steps runs, and the remaining time is dropped just as it is with a callback.
TEST(PausePress, WithoutACallbackStillEndsTheFramesStepping) {
    ScriptedScene s;
    s.script = [](GameScene&) {
        InputIntent in;
        in.pausePressed = true;
        return in;
    };
    s.scene->tick(3 * kStep);
    EXPECT_EQ(s.scene->stepsSimulated, 0);
    EXPECT_EQ(s.scene->accumulator, 0);
}

// Once the run has an outcome, a pause press no longer stops the stepping: the intent is passed on
// with the step, which runs, and the callback stays silent.
TEST(PausePress, AfterTheOutcomeGoesToTheWorld) {
    ScriptedScene s;
    int requests = 0;
    s.scene->onPauseRequested = [&] { ++requests; };
    s.scene->world.forceDeath();
    s.script = [](GameScene&) {
        InputIntent in;
        in.pausePressed = true;
        return in;
    };
    const std::int64_t before = s.scene->world.stepCount;
    s.scene->tick(kStep);
    EXPECT_EQ(s.scene->world.stepCount - before, 1);
    EXPECT_EQ(requests, 0);
}

TEST(HitStop, StartedInTheFirstStepEndsTheFramesSteppingAndFreezesTheClock) {
    ScriptedScene s;
    s.script = [&](GameScene& scene) {
        // The script runs just before the step, so the first step still completes. The other three
        // of this frame are dropped, since the world has to stand still from here.
        if (s.asked == 1) scene.hitStop = 0.04;  // as an event of the first step would
        return InputIntent{};
    };
    s.scene->tick(4 * kStep);
    EXPECT_EQ(s.scene->stepsSimulated, 1);
    EXPECT_EQ(s.scene->accumulator, 0);
    const double clock = s.scene->renderTime;
    s.scene->trauma = 0.5;
    // The countdown goes 0.04, 0.0233, 0.0067, then below zero. The third frame starts with some
    // hit-stop left and is therefore frozen in full; the fourth steps again.
    for (int i = 0; i < 3; ++i) s.scene->tick(kStep);  // 0.04 s of hit-stop: three frames
    EXPECT_EQ(s.scene->stepsSimulated, 1);
    EXPECT_EQ(s.scene->renderTime, clock);
    EXPECT_EQ(s.scene->framesRendered, 4);
    // The trauma falls by 1.7 a second, so three frames take it from 0.5 to 0.415.
    EXPECT_NEAR(s.scene->trauma, 0.5 - 3 * 1.7 * kStep, 1e-12);  // the shake decays in real time
    s.scene->tick(kStep);
    EXPECT_EQ(s.scene->stepsSimulated, 2);
}

TEST(SlowMotion, SimulatedTimeAndTheClockRunAtThirtyFivePercent) {
    ScriptedScene s;
    s.scene->slowMo = 1;
    for (int i = 0; i < 60; ++i) s.scene->tick(kStep);
    // slowMo counts down in real time: 60 frames use up its one second, although the clock beside
    // it advances by just 0.35 s.
    EXPECT_NEAR(s.scene->slowMo, 0, 1e-9);
    EXPECT_NEAR(s.scene->renderTime, 0.35, 1e-9);
    EXPECT_NEAR(s.scene->stepsSimulated, 21, 1);  // 0.35 s of 1/60 steps, give or take rounding
    // Slow motion and hit-stop count down together.
    s.scene->slowMo = 0.1;
    s.scene->hitStop = 0.1;
    s.scene->tick(0.05);
    // Both lose the full 0.05 s. If slow motion waited for the hit-stop to finish, it would still
    // stand at 0.1.
    EXPECT_NEAR(s.scene->slowMo, 0.05, 1e-12);
    EXPECT_NEAR(s.scene->hitStop, 0.05, 1e-12);
}

TEST(RunEnd, ReportedOnceAfterTheOutcomesDelay) {
    struct Case {
        RunOutcome outcome;
        double delay;
    };
    for (const Case c : {Case{RunOutcome::victory, 2.2}, Case{RunOutcome::death, 1.7}}) {
        ScriptedScene s;
        int calls = 0;
        s.scene->onRunEnded = [&](const RunResult& r) {
            ++calls;
            EXPECT_EQ(r.outcome, c.outcome);
        };
        s.scene->world.outcome = c.outcome;
        // Two and a half steps short: after two steps half a step is missing, and the third passes
        // the delay by half a step. The margin keeps rounding in the sum from deciding which step
        // ends the run.
        s.scene->world.outcomeTime = c.delay - 2.5 * kStep;
        s.scene->tick(kStep);
        s.scene->tick(kStep);
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(s.scene->hasEnded);
        s.scene->tick(kStep);  // the third step reaches the delay
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(s.scene->hasEnded);
        // Half a second more of frames must not report the run again.
        for (int i = 0; i < 30; ++i) s.scene->tick(kStep);
        EXPECT_EQ(calls, 1);
    }
}

TEST(RunEnd, TheResultIsDatedByTheClockTheSceneWasHandedWithANewId) {
    // A fixed moment, so that a result dated by the real clock would not match it.
    const Date handed = Date{} + std::chrono::hours(24 * 20800);
    std::vector<RunResult> results;
    // Both scenes play the same seed to the same outcome and get the same date, so the ids are
    // what tells the two results apart.
    for (int i = 0; i < 2; ++i) {
        ScriptedScene s;
        s.scene->services.now = [handed] { return handed; };
        s.scene->onRunEnded = [&](const RunResult& r) { results.push_back(r); };
        s.scene->world.forceDeath();
        s.scene->world.outcomeTime = 1.7;
        s.scene->tick(kStep);
    }
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].date, handed);
    EXPECT_EQ(results[1].date, handed);
    EXPECT_NE(results[0].id, results[1].id);
}

TEST(RunEnd, WithoutACallbackStillEnds) {
    ScriptedScene s;
    s.scene->world.forceDeath();
    s.scene->world.outcomeTime = 1.7;
    s.scene->tick(kStep);
    // hasEnded has to be set even when nobody listens, because loops such as the one in the
    // whole-run test wait for it.
    EXPECT_TRUE(s.scene->hasEnded);
}

TEST(Layout, FitsTheWorldLetterboxedAndNeverBelowATenth) {
    struct Case {
        Size size;
        double scale;
        Point origin;
    };
    // The scale is the smaller of width / 960 and height / 576, and the origin centres what is
    // left. For 1280 x 720 that is min(1.33, 1.25) = 1.25, the world is 1200 wide, and the spare
    // 80 are split into 40 on either side. At 10 x 10 the scale is held at 0.1, so the world is 96
    // x 57.6 and overhangs: (10 - 96) / 2 = -43 and (10 - 57.6) / 2 = -23.8.
    const Case cases[] = {
        {{1280, 720}, 1.25, {40, 0}},
        {{960, 576}, 1, {0, 0}},
        {{960, 1000}, 1, {0, 212}},
        {{10, 10}, 0.1, {-43, -23.8}},
    };
    for (const Case& c : cases) {
        ScriptedScene s;
        s.scene->presentIn(c.size);
        EXPECT_DOUBLE_EQ(s.scene->fitScale, c.scale);
        EXPECT_NEAR(s.scene->worldOrigin.x, c.origin.x, 1e-9);
        EXPECT_NEAR(s.scene->worldOrigin.y, c.origin.y, 1e-9);
        EXPECT_DOUBLE_EQ(s.scene->worldNode->xScale, c.scale);
        // The backdrop covers the whole scene, not just the letterboxed world, and is never
        // narrower than 64.
        EXPECT_DOUBLE_EQ(s.scene->backdrop->size.width, std::max(64.0, c.size.width));
        EXPECT_DOUBLE_EQ(s.scene->backdrop->position.y, c.size.height / 2);
    }
}

// The order of the children and their depths are both fixed. Inside the world node the depths run
// from the room picture at 0 up to the effects at 30, so doors and ground effects lie below the
// entities, and projectiles above them.
TEST(SetUp, BuildsTheTreeOnce) {
    ScriptedScene s;
    GameScene& g = *s.scene;
    ASSERT_EQ(g.children().size(), 3u);
    EXPECT_EQ(g.children()[0], g.backdrop);
    EXPECT_EQ(g.children()[1], g.worldNode);
    EXPECT_EQ(g.children()[2], g.hud);
    EXPECT_EQ(g.backdrop->zPosition, -20);
    EXPECT_EQ(g.backdrop->alpha, 0.9);
    EXPECT_TRUE(g.backdrop->texture);
    const std::vector<NodeRef> layers{g.roomSprite, g.doorLayer, g.groundLayer, g.entityLayer, g.projectileLayer,
                                      g.fxLayer};
    EXPECT_EQ(g.worldNode->children(), layers);
    const double z[] = {0, 2, 3, 10, 20, 30};
    for (std::size_t i = 0; i < layers.size(); ++i) EXPECT_EQ(layers[i]->zPosition, z[i]);
    EXPECT_EQ(g.roomSprite->anchorPoint.x, 0);
    EXPECT_EQ(g.roomSprite->size.width, 960);
    // A second call must neither rebuild nor append anything.
    g.setUp();
    EXPECT_EQ(g.children().size(), 3u);
}

TEST(Shake, MovesTheWorldOnlyWhenShakeIsOn) {
    for (bool on : {true, false}) {
        SceneOptions o;
        o.screenShake = on;
        ScriptedScene s(o);
        s.scene->presentIn({1280, 720});
        s.scene->trauma = 0.8;
        s.scene->renderTime = 0.3;
        s.scene->updateShake(kStep);
        // The trauma decays first and is then squared, so the shake fades faster than the trauma
        // itself. The amplitude is 16 world points times the fit scale: (0.8 - 0.0283)² * 16 *
        // 1.25 is about 11.9.
        const double a = std::pow(0.8 - 1.7 * kStep, 2) * 16 * 1.25;
        const double t = 37 * 0.3;
        // The weights 0.5, 0.3 and 0.2 add up to 1, so the offset cannot exceed the amplitude. The
        // wave depends on renderTime alone, which is what lets the test work out the position
        // exactly.
        const double wave = 0.5 * std::sin(1.7 * t + 11) + 0.3 * std::sin(3.1 * t + 2.3 * 11) +
                            0.2 * std::sin(5.9 * t + 0.7 * 11);
        EXPECT_NEAR(s.scene->worldNode->position.x, 40 + (on ? a * wave : 0), 1e-9);
        s.scene->trauma = 0;
        s.scene->updateShake(kStep);
        // Without trauma the node returns to the layout origin exactly, so no offset is left
        // behind by earlier shakes.
        EXPECT_EQ(s.scene->worldNode->position.x, 40);
    }
}

TEST(Timers, CoinChainAndSoundThrottlesRunInRealTime) {
    ScriptedScene s;
    s.scene->coinChain = 4;
    // Just over one frame: after the first tick 0.0033 s remain and the chain holds, and the
    // second tick ends the chain and sets the timer to 0 rather than below it.
    s.scene->coinChainTimer = 0.02;
    s.scene->soundThrottle[SFX::hit] = 0.02;
    s.scene->soundThrottle[SFX::coin] = -0.5;
    s.scene->hitStop = 1;  // the world stands still; these timers do not
    s.scene->tick(kStep);
    EXPECT_EQ(s.scene->coinChain, 4);
    EXPECT_NEAR(s.scene->soundThrottle[SFX::hit], 0.02 - kStep, 1e-12);
    s.scene->tick(kStep);
    EXPECT_EQ(s.scene->coinChain, 0);
    EXPECT_EQ(s.scene->coinChainTimer, 0);
    EXPECT_EQ(s.scene->soundThrottle[SFX::coin], -0.5);  // left as it was
}

// The same config is played twice by the autopilot, once without a scene and once through frames.
// Hit-stop and slow motion may stretch the number of frames, but must not alter the steps; elapsed
// is compared exactly, so a step of a different length would show.
TEST(WholeRun, PlayedThroughTheSceneEndsAsTheHeadlessRun) {
    RunConfig config;
    config.seed = 3;
    config.playerClass = PlayerClass::archer;
    const HeadlessRun headless = HeadlessRun::autopilot(config, false, HeadlessRun::kDefaultMaxSteps);
    auto scene = makeAutopilotScene(config, SceneOptions{}, contextServices());
    scene->setUp();
    while (!scene->hasEnded && scene->stepsSimulated < HeadlessRun::kDefaultMaxSteps) scene->tick(kStep);
    ASSERT_TRUE(scene->hasEnded);
    EXPECT_EQ(scene->world.outcome, headless.world->outcome);
    EXPECT_EQ(scene->world.stepCount, headless.world->stepCount);
    EXPECT_EQ(scene->world.elapsed, headless.world->elapsed);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// Without the option touchControls stays null, so code that uses it has to check first. With it,
// the HUD is told as well, through a flag of its own.
TEST(Hud, SetUpBuildsTheHudAndOnlyWithTheOptionTheTouchControls) {
    ScriptedScene plain;
    ASSERT_TRUE(plain.scene->hud);
    EXPECT_EQ(plain.scene->hud->parent(), plain.scene.get());
    EXPECT_FALSE(plain.scene->touchControls);

    SceneOptions touch;
    touch.showsTouchControls = true;
    ScriptedScene s(touch);
    ASSERT_TRUE(s.scene->touchControls);
    EXPECT_EQ(s.scene->touchControls->parent(), s.scene.get());
    EXPECT_TRUE(s.scene->hud->showsTouchControls);
}

TEST(Hud, LayoutFollowsTheSceneSizeAndTheTickUpdatesIt) {
    SceneOptions touch;
    touch.showsTouchControls = true;
    ScriptedScene s(touch);
    s.scene->setSize({1280, 720});
    EXPECT_DOUBLE_EQ(s.scene->hud->ui, 1280.0 / 900);
    EXPECT_DOUBLE_EQ(s.scene->touchControls->ui, 1280.0 / 900);
    // -1 stands for no HP shown yet; laying out the HUD does not fill it in, the first tick does.
    EXPECT_EQ(s.scene->hud->lastHP, -1);
    s.scene->tick(kStep);
    EXPECT_EQ(s.scene->hud->lastHP, s.scene->world.player.hp);
    EXPECT_EQ(s.scene->touchControls->buttons[3].label->text, std::to_string(s.scene->world.player.potions));
}

TEST(Hud, TouchControlsLetGoWhenThePauseIsAskedForAndWhenTheRunEnds) {
    SceneOptions touch;
    touch.showsTouchControls = true;
    ScriptedScene s(touch);
    auto& controls = *s.scene->touchControls;
    // The touch starts at the button's own centre, so the test does not depend on the layout.
    controls.touchBegan(1, controls.buttons[0].center);
    s.script = [](GameScene&) {
        InputIntent i;
        i.pausePressed = true;
        return i;
    };
    s.scene->tick(kStep);
    EXPECT_FALSE(controls.held[0]);

    controls.touchBegan(2, controls.buttons[0].center);
    // Back to neutral input for the rest of the run.
    s.script = nullptr;
    s.scene->world.forceDeath();
    // The delay after a death is 1.7 s, about 102 frames, so 200 leave room and still bound the
    // loop.
    for (int i = 0; i < 200 && !s.scene->hasEnded; ++i) s.scene->tick(kStep);
    ASSERT_TRUE(s.scene->hasEnded);
    EXPECT_FALSE(controls.held[0]);
    EXPECT_TRUE(controls.buttonTouches.empty());
}

}  // namespace
}  // namespace qv
