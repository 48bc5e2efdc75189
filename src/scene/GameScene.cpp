/*
 * Runs the frame loop of a run: update measures the real time since the last frame and hands it to
 * tick, which steps the world and then brings the picture up to date. Within a tick, events are
 * presented after each step, and once stepping is over the room, nodes, effects, shake and HUD
 * follow, with the end of the run checked last. Set-up has to come first, as layout and update do
 * nothing before it; tick performs it itself if needed. A paused scene skips all of this and only
 * watches whether anything in it has changed.
 */
#include "scene/GameScene.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "art/Drawing.h"
#include "art/Palette.h"
#include "art/Sprites.h"
#include "scene/CharacterNodes.h"
#include "scene/FXSystem.h"
#include "scene/ItemNodes.h"
#include "scene/RandomUuid.h"
#include "scene/hud/HUDNode.h"
#include "scene/hud/TouchControlsNode.h"

namespace qv {

namespace {

// A time scale that is not a number would poison the accumulator and the step cap: such a
// scene runs at normal speed.
double usableTimeScale(double timeScale) { return std::isfinite(timeScale) ? timeScale : 1; }

// The weights add up to 1, so the result stays within -1 and 1. Three unrelated frequencies keep
// the shake from looking like a plain swing, and p gives each axis its own course.
double wave(double u, double p) {
    return 0.5 * std::sin(1.7 * u + p) + 0.3 * std::sin(3.1 * u + 2.3 * p) + 0.2 * std::sin(5.9 * u + 0.7 * p);
}

}  // namespace

GameScene::GameScene(GameWorld w, SceneOptions o, StepInput i, SceneServices s)
    : Scene({kWorldWidth, kWorldHeight}),
      world(std::move(w)),
      options(std::move(o)),
      input(std::move(i)),
      services(std::move(s)),
      worldNode(std::make_shared<Node>()),
      backdrop(std::make_shared<SpriteNode>()),
      roomSprite(std::make_shared<SpriteNode>()),
      doorLayer(std::make_shared<Node>()),
      groundLayer(std::make_shared<Node>()),
      entityLayer(std::make_shared<Node>()),
      projectileLayer(std::make_shared<Node>()),
      fxLayer(std::make_shared<Node>()) {
    anchorPoint = {0, 0};
    backgroundColor = rgba(Palette::background, 1);
    // A sprite without a picture would be a white block: the room shows nothing until its
    // picture arrives.
    roomSprite->color = Color::clear();
}

GameScene::~GameScene() = default;

int GameScene::maxStepsPerFrame() const {
    // Normal speed allows 5 steps a frame and a time scale of 4 allows 12. The comparison below
    // keeps a huge scale from being cast to an int that cannot hold it.
    const double cap = std::max(5.0, 3 * std::ceil(usableTimeScale(options.timeScale)));
    return cap >= double(INT_MAX) ? INT_MAX : static_cast<int>(cap);
}

void GameScene::didMoveToView() {
    setUp();
    layout();
}

void GameScene::didChangeSize(Size oldSize) {
    Scene::didChangeSize(oldSize);
    layout();
}

void GameScene::setUp() {
    if (isSetUp) return;
    // Set before the work is done, because the layout call at the end returns early while this is
    // false.
    isSetUp = true;

    backdrop->texture = Sprites::backdrop();
    backdrop->size = {backdrop->texture->width(), backdrop->texture->height()};
    backdrop->zPosition = -20;
    backdrop->alpha = 0.9;
    addChild(backdrop);
    addChild(worldNode);

    roomSprite->anchorPoint = {0, 0};
    roomSprite->size = {kWorldWidth, kWorldHeight};
    roomSprite->position = {0, 0};
    roomSprite->zPosition = 0;
    worldNode->addChild(roomSprite);

    doorLayer->zPosition = 2;
    groundLayer->zPosition = 3;
    entityLayer->zPosition = 10;
    projectileLayer->zPosition = 20;
    fxLayer->zPosition = 30;
    for (const NodeRef& layer : {doorLayer, groundLayer, entityLayer, projectileLayer, fxLayer}) {
        worldNode->addChild(layer);
    }

    fx = std::make_shared<FXSystem>(fxLayer);
    playerNode = std::make_shared<PlayerNode>(world.config.playerClass, world.config.trail, groundLayer);
    entityLayer->addChild(playerNode);

    hud = std::make_shared<HUDNode>(world.config.playerClass, world.config.mode.title(), options.showsTouchControls,
                                    options.hint);
    addChild(hud);
    if (options.showsTouchControls) {
        touchControls = std::make_shared<TouchControlsNode>(world.config.playerClass);
        addChild(touchControls);
    }

    // Shows the world's starting state, along with events queued before any step, so the first
    // frame already has its content.
    syncRoom();
    handleEvents();
    syncNodes();
    layout();
}

void GameScene::layout() {
    if (!isSetUp) return;
    const double w = size().width;
    const double h = size().height;
    // The smaller ratio makes the whole room fit and the rest becomes even margins: a scene of
    // 1920 x 1200 gives scale 2 and an origin of (0, 24). The lower bound keeps the scale above
    // zero for an empty scene.
    fitScale = std::max(0.1, std::min(w / kWorldWidth, h / kWorldHeight));
    worldOrigin = {(w - kWorldWidth * fitScale) / 2, (h - kWorldHeight * fitScale) / 2};
    worldNode->setScale(fitScale);
    worldNode->position = worldOrigin;
    backdrop->size = {std::max(64.0, w), std::max(64.0, h)};
    backdrop->position = {w / 2, h / 2};
    hud->layout({w, h}, safeInsets);
    if (touchControls) touchControls->layout({w, h}, safeInsets, hud->ui);
}

bool GameScene::handleTouch(const InputEvent& event) {
    if (!touchControls || isGamePaused || hasEnded) return false;
    return touchControls->handleFinger(event, size().height);
}

void GameScene::update(double currentTime) {
    if (!isSetUp) return;
    if (isGamePaused) {
        // Forgetting the time keeps the pause from counting as play; the first frame afterwards
        // counts as one step.
        lastUpdateTime.reset();
        const RestingState now = restingState();
        // The first paused update has nothing to compare with, so it never reports an unchanged
        // scene.
        restingUnchanged_ = restingUpdates_ > 0 && now == lastResting_;
        lastResting_ = now;
        ++restingUpdates_;
        return;
    }
    restingUpdates_ = 0;
    restingUnchanged_ = false;
    double dt = kStep;
    // A clock that runs backwards counts as no time, and a long stall as 0.1 s.
    if (lastUpdateTime) dt = std::clamp(currentTime - *lastUpdateTime, 0.0, kMaxFrameTime);
    lastUpdateTime = currentTime;
    tick(dt);
}

GameScene::RestingState GameScene::restingState() const {
    return {children().size(), roomSprite && roomSprite->texture ? roomSprite->texture.get() : nullptr};
}

bool GameScene::unchangedByLastFrame() const { return isGamePaused && restingUnchanged_ && !particlesMoved(); }

void GameScene::tick(double dt) {
    setUp();
    if (isGamePaused) return;
    framesRendered += 1;

    double sdt = dt;
    // Slow motion runs out in real time; only the time given to the simulation and the animation
    // clock is scaled.
    if (slowMo > 0) {
        slowMo -= dt;
        sdt = kSlowMotionFactor * dt;
    }

    // During a hit-stop neither the world nor renderTime advances, so poses freeze, while effects
    // and the HUD below still receive real time.
    if (hitStop > 0) {
        hitStop -= dt;
    } else {
        const double timeScale = usableTimeScale(options.timeScale);
        accumulator += sdt * timeScale;
        const int maxSteps = maxStepsPerFrame();
        int steps = 0;
        // Whole steps only, with the remainder carried over: at normal speed, 0.04 s from an empty
        // accumulator runs two steps and keeps about 0.0067 s.
        while (accumulator >= kStep) {
            const InputIntent record = input ? input(world, *this) : InputIntent{};
            // The step that asks for a pause is not simulated, and the time saved up is dropped so
            // that resuming does not start with a rush of steps. Once there is an outcome, the
            // request is ignored.
            if (record.pausePressed && !world.outcome) {
                accumulator = 0;
                if (touchControls) touchControls->reset();
                if (onPauseRequested) onPauseRequested();
                break;
            }
            world.step(record);
            accumulator -= kStep;
            stepsSimulated += 1;
            steps += 1;
            // Presented after each step and not once a frame, because an event may start a
            // hit-stop, which has to end the stepping right there.
            handleEvents();
            if (hitStop > 0) {
                accumulator = 0;
                break;
            }
            if (steps >= maxSteps) break;
        }
        // At the cap the backlog is thrown away: the game runs slower for a moment instead of
        // falling further behind each frame.
        if (steps >= maxSteps) accumulator = 0;
        renderTime += sdt;
    }

    handleEvents();
    syncRoom();
    syncNodes();
    fx->update(dt);
    updateShake(dt);
    hud->update(world, dt, renderTime);
    if (touchControls) touchControls->update(world.player);

    coinChainTimer = std::max(0.0, coinChainTimer - dt);
    if (coinChainTimer == 0) coinChain = 0;
    for (auto& [sound, left] : soundThrottle) {
        if (left > 0) left -= dt;
    }

    checkRunEnd();
}

void GameScene::updateShake(double dt) {
    trauma = std::max(0.0, trauma - 1.7 * dt);
    if (trauma > 0 && options.screenShake) {
        // Squaring makes small trauma gentle: 0.5 shakes by up to 4 world points and 1 by up to
        // 16. The shake reads renderTime, so its movement pauses during a hit-stop while trauma
        // keeps fading.
        const double a = trauma * trauma * 16 * fitScale;
        const double t = 37 * renderTime;
        worldNode->position = {worldOrigin.x + a * wave(t, 11), worldOrigin.y + a * wave(t + 50, 23)};
    } else {
        worldNode->position = worldOrigin;
    }
}

void GameScene::checkRunEnd() {
    if (hasEnded || !world.outcome) return;
    const double delay = *world.outcome == RunOutcome::victory ? kVictoryEndDelay : kDeathEndDelay;
    if (world.outcomeTime < delay) return;
    // Set before the callback, so that a tick made from inside it cannot report the run twice.
    hasEnded = true;
    if (touchControls) touchControls->reset();
    if (onRunEnded) {
        onRunEnded(world.makeResult(services.now ? services.now() : Date{}, randomUuid()));
    }
}

}  // namespace qv
