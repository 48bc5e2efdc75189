// links: qv_ui_screens qv_ui_card qv_ui_kit qv_app qv_platform_ui qv_platform_scene qv_platform_canvas qv_platform_dispatch qv_lab_fixtures
// What the interface costs a frame at 1280 x 800 while things move, through the interface
// host, the layers' sprites and the software renderer offscreen (every frame uploads what is
// new and blends every picture), as the window shows it. Each iteration is one frame 1/60 s on.
//
//   restFrame            class selection left alone.
//   pressSpring          class selection, START RUN pressed and let go every half second.
//   selection            class selection, another card chosen every half second.
//   crossFade            class selection and settings, the screen changed every half second.
//   pauseFadeIn          the pause menu over a (blank) run, shown and hidden every 0.3 s.
//   historyOpen/N        the history with N runs: opened (setScreen, first frame rendered);
//                        heapMB is what the open screen holds more than no screen.
//   historyScroll        the history with 200 runs scrolled by a wheel step every frame, to the
//                        end and back; glowMasks/glowsShared are the rows' glows blurred and
//                        shared (equal rows share one).
//
// Counters: paints/frame (pictures painted), uploads/frame (textures sent to the renderer),
// layers (pictures composited on the last frame).

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "app/GameContext.h"
#include "platform/scene/OffscreenTarget.h"
#include "platform/scene/Scene.h"
#include "platform/ui/LayerSprites.h"
#include "platform/ui/UiHost.h"
#include "ui/screens/ClassSelectScreen.h"
#include "ui/screens/HistoryScreen.h"
#include "ui/screens/PauseOverlay.h"
#include "fixtures/ScreenFixture.h"
#include "ui/screens/SettingsScreen.h"
#include "ui/kit/ContentKeys.h"
#include "ui/kit/NeonBackground.h"

namespace {

using namespace qv;
using screens::ScreenFixture;

constexpr view::Size kWindow{1280, 800};

struct Frames {
    ScreenFixture fixture;
    ManualClock uiClock;
    view::UiHost host{{.windowPoints = kWindow, .clock = uiClock.clock()}};
    Scene scene;
    view::LayerSprites sprites;
    std::optional<OffscreenTarget> target = OffscreenTarget::create(int(kWindow.width), int(kWindow.height));
    std::uint64_t uploads = 0;
    bool render = true;  // through the software renderer, or the interface's own work only

