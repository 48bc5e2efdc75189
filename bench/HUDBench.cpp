// links: qv_scene qv_scene_hud qv_art qv_world qv_platform_scene qv_platform_canvas qv_app
// The heads-up display's share of a frame.
//
//   hudUpdateBossFight   one HUDNode::update in the boss fight's second phase (boss bar,
//                        minimap, score count-up, timer text), the run time advancing by a
//                        frame each time. No label is laid out or drawn: the labels whose
//                        text changes are measured and drawn by the renderer, below.
//   timerLabelRerender   the timer's text changed, measured and drawn into the label cache
//                        through the software renderer (a scene holding only the timer).
//   timerLabelUnchanged  the same frame with the text left alone: the cached picture is used.

#include <benchmark/benchmark.h>

#include "ContextServices.h"
#include "app/GameContext.h"
#include "platform/scene/OffscreenTarget.h"
#include "platform/scene/Scene.h"
#include "scene/RunScene.h"
#include "scene/hud/HUDNode.h"

namespace {

void hudUpdateBossFight(benchmark::State& state) {
    qv::GameContext context;  // the shared objects the game draws and plays with
    qv::RunConfig config;
    config.seed = 1;
    config.playerClass = qv::PlayerClass::archer;
    auto scene = qv::makeAutopilotScene(config, {}, bench::contextServices());
    scene->presentIn({1280, 720});
    qv::runFramesUntilStep(*scene, 3300, 20000);
    qv::GameWorld world = scene->world;
    qv::HUDNode& hud = *scene->hud;
    double renderTime = scene->renderTime;
    for (auto _ : state) {
        world.elapsed += 1.0 / 60;
        renderTime += 1.0 / 60;
        hud.update(world, 1.0 / 60, renderTime);
        benchmark::DoNotOptimize(hud.lastTimerText.data());
    }
    state.counters["bossShown"] = hud.bossBar->isHidden ? 0 : 1;
    state.counters["phase"] = double(hud.bossBar->shownPhase);
    state.counters["minimapRedraws"] = double(hud.minimapRedraws);
}
BENCHMARK(hudUpdateBossFight)->Unit(benchmark::kMicrosecond);

void timerLabel(benchmark::State& state, bool changing) {
    qv::GameContext context;  // the shared objects the game draws and plays with
    qv::Scene scene({240, 60});
    auto label = std::make_shared<qv::LabelNode>("00:00.00", "Menlo-Bold", 22 * 1280.0 / 900, qv::Color::white());
    label->position = {120, 30};
    scene.addChild(label);
    auto target = qv::OffscreenTarget::create(240, 60);
    double elapsed = 0;
    for (auto _ : state) {
        if (changing) {
            elapsed += 1.0 / 60;
            label->text = qv::HUDNode::formatTime(elapsed);
        }
        benchmark::DoNotOptimize(target->render(scene, 1).data());
    }
    state.counters["labelRenders"] = double(target->lastStats().labelRenders);
}
void timerLabelRerender(benchmark::State& state) { timerLabel(state, true); }
void timerLabelUnchanged(benchmark::State& state) { timerLabel(state, false); }
BENCHMARK(timerLabelRerender)->Unit(benchmark::kMicrosecond);
BENCHMARK(timerLabelUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace
