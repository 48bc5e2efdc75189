// links: qv_ui_screens qv_ui_title qv_ui_shell qv_ui_card qv_ui_kit qv_app qv_platform_ui qv_platform_scene qv_platform_canvas qv_platform_dispatch qv_lab_fixtures
// The menu screens at 1280 x 800 through the interface host, as the window shows them.
//
//   screenRedraw/NAME     the screen's model changed: rebuild, layout and redraw of the
//                         screen's layer (the backdrop left alone).
//   screenFrame/NAME      a whole interface frame when the model changed: the animated neon
//                         backdrop a frame on and the screen rebuilt, both redrawn.
//   backdropFrame         a frame at rest on a menu: only the animated backdrop redrawn.
//   screenChange/NAME     the title changing to NAME as the window changes screens: the new
//                         screen painted within a budget of 8 ms a frame while the title stays,
//                         then the cross-fade; each frame laid out, drawn, made into textures
//                         and rendered offscreen. Counters: the worst frame, its layout and
//                         painting alone, and the frames before the new screen starts to show.
//   resultsFirstFrame/N   the results screen shown after a run: its first frame and the
//                         next one, with the card visible, each laid out, drawn, made into the
//                         layers' textures and rendered offscreen (the software renderer
//                         uploads every texture it has not seen; a blank layer is skipped).
//                         N = 0: the card's picture drawn on the main thread before the first
//                         frame; N = 1: drawn on the worker (untimed here), the first frame
//                         showing its place and the next one the card.
//                         firstMs counts the card on the main thread and the first frame,
//                         firstPaintMs the first frame's layout and painting alone.
//
// Names: title (over an app model), classSelect, results (a daily victory with its card),
// history (a dozen runs), leaderboard (the local panels), settings.

#include <functional>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "../tests/app/AppModelFixture.h"
#include "app/GameContext.h"
#include "fixtures/ScreenFixture.h"
#include "platform/scene/OffscreenTarget.h"
#include "platform/scene/Scene.h"
#include "platform/ui/LayerSprites.h"
#include "platform/ui/UiHost.h"
#include "ui/card/ShareCardRenderer.h"
#include "ui/kit/NeonBackground.h"
#include "ui/screens/ClassSelectScreen.h"
#include "ui/screens/HistoryScreen.h"
#include "ui/screens/LeaderboardScreen.h"
#include "ui/screens/ResultsScreen.h"
#include "ui/screens/SettingsScreen.h"
#include "ui/shell/ScreenContent.h"
#include "ui/title/TitleView.h"

namespace {

using namespace qv;
using screens::ScreenFixture;

constexpr view::Size kWindow{1280, 800};

// Every screen's stores and model, with the sample history and a finished daily victory
// whose card is rendered.
struct Screens {
    ScreenFixture fixture;
    AppModelFixture app;
    ManualClock uiClock;
    std::unique_ptr<screens::ClassSelectScreen> classSelect;
    std::unique_ptr<screens::ResultsScreen> results;
    std::unique_ptr<screens::HistoryScreen> history;
    std::unique_ptr<screens::LeaderboardScreen> leaderboard;
    std::unique_ptr<screens::SettingsScreen> settings;

    Screens() {
        fixture.addRuns(ScreenFixture::sampleRuns());
        fixture.navigator.result = ScreenFixture::sampleRuns()[1];
        fixture.navigator.isBest = true;
        fixture.navigator.image = renderShareCard(*fixture.navigator.result, true);
        app.make();
        for (const RunResult& run : ScreenFixture::sampleRuns()) app.model->history().add(run);
        classSelect = std::make_unique<screens::ClassSelectScreen>(fixture.services());
        results = std::make_unique<screens::ResultsScreen>(fixture.services());
        history = std::make_unique<screens::HistoryScreen>(fixture.services());
        leaderboard = std::make_unique<screens::LeaderboardScreen>(fixture.services());
        settings = std::make_unique<screens::SettingsScreen>(fixture.services());
    }

