// links: qv_platform_window qv_scene qv_art qv_world qv_platform_scene qv_platform_dispatch qv_app
// A run's frame in a real 1280 x 800 window next to the least such a frame needs, in the same
// X server and the same minute (run under `xvfb-run -a` for Mesa's software OpenGL).
//
//   playingFrame  the game scene of a practice run as the autopilot plays it (room picture,
//                 backdrop, characters, effects, the display with its running timer): one
//                 update, drawing and present per frame through the window host, paced at 60 Hz.
//   bareFrame     what the bare SDL program of the shared bench folder draws (one full-window
//                 picture and 300 blended 48 x 48 sprites a frame) through the same window
//                 host: the floor the game's frame is measured against (script/measure also
//                 runs the bare program itself).
//
// Counters: the work of a frame (median and 95th percentile, in ms, the first 30 frames left
// out) and, for the game, the pixels an opaque picture spared, the label texts drawn and the
// textures uploaded per frame. Compare the two rows' percentiles: the ratio is the figure.

#include <algorithm>
#include <cstring>
#include <functional>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/GameContext.h"
#include "platform/dispatch/Clock.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SpriteNode.h"
#include "platform/window/WindowHost.h"
#include "scene/RunScene.h"

namespace {

constexpr int kWidth = 1280, kHeight = 800, kWarmFrames = 30;

bool needsDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY")) return true;
    state.SkipWithError("no display (run under xvfb-run -a)");
    for (auto _ : state) {
    }
    return false;
}

void reportWork(benchmark::State& state, std::vector<double> work) {
    if (work.size() > kWarmFrames) work.erase(work.begin(), work.begin() + kWarmFrames);
    std::sort(work.begin(), work.end());
    if (work.empty()) return;
    state.counters["workMedianMs"] = work[work.size() / 2] * 1000;
    state.counters["workP95Ms"] = work[work.size() * 95 / 100] * 1000;
}

void playingFrame(benchmark::State& state) {
    if (!needsDisplay(state)) return;
    qv::GameContext context;
    std::string error;
    auto host = qv::WindowHost::create({.width = kWidth, .height = kHeight}, &error);
    if (!host) {
        state.SkipWithError(error.c_str());
        return;
    }
    qv::RunConfig config;
    config.seed = 20261216;
    config.playerClass = qv::PlayerClass::archer;
    auto scene = qv::makeAutopilotScene(config, qv::SceneOptions{});
    host->present(*scene);
    double hidden = 0, labels = 0, uploads = 0;
    for (auto _ : state) {
        host->runFrame(*scene, nullptr);
        const qv::RenderStats stats = host->lastRenderStats();
        hidden += double(stats.pixelsHidden);
        labels += stats.labelRenders;
        uploads += stats.textureUploads;
    }
    std::vector<double> work;
    for (const qv::FrameTiming& t : host->frameTimings()) work.push_back(t.work);
    reportWork(state, std::move(work));
    const double frames = double(state.iterations());
    state.counters["pixelsHiddenPerFrame"] = hidden / frames;
    state.counters["labelsPerFrame"] = labels / frames;
    state.counters["uploadsPerFrame"] = uploads / frames;
    state.SetLabel(host->rendererName());
}
BENCHMARK(playingFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

void bareFrame(benchmark::State& state) {
    if (!needsDisplay(state)) return;
    std::string error;
    auto host = qv::WindowHost::create({.width = kWidth, .height = kHeight}, &error);
    if (!host) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The bare program's pictures: a full-window gradient and a 48 x 48 disc.
    auto bitmap = [](int w, int h, const std::function<std::uint32_t(int, int)>& pixel) {
        std::vector<std::uint8_t> bytes(std::size_t(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = pixel(x, y);
                std::memcpy(bytes.data() + (std::size_t(y) * w + x) * 4, &p, 4);
            }
        }
        return qv::Bitmap(w, h, w * 4, std::move(bytes));
    };
    qv::Bitmap room = bitmap(kWidth, kHeight, [](int x, int) { return 0xff200830u + std::uint32_t(x); });
    qv::Bitmap disc = bitmap(48, 48, [](int x, int y) {
        return (x - 24) * (x - 24) + (y - 24) * (y - 24) < 500 ? 0xe0e0a838u : 0u;  // 0xe0ffc040, premultiplied
    });
    qv::Scene scene;
    host->present(scene);
    auto picture = std::make_shared<qv::SpriteNode>(std::make_shared<const qv::Texture>(std::move(room), kWidth, kHeight),
                                                    qv::Size{double(kWidth), double(kHeight)});
    picture->position = {kWidth / 2.0, kHeight / 2.0};
    scene.addChild(picture);
    const auto discTexture = std::make_shared<const qv::Texture>(std::move(disc), 48, 48);
    std::vector<std::shared_ptr<qv::SpriteNode>> sprites;
    for (int i = 0; i < 300; ++i) {
        sprites.push_back(std::make_shared<qv::SpriteNode>(discTexture, qv::Size{48, 48}));
        scene.addChild(sprites.back());
    }
    int f = 0;
    for (auto _ : state) {
        for (int i = 0; i < 300; ++i) {
            sprites[i]->position = {24.0 + (i * 97 + f * 3) % (kWidth - 48), kHeight - 24.0 - (i * 53 + f) % (kHeight - 48)};
        }
        host->runFrame(scene, nullptr);
        ++f;
    }
    std::vector<double> work;
    for (const qv::FrameTiming& t : host->frameTimings()) work.push_back(t.work);
    reportWork(state, std::move(work));
    state.SetLabel(host->rendererName());
}
BENCHMARK(bareFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
