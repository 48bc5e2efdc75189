// links: qv_platform_ui qv_platform_canvas qv_platform_dispatch qv_lab_fixtures
// The interface layer on a menu screen at 1280 x 800: a full rebuild, layout and redraw (what
// a change of the model costs), the layout alone, the redraw alone, and an update at rest.

#include <benchmark/benchmark.h>

#include "platform/dispatch/Clock.h"
#include "fixtures/SampleScreen.h"
#include "platform/ui/UiHost.h"

namespace {

using namespace qv::view;

// The screen is set and updated once in the constructor, so the timed loops start after the first
// build. Time stands still unless a benchmark advances the clock.
struct Menu {
    qv::ManualClock clock;
    // The clock is declared before the host because members initialise in that order and this
    // initialiser reads it.
    UiHost host{{.windowPoints = {1280, 800}, .clock = clock.clock()}};
    Menu() {
        host.setScreen("title", [] { return sampleMenuScreen(); }, false);
        host.update();
    }
};

void BM_MenuRebuildLayoutRedraw(benchmark::State& state) {
    Menu m;
    for (auto _ : state) {
        m.host.invalidate();
        m.host.update();
    }
    state.counters["elements"] = double(m.host.elements().size());
}
BENCHMARK(BM_MenuRebuildLayoutRedraw)->Unit(benchmark::kMillisecond);

void BM_MenuLayoutOnly(benchmark::State& state) {
    // The text cache and state store outlive the loop, while the view tree and context are new in
    // each pass.
    TextCache text;
    StateStore store;
    unsigned pass = 0;
    for (auto _ : state) {
        // Building the tree is timed too, along with keys, measuring and placing.
        AnyView root = sampleMenuScreen();
        LayoutContext ctx(text, store, 0);
        ctx.pass = ++pass;
        root->assignKeys("r");
        root->measure({1280, 800}, ctx);
        root->layout({0, 0, 1280, 800}, ctx);
        benchmark::DoNotOptimize(root->frame());
    }
}
BENCHMARK(BM_MenuLayoutOnly)->Unit(benchmark::kMillisecond);

void BM_MenuPressRedraw(benchmark::State& state) {
    Menu m;
    // A copy, so the press point stays the same whatever the updates do to the host's elements.
    // The sample screen must contain "playDaily", as the result is dereferenced unchecked.
    const Element play = *m.host.find("playDaily");
    for (auto _ : state) {
        m.host.pointer(PointerPhase::down, play.center());
        m.host.update();
        m.host.pointer(PointerPhase::up, play.center());
        m.host.update();
    }
    // Each iteration updates twice, once pressed and once released, so the item rate counts
    // updates, not whole clicks.
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_MenuPressRedraw)->Unit(benchmark::kMillisecond);

void BM_BackdropAndMenuCrossFadeFrame(benchmark::State& state) {
    Menu m;
    m.host.setBackground([&m] { return sampleBackdrop(m.clock.now()); });
    m.host.update();
    for (auto _ : state) {
        // Without this step the backdrop callback would be given the same time every frame.
        m.clock.advance(1.0 / 30);
        m.host.invalidate();
        m.host.update();
    }
}
BENCHMARK(BM_BackdropAndMenuCrossFadeFrame)->Unit(benchmark::kMillisecond);

void BM_MenuAtRest(benchmark::State& state) {
    Menu m;
    for (auto _ : state) benchmark::DoNotOptimize(m.host.update());
}
BENCHMARK(BM_MenuAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace
