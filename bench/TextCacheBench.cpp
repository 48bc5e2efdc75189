// links: qv_ui_screens qv_ui_title qv_ui_card qv_ui_kit qv_app qv_platform_ui qv_platform_canvas qv_platform_dispatch qv_lab_fixtures
// The interface's text layouts (the text cache) on the screens that make the most of them.
//
//   titleCountdownSecond  the title left alone for a second: sixty frames, the countdown
//                         changing once. Counters: texts laid out a second (the countdown at
//                         its width and at none) and the cache's megabytes after the run.
//   historyRebuild200     the history with 200 runs rebuilt as when its model changes: every
//                         text found in the cache. Counters: texts laid out per rebuild (0),
//                         the cache's megabytes.

#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

#include "../tests/app/AppModelFixture.h"
#include "../tests/ui/screens/FullHistory.h"
#include "app/GameContext.h"
#include "platform/ui/UiHost.h"
#include "ui/screens/HistoryScreen.h"
#include "fixtures/ScreenFixture.h"
#include "ui/title/TitleView.h"

namespace {

using namespace qv;

constexpr view::Size kWindow{1280, 800};

void titleCountdownSecond(benchmark::State& state) {
    GameContext context;
    AppModelFixture app;
    app.make();
    ManualClock uiClock;
    view::UiHost host({.windowPoints = kWindow, .clock = uiClock.clock()});
    host.setScreen("title", [&app] { return ui::TitleView::body(*app.model); }, false);
    host.update();
    const std::uint64_t before = host.textCache().layoutsMade();
    for (auto _ : state) {
        app.date += std::chrono::seconds(1);
        for (int frame = 0; frame < 60; ++frame) {
            uiClock.advance(1.0 / 60);
            host.update();
        }
    }
    state.counters["layoutsPerSecond"] = double(host.textCache().layoutsMade() - before) / double(state.iterations());
    state.counters["cacheMB"] = double(host.textCache().bytes()) / (1 << 20);
}
BENCHMARK(titleCountdownSecond)->Unit(benchmark::kMillisecond);

void historyRebuild200(benchmark::State& state) {
    GameContext context;
    screens::ScreenFixture fixture;
    fixture.addRuns(screens::testing::fullHistory());
    screens::HistoryScreen screen(fixture.services());
    view::UiHost host({.windowPoints = kWindow, .clock = fixture.clock.clock()});
    host.setScreen("history", [&screen] { return screen.body(); }, false);
    host.update();
    const std::uint64_t before = host.textCache().layoutsMade();
    for (auto _ : state) {
        host.invalidate();
        host.update();
    }
    state.counters["layoutsPerRebuild"] = double(host.textCache().layoutsMade() - before) / double(state.iterations());
    state.counters["cacheMB"] = double(host.textCache().bytes()) / (1 << 20);
}
BENCHMARK(historyRebuild200)->Unit(benchmark::kMillisecond);

}  // namespace