    view::UiHost::Body body(const std::string& name) {
        if (name == "title") return [this] { return ui::TitleView::body(*app.model); };
        if (name == "classSelect") return [this] { return classSelect->body(); };
        if (name == "results") return [this] { return results->body(); };
        if (name == "history") return [this] { return history->body(); };
        if (name == "leaderboard") return [this] { return leaderboard->body(); };
        return [this] { return settings->body(); };
    }

    // A host showing `name`, its entrance animations run to their end.
    std::unique_ptr<view::UiHost> show(const std::string& name, bool backdrop) {
        auto host = std::make_unique<view::UiHost>(view::UiHost::Options{.windowPoints = kWindow, .clock = uiClock.clock()});
        // The shell's backdrop for the title: the neon grid in magenta, on its own timeline.
        if (backdrop) host->setBackground([this] { return ui::screenBackdrop(*app.model, false); });
        host->setScreen(name, body(name), false);
        host->update();
        for (int i = 0; i < 240 && host->nextFrameTime() <= uiClock.now(); ++i) {
            uiClock.advance(1.0 / 60);
            host->update();
        }
        return host;
    }
};

const char* const kScreenNames[] = {"title", "classSelect", "results", "history", "leaderboard", "settings"};

void screenRedraw(benchmark::State& state) {
    GameContext context;
    Screens s;
    const std::string name = kScreenNames[state.range(0)];
    auto host = s.show(name, false);
    const std::uint64_t before = host->redrawCount();
    for (auto _ : state) {
        host->invalidate();
        host->update();
    }
    state.counters["redraws/iter"] = double(host->redrawCount() - before) / double(state.iterations());
    state.counters["elements"] = double(host->elements().size());
    state.SetLabel(name);
}
BENCHMARK(screenRedraw)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void screenFrame(benchmark::State& state) {
    GameContext context;
    Screens s;
    const std::string name = kScreenNames[state.range(0)];
    auto host = s.show(name, true);
    for (auto _ : state) {
        s.uiClock.advance(1.0 / 60);
        host->invalidate();
        host->update();
    }
    state.SetLabel(name);
}
BENCHMARK(screenFrame)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void backdropFrame(benchmark::State& state) {
    GameContext context;
    Screens s;
    auto host = s.show("title", true);
    const std::uint64_t before = host->redrawCount();
    for (auto _ : state) {
        // The backdrop's timeline asks for a frame 1/30 s on.
        s.uiClock.advance(1.0 / kit::NeonBackground::kMaxFramesPerSecond);
        host->update();
    }
    state.counters["redraws/iter"] = double(host->redrawCount() - before) / double(state.iterations());
}
BENCHMARK(backdropFrame)->Unit(benchmark::kMillisecond);

// A scene holding nothing but the interface's layers, as the window's.
struct InterfaceFrame {
    Scene scene;
    view::LayerSprites sprites;
    std::optional<OffscreenTarget> target = OffscreenTarget::create(int(kWindow.width), int(kWindow.height));

