#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Args.h"
#include "Commands.h"
#include "SceneRun.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/input/InputHub.h"
#include "platform/input/Scancode.h"
#include "platform/window/WindowHost.h"
#include "app/GameContext.h"
#include "scene/RouterInput.h"
#include "scene/RunScene.h"
#include "scene/input/InputRouter.h"
#include "world/Dungeon.h"

namespace lab {

namespace {

// With --manual the player's own keyboard, mouse and game controller play in place of the
// autopilot. There is no pause menu here: P or Escape asks for the pause, and while paused P
// or Escape resumes.
struct ManualPlay {
    qv::InputHub hub;
    std::shared_ptr<qv::InputRouter> router = std::make_shared<qv::InputRouter>();
    std::int64_t attackSteps = 0;

    std::shared_ptr<qv::GameScene> makeScene(const qv::RunConfig& config, qv::SceneOptions options,
                                             const qv::WindowHost& host) {
        qv::StepInput devices = qv::routerInput(router);
        auto scene = std::make_shared<qv::GameScene>(
            qv::GameWorld(qv::Dungeon::generate(config.seed), config), std::move(options),
            [this, devices](const qv::GameWorld& world, qv::GameScene& s) {
                const qv::InputIntent record = devices(world, s);
                attackSteps += record.attack ? 1 : 0;
                return record;
            });
        qv::GameScene* sp = scene.get();
        router->gamepad.controller = [this] { return hub.controllers.current(); };
        router->keyboardMouse.isActive = [sp] { return !sp->isGamePaused && !sp->hasEnded; };
        router->keyboardMouse.view = [&host] {
            qv::InputViewInfo info;
            info.windowId = host.windowId();
            const qv::Size size = host.viewSize();
            info.frame = {0, 0, size.width, size.height};
            info.hasScene = true;
            return std::optional<qv::InputViewInfo>(info);
        };
        router->keyboardMouse.attach(hub.monitors);
        // After the reader: it sees the keys the paused reader lets pass.
        hub.monitors.add([sp](const qv::InputEvent& e) -> std::optional<qv::InputEvent> {
            const bool resumeKey = e.scancode == qv::scancode::p || e.scancode == qv::scancode::escape;
            if (sp->isGamePaused && e.type == qv::InputEvent::Type::keyDown && !e.repeat && resumeKey) {
                sp->isGamePaused = false;
                return std::nullopt;
            }
            return e;
        });
        scene->onPauseRequested = [sp] { sp->isGamePaused = true; };
        return scene;
    }
};

}  // namespace

// The autopilot (or, with --manual, the player) plays a run in a window until the window is
// closed (or --frames frames have been shown); then the frame times are printed.
int watchCommand(const std::vector<std::string>& args) {
    Args a(args);
    const qv::RunConfig config = sceneRunConfig(a);
    qv::SceneOptions options = normalRunOptions(config.playerClass);
    options.timeScale = a.real("--time-scale", 0.01, 64).value_or(1);
    const std::optional<std::int64_t> frameLimit = a.integer("--frames", 1, 100'000'000);
    qv::WindowOptions windowOptions;
    windowOptions.preferOpenGL = !a.flag("--software");
    const bool manualPlay = a.flag("--manual");
    a.finish();

    qv::GameContext context;
    std::string error;
    auto host = qv::WindowHost::create(windowOptions, &error);
    if (!host) {
        std::fprintf(stderr, "quorvale-lab watch: %s\n", error.c_str());
        return 1;
    }
    std::optional<ManualPlay> manual;
    std::shared_ptr<qv::GameScene> scene;
    if (manualPlay) {
        manual.emplace();
        scene = manual->makeScene(config, options, *host);
        host->setEventHandler([&manual](const SDL_Event& e) { manual->hub.handle(e); });
    } else {
        scene = qv::makeAutopilotScene(config, options, context.sceneServices());
    }
    host->present(*scene);
    std::int64_t frames = 0;
    host->run(*scene, &context.dispatch().mainQueue(), [&] { return !frameLimit || frames++ < *frameLimit; });

    std::vector<double> periods, work;
    const auto& timings = host->frameTimings();
    // The first frames upload every texture: they tell nothing of the steady rate.
    for (std::size_t i = std::min<std::size_t>(timings.size(), 10); i < timings.size(); ++i) {
        periods.push_back(timings[i].period);
        work.push_back(timings[i].work);
    }
    nlohmann::ordered_json report;
    report["renderer"] = host->rendererName();
    report["vsync"] = host->hasVsync();
    report["frames"] = timings.size();
    report["steps"] = scene->stepsSimulated;
    report["framePeriodMs"] = millisecondFigures(periods);
    report["frameWorkMs"] = millisecondFigures(work);
    report["drawCalls"] = host->lastRenderStats().drawCalls;
    if (manual) {
        report["player"] = {scene->world.player.pos.x, scene->world.player.pos.y};
        report["attackSteps"] = manual->attackSteps;
    }
    std::puts(report.dump().c_str());
    return 0;
}

}  // namespace lab