    Frames() {
        scene.addChild(sprites.node());
        scene.presentIn({kWindow.width, kWindow.height});
    }
    void frame() {
        uiClock.advance(1.0 / 60);
        host.update();
        sprites.show(host.layers(), host.windowPoints());
        if (target && render) {
            benchmark::DoNotOptimize(target->render(scene, 1));
            uploads += std::uint64_t(target->lastStats().textureUploads);
        }
    }
    void settle() {
        for (int i = 0; i < 240; ++i) frame();
    }
    // Runs the frames, calling `every` on the frame numbers it is given for.
    // Argument 0: the interface's own work; 1: with the software renderer's.
    void run(benchmark::State& state, int period, const std::function<void(std::int64_t)>& every) {
        render = state.range(0) != 0;
        settle();
        const std::uint64_t paints = host.redrawCount(), uploaded = uploads;
        std::int64_t n = 0;
        for (auto _ : state) {
            if (period > 0 && n % period == 0) every(n / period);
            frame();
            ++n;
        }
        state.counters["paints/frame"] = double(host.redrawCount() - paints) / double(state.iterations());
        state.counters["uploads/frame"] = double(uploads - uploaded) / double(state.iterations());
        state.counters["layers"] = double(host.layers().size());
    }
};

void classSelect(Frames& f, screens::ClassSelectScreen& screen) {
    // The neon backdrop held still (as with reduced motion): its own motion repaints it.
    f.host.setBackground([] {
        const kit::NeonBackground backdrop{Palette::magentaColor, true};
        return view::timeline(1.0 / 30, true, [backdrop](double now) {
            return view::paintOf(
                [](Canvas& canvas, view::Rect r, const kit::NeonBackground& still, double at) {
                    canvas.save();
                    canvas.translate(r.x, r.y);
                    still.drawFrame(canvas, r.width, r.height, at);
                    canvas.restore();
                },
                backdrop, now);
        });
    });
    f.host.setScreen("classSelect", [&screen] { return screen.body(); }, false);
}

// Class selection's frames, `every` called each `period` frames with the host's frames.
void classSelectFrames(benchmark::State& state, int period, const std::function<void(Frames&, std::int64_t)>& every) {
    GameContext context;
    Frames f;
    screens::ClassSelectScreen screen(f.fixture.services());
    classSelect(f, screen);
    f.run(state, period, [&](std::int64_t k) { every(f, k); });
}

void restFrame(benchmark::State& state) {
    classSelectFrames(state, 0, {});
}
BENCHMARK(restFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void pressSpring(benchmark::State& state) {
    classSelectFrames(state, 30, [](Frames& f, std::int64_t k) {
        const view::Point at = f.host.find("startRun")->center();
        // Let go outside, so the run does not start.
        if (k % 2 == 0) f.host.pointer(view::PointerPhase::down, at);
        else f.host.pointer(view::PointerPhase::cancel, at);
    });
}
BENCHMARK(pressSpring)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void selection(benchmark::State& state) {
    classSelectFrames(state, 30, [](Frames& f, std::int64_t k) {
        const PlayerClass classes[] = {PlayerClass::archer, PlayerClass::alchemist, PlayerClass::knight};
        f.fixture.settings->setSelectedClass(classes[k % 3]);
        f.host.invalidate();
    });
}
BENCHMARK(selection)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void crossFade(benchmark::State& state) {
    GameContext context;
    Frames f;
    screens::ClassSelectScreen classes(f.fixture.services());
    screens::SettingsScreen settings(f.fixture.services());
    classSelect(f, classes);
    f.run(state, 30, [&](std::int64_t k) {
        if (k % 2 == 0) f.host.setScreen("settings", [&settings] { return settings.body(); });
        else f.host.setScreen("classSelect", [&classes] { return classes.body(); });
    });
}
BENCHMARK(crossFade)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void pauseFadeIn(benchmark::State& state) {
    GameContext context;
    Frames f;
    auto overlay = std::make_shared<screens::PauseOverlay>(f.fixture.services());
    bool paused = false;
    // As the game screen shows it: nothing over the run, the menu fading in when paused.
    f.host.setScreen("playing", [&] {
        return view::zstack({view::colorFill(Color::black(0)),
                             view::animated(paused ? 1.0 : 0.0, view::Animation::easeOutCurve(0.18),
                                            [overlay, &paused](double shown) {
                                                if (!(shown > 0)) return view::emptyView();
                                                return overlay->body().opacity(shown).disabled(!paused);
                                            },
                                            0.0)});
    }, false);
    f.run(state, 18, [&](std::int64_t k) {
        paused = k % 2 == 0;
        f.host.invalidate();
    });
    if (std::getenv("QV_BENCH_LAYERS")) {
        for (const view::Layer& l : f.host.layers()) {
            std::fprintf(stderr, "%s %.0fx%.0f opacity %.2f\n", l.name.c_str(), l.rect.width, l.rect.height, l.opacity);
        }
    }
}
BENCHMARK(pauseFadeIn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

std::vector<RunResult> manyRuns(int count) {
    const std::vector<RunResult> sample = ScreenFixture::sampleRuns();
    std::vector<RunResult> runs;
    for (int i = 0; i < count; ++i) {
        RunResult r = sample[std::size_t(i) % sample.size()];
        r.id.bytes[0] = std::uint8_t(i & 0xff);
        r.id.bytes[1] = std::uint8_t(i >> 8);
        r.id.bytes[15] ^= 0x5a;
        runs.push_back(r);
    }
    return runs;
}

void historyOpen(benchmark::State& state) {
    GameContext context;
    Frames f;
    f.fixture.addRuns(manyRuns(int(state.range(0))));
    screens::HistoryScreen screen(f.fixture.services());
    double heap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.host.setScreen("empty", [] { return view::emptyView(); }, false);
        f.frame();
        malloc_trim(0);
        const double before = double(mallinfo2().uordblks);
        state.ResumeTiming();
        f.host.setScreen("history", [&screen] { return screen.body(); }, false);
        f.frame();
        state.PauseTiming();
        heap = double(mallinfo2().uordblks) - before;
        state.ResumeTiming();
    }
    state.counters["heapMB"] = heap / 1e6;
    state.counters["pictureMB"] = double(f.host.pictureBytes()) / 1e6;
}
BENCHMARK(historyOpen)->Arg(1)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(5);

void historyScroll(benchmark::State& state) {
    GameContext context;
    Frames f;
    f.render = false;
    f.fixture.addRuns(manyRuns(200));
    screens::HistoryScreen screen(f.fixture.services());
    f.host.setScreen("history", [&screen] { return screen.body(); }, false);
    f.frame();
    const std::uint64_t paints = f.host.redrawCount();
    std::int64_t n = 0;
    for (auto _ : state) {
        // About 90 rows of 80 points: 120 steps of 60 points one way, then back.
        f.host.wheel({640, 500}, (n++ / 120) % 2 == 0 ? 60 : -60);
        f.frame();
    }
    const ShadowMaskCache::Stats masks = f.host.shadowMaskStats();
    state.counters["paints/frame"] = double(f.host.redrawCount() - paints) / double(state.iterations());
    state.counters["glowMasks"] = double(masks.made);
    state.counters["glowsShared"] = double(masks.reused);
    state.counters["glowMB"] = double(masks.bytes) / 1e6;
}
BENCHMARK(historyScroll)->Unit(benchmark::kMillisecond)->Iterations(240);

}  // namespace
