#include <cmath>
#include <cstdio>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Args.h"
#include "Commands.h"
#include "SceneRun.h"
#include "app/GameContext.h"
#include "app/RunSession.h"
#include "platform/scene/OffscreenTarget.h"
#include "platform/ui/InterfaceScene.h"
#include "scene/RunScene.h"
#include "fixtures/ScreenFixture.h"
#include "ui/shell/GameContainer.h"

namespace lab {

namespace {

// The run every game screen shows: the sample day's daily, the archer, played by the
// autopilot this many world steps (20 s) in.
constexpr std::int64_t kSteps = 1200;
constexpr qv::PlayerClass kClass = qv::PlayerClass::archer;

}  // namespace

bool isGameScreen(const std::string& name) { return name == "playing" || name == "paused" || name == "quitDialog"; }

// The game screen as the window shows it: a run's frame with the interface drawn over it in
// the same picture, alone (playing), with the pause menu (paused), or with the menu's quit
// confirmation up (quitDialog). The same arguments give the same picture.
int gameScreenCommand(const std::vector<std::string>& argv) {
    Args a(argv);
    const std::string name = a.operand("NAME");
    const auto out = a.text("--out");
    const auto sizeText = a.text("--size");
    const auto tree = a.text("--tree");
    a.finish();
    if (!isGameScreen(name)) throw UsageError("screen NAME: playing, paused or quitDialog (not '" + name + "')");
    if (!out) throw UsageError("--out FILE.png is required");
    const qv::Size size = sizeText ? parseSize(*sizeText) : qv::Size{1280, 800};
    requireFonts();
    qv::GameContext context;

    qv::screens::ScreenFixture fixture;
    const qv::DailyInfo day = qv::DailyInfo::forDate(qv::screens::ScreenFixture::sampleToday());
    qv::RunConfig config;
    config.mode = qv::RunMode::daily(day.dayNumber, day.dayKey);
    config.seed = day.seed;
    config.playerClass = kClass;
    qv::RunSession session(config, normalRunOptions(kClass), qv::Autopilot::init(qv::Autopilot::Style::normal),
                           context.sceneServices());
    session.scene->presentIn(size);
    qv::runFramesUntilStep(*session.scene, kSteps, kSteps * 4 + 600);
    const bool paused = name != "playing";
    if (paused) {
        // As the model pauses a run.
        session.scene->isGamePaused = true;
        session.scene->lastUpdateTime.reset();
    }
    fixture.navigator.standing = qv::ui::GameContainer::standing(session);

    qv::ManualClock clock;
    qv::view::UiHost host({.windowPoints = {size.width, size.height}, .clock = clock.clock(), .treeDumpPath = tree});
    qv::InputMonitors monitors;
    qv::ui::GameContainer game(session, [paused] { return paused; }, {&monitors, [] { return 1u; }, [size] { return size; }},
                               fixture.services());
    host.setScreen(name, [&game] { return game.body(); }, false);
    const auto settle = [&] {
        host.update();
        for (int i = 0; i < 120 && host.nextFrameTime() <= clock.now(); ++i) {
            clock.advance(1.0 / 60);
            host.update();
        }
    };
    settle();
    if (name == "quitDialog") {
        if (!host.click("pauseQuit")) throw std::runtime_error("the pause menu has no QUIT RUN");
        host.invalidate();  // the menu asked for its rebuild through the navigator
        settle();
    }

    qv::view::InterfaceScene interface(host);
    interface.presentIn(size);
    interface.runFrame(0);
    auto target = qv::OffscreenTarget::create(static_cast<int>(std::ceil(size.width)), static_cast<int>(std::ceil(size.height)));
    if (!target) throw std::runtime_error("cannot make an offscreen target of that size");
    const qv::Bitmap frame = target->render(*game.presentedScene(), 1, &interface);
    requireTreeWritten(host);
    writeFile(*out, pngBytes(frame, *out));

    nlohmann::ordered_json report;
    report["screen"] = name;
    report["out"] = *out;
    report["size"] = {size.width, size.height};
    report["steps"] = session.scene->stepsSimulated;
    report["room"] = session.world().roomIndex;
    report["status"] = qv::screens::PauseOverlay::statusLine(*fixture.navigator.standing);
    report["elements"] = host.elements().size();
    std::puts(report.dump().c_str());
    return 0;
}

}  // namespace lab
