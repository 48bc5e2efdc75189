#pragma once

#include "platform/ui/UiHost.h"
#include "fixtures/ScreenFixture.h"

namespace qv::screens::testing {

// A screen shown in an offscreen host over the fixture's stores; the stores' changes and
// the screen's own rebuild requests reach the host as the shell's would.
struct ScreenHarness {
    explicit ScreenHarness(bool enabledService = false, view::Size size = {1280, 800})
        : fixture(enabledService), host({.windowPoints = size, .clock = fixture.clock.clock()}) {}

    template <class Screen>
    void show(const Screen& screen) {
        host.setScreen("screen", [&screen] { return screen.body(); }, false);
        settingsSub = fixture.settings->changes().observe([this] { host.invalidate(); });
        historySub = fixture.history->changes().observe([this] { host.invalidate(); });
        host.update();
        settle();
    }
    // Runs the entrance animations to their end.
    void settle() {
        for (int i = 0; i < 240 && host.nextFrameTime() <= fixture.clock.now(); ++i) {
            fixture.clock.advance(1.0 / 60);
            host.update();
        }
    }
    // What the shell does between frames: run the main queue's replies, rebuild when asked.
    void frame() {
        // A reply may post a follow-up; the shell would run it on its next frame.
        for (int i = 0; i < 16 && fixture.queue.drain() > 0; ++i) {
        }
        if (fixture.navigator.refreshes != seenRefreshes) {
            seenRefreshes = fixture.navigator.refreshes;
            host.invalidate();
        }
        host.update();
    }
    // Whether the picture has something drawn just outside `rect`, at height `y`, on both
    // sides: a glow that runs on past the edges rather than being cut there.
    static bool glowsPastBothSides(const Bitmap& picture, view::Rect rect, double y) {
        const auto drawn = [&](double x) { return (picture.pixel(int(x), int(y)) >> 24) > 8; };
        return drawn(rect.x - 3) && drawn(rect.maxX() + 2);
    }
    std::string textOf(const std::string& id) const {
        const auto e = host.find(id);
        return e ? e->text : std::string("<missing " + id + ">");
    }

    ScreenFixture fixture;
    view::UiHost host;
    ChangeSignal::Subscription settingsSub, historySub;
    int seenRefreshes = 0;
};

}  // namespace qv::screens::testing
