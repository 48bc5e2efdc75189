// links: qv_platform_window qv_scene qv_art qv_world qv_platform_scene qv_platform_dispatch qv_app
// What the floating texts of a fight cost a run's frame in a real 1280 x 800 window (run under
// `xvfb-run -a` for Mesa's software OpenGL): the game scene of a practice run as the autopilot
// plays it, with ten damage numbers over it (a label and its shadow each, as the boss room
// shows them), drawn every frame.
//
//   labels:0   the run's frame alone
//   labels:10  ten numbers of ten texts: ten label textures, a texture switch each
//   labels:1   ten numbers of one text: one label texture, drawn in one batch where they follow
//              each other
//
// The difference between the last two is what the switches between label textures cost.
// Counters: the work of a frame (median and 95th percentile, in ms, the first 30 frames left
// out) and the geometry calls of the last frame.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/GameContext.h"
#include "platform/scene/LabelNode.h"
#include "platform/window/WindowHost.h"
#include "scene/RunScene.h"

namespace {

constexpr int kWidth = 1280, kHeight = 800, kWarmFrames = 30, kNumbers = 10;

void labelFrame(benchmark::State& state) {
    const int texts = static_cast<int>(state.range(0));
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run -a)");
        for (auto _ : state) {
        }
        return;
    }
    qv::GameContext context;
    std::string error;
    auto host = qv::WindowHost::create({.width = kWidth, .height = kHeight}, &error);
    if (!host) {
        state.SkipWithError(error.c_str());
        for (auto _ : state) {
        }
        return;
    }
    qv::RunConfig config;
    config.seed = 20261216;
    config.playerClass = qv::PlayerClass::archer;
    auto scene = qv::makeAutopilotScene(config, qv::SceneOptions{});
    std::vector<std::shared_ptr<qv::LabelNode>> numbers;
    for (int i = 0; texts > 0 && i < kNumbers; ++i) {
        const std::string text = "-" + std::to_string(17 + 6 * (i % texts));
        auto label = std::make_shared<qv::LabelNode>(text, "AvenirNext-Heavy", 22, qv::Color{1, 0.85, 0.3, 1});
        auto shadow = std::make_shared<qv::LabelNode>(text, "AvenirNext-Heavy", 22, qv::Color::black(0.65));
        shadow->position = {1.5, -2};
        shadow->zPosition = -1;
        label->addChild(shadow);
        label->zPosition = 60;
        scene->fxLayer->addChild(label);
        numbers.push_back(label);
    }
    host->present(*scene);
    int frame = 0;
    for (auto _ : state) {
        // Rising and popping as the game's floating texts do: off the pixel grid, scaled.
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            const double t = double((frame + int(i) * 7) % 60) / 60;
            numbers[i]->position = {140.0 + 100.0 * double(i), 300.0 + 70.0 * t};
            numbers[i]->setScale(t < 0.15 ? 1 + 0.6 * (1 - t / 0.15) : 1);
        }
        ++frame;
        host->runFrame(*scene, nullptr);
    }
    std::vector<double> work;
    for (const qv::FrameTiming& t : host->frameTimings()) work.push_back(t.work * 1000);
    if (work.size() > kWarmFrames) work.erase(work.begin(), work.begin() + kWarmFrames);
    std::sort(work.begin(), work.end());
    if (!work.empty()) {
        state.counters["workMedianMs"] = work[work.size() / 2];
        state.counters["workP95Ms"] = work[work.size() * 95 / 100];
    }
    state.counters["drawCalls"] = host->lastRenderStats().drawCalls;
    state.SetLabel(host->rendererName());
}
BENCHMARK(labelFrame)->ArgName("labels")->Arg(0)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
