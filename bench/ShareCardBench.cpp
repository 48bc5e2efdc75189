// links: qv_ui_card qv_ui_kit qv_app
#include <benchmark/benchmark.h>

#include "app/GameContext.h"
#include "platform/canvas/Canvas.h"
#include "ui/card/ShareCardView.h"
#include "ui/card/ShareCardRenderer.h"
#include "ui/kit/KitSheet.h"
#include "ui/kit/NeonBackground.h"
#include "ui/kit/ScreenPainting.h"

namespace {

qv::RunResult sampleResult() {
    qv::RunResult r;
    r.mode = qv::RunMode::daily(1, "2026-12-10");
    r.playerClass = qv::PlayerClass::archer;
    r.outcome = qv::RunOutcome::victory;
    r.seconds = 73.18;
    r.roomKinds = std::vector<qv::RoomKind>(9, qv::RoomKind{});
    r.roomGrid = {2, 2, 2, 3, 1, 3, 3, 3, 2, 4, 1, 4, 3, 4, 1, 2, 2, 5};
    r.roomLinks = {0, 1, 1, 2, 1, 3, 1, 4, 2, 5, 3, 6, 2, 7, 4, 8};
    r.stats.visitedRooms = {0, 1, 2, 3, 4, 8};
    r.stats.clearedRooms = {1, 2, 3};
    r.score.kills = 18080;
    return r;
}

// One whole card: drawing, and the PNG.
void BM_ShareCard(benchmark::State& state) {
    qv::GameContext context;  // the shared objects the game draws and plays with
    const qv::RunResult result = sampleResult();
    for (auto _ : state) benchmark::DoNotOptimize(qv::renderShareCard(result, true));
}
BENCHMARK(BM_ShareCard)->Unit(benchmark::kMillisecond);

// The card's drawing alone, without the PNG.
void BM_ShareCardDrawing(benchmark::State& state) {
    qv::GameContext context;  // the shared objects the game draws and plays with
    const qv::ShareCardView card{sampleResult(), true};
    for (auto _ : state) {
        auto canvas = qv::Canvas::create(1080, 1350);
        qv::kit::useTopDownSpace(*canvas, 1350, 1);
        card.draw(*canvas);
        benchmark::DoNotOptimize(canvas);
    }
}
BENCHMARK(BM_ShareCardDrawing)->Unit(benchmark::kMillisecond);

// One backdrop frame at 1280 x 800 into a canvas kept between frames.
void BM_BackdropFrame(benchmark::State& state) {
    qv::GameContext context;  // the shared objects the game draws and plays with
    auto canvas = qv::Canvas::create(1280, 800);
    qv::kit::useTopDownSpace(*canvas, 800, 1);
    const qv::kit::NeonBackground backdrop{qv::Palette::magentaColor, false};
    double t = 787'000'000;
    for (auto _ : state) {
        backdrop.drawFrame(*canvas, 1280, 800, t);
        t += 1.0 / 30;
    }
}
BENCHMARK(BM_BackdropFrame)->Unit(benchmark::kMillisecond);

// The kit sheet redrawn whole at 1280 x 1600.
void BM_KitSheet(benchmark::State& state) {
    qv::GameContext context;  // the shared objects the game draws and plays with
    for (auto _ : state) {
        auto canvas = qv::Canvas::create(1280, 1600);
        qv::kit::useTopDownSpace(*canvas, 1600, 1);
        qv::kit::KitSheet::draw(*canvas, 1280, 1600);
        benchmark::DoNotOptimize(canvas);
    }
}
BENCHMARK(BM_KitSheet)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The card's PNG encoding alone.
void BM_ShareCardPng(benchmark::State& state) {
    qv::GameContext context;  // the shared objects the game draws and plays with
    const auto image = qv::renderShareCard(sampleResult(), true);
    for (auto _ : state) benchmark::DoNotOptimize(qv::encodeShareCardPng(image->image()));
}
BENCHMARK(BM_ShareCardPng)->Unit(benchmark::kMillisecond);

}  // namespace
