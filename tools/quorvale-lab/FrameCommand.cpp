#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "Args.h"
#include "Commands.h"
#include "SceneRun.h"
#include "platform/scene/OffscreenTarget.h"
#include "art/Palette.h"
#include "scene/RunScene.h"
#include "app/GameContext.h"
#include "scene/hud/HUDNode.h"

namespace lab {

// A frame of a run as the scene draws it, with no window: the run's world and scene built as a
// run session builds them, the autopilot playing, ticked with 1/60 s frames until --step world
// steps have run, drawn offscreen into a PNG. The same arguments give the same bytes.
int frameCommand(const std::vector<std::string>& args) {
    Args a(args);
    const qv::RunConfig config = sceneRunConfig(a);
    const std::optional<std::string> out = a.text("--out");
    const std::optional<std::int64_t> frameCount = a.integer("--frames", 1, 10000);
    const std::optional<std::int64_t> everyOption = a.integer("--every", 1, 100000);
    const bool sequence = frameCount.has_value() || everyOption.has_value();
    const std::int64_t count = frameCount.value_or(1);
    const std::int64_t every = everyOption.value_or(1);
    const std::int64_t steps = a.integer("--step", 0, 1'000'000).value_or(0);
    const std::optional<std::string> sizeText = a.text("--size");
    const double scale = a.real("--scale", 0.25, 4).value_or(1);
    const bool touch = a.flag("--touch");
    const std::optional<std::string> banner = a.text("--banner");
    a.finish();
    if (!out) throw UsageError(sequence ? "--out DIR is required" : "--out FILE.png is required");
    const qv::Size size = sizeText ? parseSize(*sizeText) : qv::Size{1280, 720};

    qv::GameContext context;
    auto target = qv::OffscreenTarget::create(static_cast<int>(std::ceil(size.width * scale)),
                                              static_cast<int>(std::ceil(size.height * scale)));
    if (!target) throw std::runtime_error("cannot make an offscreen target of that size");
    qv::SceneOptions options = normalRunOptions(config.playerClass);
    options.showsTouchControls = touch;
    auto scene = qv::makeAutopilotScene(config, options, context.sceneServices());
    scene->presentIn(size);
    // A banner asked for is started this long before the frame, so it stands in its hold.
    constexpr std::int64_t kBannerLead = 30;
    std::int64_t frames = qv::runFramesUntilStep(*scene, banner ? std::max<std::int64_t>(0, steps - kBannerLead) : steps,
                                                 steps * 4 + 600);
    if (banner) {
        scene->hud->showBanner(*banner, std::string("SHOWN BY THE LAB"), qv::Palette::gold, 1.4);
        frames += qv::runFramesUntilStep(*scene, steps, steps * 4 + 600);
    }
    qv::Bitmap frame = target->render(*scene, scale);
    nlohmann::ordered_json written = nlohmann::ordered_json::array();
    if (!sequence) {
        writeFile(*out, pngBytes(frame, *out));
    } else {
        // A numbered sequence: the first frame at --step, then one every N scene frames.
        createFolder(*out);
        for (std::int64_t k = 0; k < count; ++k) {
            if (k > 0) {
                frames += qv::runFrames(*scene, every);
                frame = target->render(*scene, scale);
            }
            char name[32];
            std::snprintf(name, sizeof name, "frame-%04llu.png", static_cast<unsigned long long>(k + 1));
            const std::string path = (std::filesystem::path(*out) / name).string();
            writeFile(path, pngBytes(frame, path));
            written.push_back(path);
        }
    }

    const qv::RenderStats stats = target->lastStats();
    nlohmann::ordered_json report;
    report["out"] = *out;
    if (sequence) report["files"] = written;
    report["width"] = frame.width();
    report["height"] = frame.height();
    report["steps"] = scene->stepsSimulated;
    report["frames"] = frames;
    report["room"] = scene->world.roomIndex;
    report["hp"] = scene->world.player.hp;
    report["potions"] = scene->world.player.potions;
    report["hasKey"] = scene->world.hasKey;
    if (scene->world.boss) {
        report["bossPhase"] = scene->world.boss->phase;
        report["bossHP"] = scene->world.boss->hp;
    }
    if (scene->world.outcome) report["outcome"] = std::string(qv::rawValue(*scene->world.outcome));
    report["drawCalls"] = stats.drawCalls;
    report["quads"] = stats.quads;
    std::puts(report.dump().c_str());
    return 0;
}

}  // namespace lab