    InterfaceFrame() {
        scene.addChild(sprites.node());
        scene.presentIn({kWindow.width, kWindow.height});
    }
    RenderStats draw(view::UiHost& host) {
        host.update();
        sprites.show(host.layers(), host.windowPoints());
        benchmark::DoNotOptimize(target->render(scene, 1));
        return target->lastStats();
    }
};

void screenChange(benchmark::State& state) {
    GameContext context;
    Screens s;
    const std::string name = kScreenNames[state.range(0)];
    double worst = 0, worstUpdate = 0;
    int hidden = 0, changes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A window of its own each time: its pictures' versions start again.
        InterfaceFrame frame;
        if (!frame.target) {
            state.SkipWithError("no offscreen renderer");
            break;
        }
        view::UiHost host({.windowPoints = kWindow, .clock = s.uiClock.clock(), .paintBudgetSeconds = 0.008});
        host.setBackground([&s] { return ui::screenBackdrop(*s.app.model, false); });
        host.setScreen("title", s.body("title"), false);
        frame.draw(host);
        // A new screen object each time, as the shell makes one per showing.
        s.classSelect = std::make_unique<screens::ClassSelectScreen>(s.fixture.services());
        s.results = std::make_unique<screens::ResultsScreen>(s.fixture.services());
        s.history = std::make_unique<screens::HistoryScreen>(s.fixture.services());
        state.ResumeTiming();
        host.setScreen(name, s.body(name));
        bool shown = false;
        // Until the cross-fade is over and the screen rests.
        for (int i = 0; i < 120; ++i) {
            const double t = steadySeconds();
            host.update();
            worstUpdate = std::max(worstUpdate, steadySeconds() - t);
            frame.draw(host);
            worst = std::max(worst, steadySeconds() - t);
            for (const view::Layer& l : host.layers()) shown = shown || (l.name.starts_with("leaving") && l.opacity < 1);
            if (!shown) ++hidden;
            s.uiClock.advance(1.0 / 60);
            if (host.nextFrameTime() > s.uiClock.now()) break;
        }
        ++changes;
    }
    state.counters["worstFrameMs"] = worst * 1000;
    state.counters["worstLayoutPaintMs"] = worstUpdate * 1000;
    state.counters["framesBeforeShown"] = double(hidden) / std::max(1, changes);
    state.SetLabel(name);
}
BENCHMARK(screenChange)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

void resultsFirstFrame(benchmark::State& state) {
    GameContext context;
    Screens s;
    InterfaceFrame frame;
    if (!frame.target) {
        state.SkipWithError("no offscreen renderer");
        for (auto _ : state) {
        }
        return;
    }
    auto host = s.show("title", true);
    frame.draw(*host);
    double first = 0, visible = 0, card = 0, paint = 0, visiblePaint = 0;
    int uploads = 0;
    const bool cardOnWorker = state.range(0) == 1;
    const RunResult& result = *s.fixture.navigator.result;
    for (auto _ : state) {
        // A new screen object each time, as the shell makes one per showing.
        s.results = std::make_unique<screens::ResultsScreen>(s.fixture.services());
        double t = steadySeconds();
        if (cardOnWorker) {
            // The worker draws the card meanwhile: the first frame shows its place.
            s.fixture.navigator.image.reset();
            s.fixture.navigator.cardPending = true;
        } else {
            s.fixture.navigator.image = drawShareCard(result, true);
            card += steadySeconds() - t;
        }
        host->setScreen("results", s.body("results"), false);
        double p = steadySeconds();
        host->update();
        paint += steadySeconds() - p;
        uploads = frame.draw(*host).textureUploads;
        const double mid = steadySeconds();
        first += mid - t;
        if (cardOnWorker) {
            state.PauseTiming();
            s.fixture.navigator.image = drawShareCard(result, true);
            s.fixture.navigator.cardPending = false;
            state.ResumeTiming();
            host->invalidate();
        }
        const double next = steadySeconds();
        s.uiClock.advance(1.0 / 60);
        host->update();
        visiblePaint += steadySeconds() - next;
        uploads += frame.draw(*host).textureUploads;
        visible += steadySeconds() - next;
    }
    state.counters["firstMs"] = benchmark::Counter(first * 1000, benchmark::Counter::kAvgIterations);
    state.counters["firstPaintMs"] = benchmark::Counter(paint * 1000, benchmark::Counter::kAvgIterations);
    state.counters["cardMs"] = benchmark::Counter(card * 1000, benchmark::Counter::kAvgIterations);
    state.counters["cardVisibleMs"] = benchmark::Counter(visible * 1000, benchmark::Counter::kAvgIterations);
    state.counters["cardVisiblePaintMs"] = benchmark::Counter(visiblePaint * 1000, benchmark::Counter::kAvgIterations);
    state.counters["uploads/iter"] = uploads;
    state.SetLabel(cardOnWorker ? "card drawn on the worker" : "card drawn on the main thread");
}
BENCHMARK(resultsFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
