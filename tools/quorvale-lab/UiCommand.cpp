/*
 * Renders a sample menu screen over a backdrop to a PNG and prints a JSON report. By default it
 * updates the interface host twice offscreen, timing both updates, and writes the composited
 * picture. With --window the same host feeds a scene that hands its layers to sprites on every
 * update; after the frame loop, one more frame is drawn and read back for the picture.
 */
#include <chrono>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "Args.h"
#include "Commands.h"
#include "app/GameContext.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/scene/Scene.h"
#include "platform/ui/LayerSprites.h"
#include "fixtures/SampleScreen.h"
#include "platform/ui/SdlEventDispatch.h"
#include "platform/ui/UiHost.h"
#include "platform/window/WindowHost.h"

namespace lab {

namespace {

// A scene that shows nothing but the interface's layers, updated every frame.
class InterfaceScene : public qv::Scene {
public:
    explicit InterfaceScene(qv::view::UiHost& ui) : ui_(ui) {
        zPosition = 0;
        addChild(sprites_.node());
    }

protected:
    void update(double) override {
        // The host is updated before its layers are read, so the sprites show this frame's state
        // and not the previous one's.
        ui_.update();
        sprites_.show(ui_.layers(), ui_.windowPoints());
    }
    void didChangeSize(qv::Size) override { ui_.resize({size().width, size().height}, ui_.scale()); }

private:
    // Held by reference, as the caller owns the host; it must outlive the scene.
    qv::view::UiHost& ui_;
    qv::view::LayerSprites sprites_;
};

// The sample screen in a window through the scene renderer, for --frames frames; the last
// frame read back into the picture.
int showInWindow(qv::view::UiHost& ui, std::uint64_t frameLimit, const std::string& out) {
    std::string error;
    auto window = qv::WindowHost::create({.width = int(ui.windowPoints().width), .height = int(ui.windowPoints().height)}, &error);
    if (!window) {
        std::fprintf(stderr, "quorvale-lab ui: %s\n", error.c_str());
        return 1;
    }
    // The window's reported size and pixel scale replace the values the host was built with, so
    // --scale has no effect on the windowed picture. This comes before the scene is built, so its
    // first update already uses the real size.
    ui.resize({window->viewSize().width, window->viewSize().height}, window->pixelScale());
    InterfaceScene scene(ui);
    window->setEventHandler([&ui](const SDL_Event& e) { qv::view::dispatchSdlEvent(ui, e); });
    window->present(scene);
    std::uint64_t frames = 0;
    // The callback is asked whether to go on; it counts its own calls and says no once frameLimit
    // of them have been granted.
    window->run(scene, &qv::MainQueue::main(), [&] { return frames++ < frameLimit; });
    const std::optional<qv::Bitmap> shot = window->drawAndRead(scene);
    if (!shot) throw std::runtime_error("could not read the window back for " + out);
    requireTreeWritten(ui);
    writeFile(out, pngBytes(*shot, out));
    nlohmann::json report;
    report["out"] = out;
    report["renderer"] = window->rendererName();
    report["frames"] = frames;
    report["layerRedraws"] = ui.redrawCount();
    std::puts(report.dump().c_str());
    return 0;
}

}  // namespace

int uiCommand(const std::vector<std::string>& args) {
    Args a(args);
    const auto out = a.text("--out");
    const std::int64_t w = a.integer("--width", 64, 4096).value_or(1280);
    const std::int64_t h = a.integer("--height", 64, 4096).value_or(800);
    const std::int64_t scale = a.integer("--scale", 1, 3).value_or(1);
    const bool pressed = a.flag("--pressed");
    const std::optional<std::string> tree = a.text("--tree");
    const bool inWindow = a.flag("--window");
    const std::int64_t frameLimit = a.integer("--frames", 1, 100'000).value_or(120);
    a.finish();
    if (!out) throw UsageError("--out FILE.png is required");
    requireFonts();
    qv::GameContext context;
    // Nothing here advances this clock, so both offscreen updates see the same moment and the
    // picture does not depend on how fast the machine is.
    qv::ManualClock clock;
    qv::view::UiHost host({.windowPoints = {double(w), double(h)},
                           .scale = double(scale),
                           .clock = clock.clock(),
                           .treeDumpPath = tree});
    host.setBackground([] { return qv::view::sampleBackdrop(0); });
    host.setScreen("title", [pressed] { return qv::view::sampleMenuScreen(pressed); }, false);
    if (inWindow) return showInWindow(host, static_cast<std::uint64_t>(frameLimit), *out);
    const auto start = std::chrono::steady_clock::now();
    host.update();
    const double firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const auto again = std::chrono::steady_clock::now();
    // Nothing changes between the two updates, so the second one measures the cost of an interface
    // at rest, while the first also includes building the screen.
    host.update();
    const double restMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - again).count();
    requireTreeWritten(host);
    writeFile(*out, pngBytes(host.composite(), *out));
    nlohmann::json report;
    report["out"] = *out;
    report["elements"] = host.elements().size();
    report["firstUpdateMs"] = firstMs;
    report["atRestUpdateMs"] = restMs;
    report["redraws"] = host.redrawCount();
    std::puts(report.dump().c_str());
    return 0;
}

}  // namespace lab
