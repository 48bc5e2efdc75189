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
#include "scene/hud/HUDNode.h"

namespace lab {

// A frame of a run as the scene draws it, with no window: the run's world and scene built as a
// run session builds them, the autopilot playing, ticked with 1/60 s frames until --step world
// steps have run, drawn offscreen into a PNG. The same arguments give the same bytes.
int frameCommand(const std::vector<std::string>& args) {
    Args a(args, {"seed", "daily", "class", "step", "size", "scale", "out", "frames", "every", "banner"}, {"touch"});
    const qv::RunConfig config = sceneRunConfig(a);
    const std::optional<std::string> out = a.value("out");
    const std::uint64_t count = a.uint64("frames").value_or(1);
    const std::uint64_t every = a.uint64("every").value_or(1);
    const bool sequence = a.value("frames").has_value() || a.value("every").has_value();
    if (!out) throw UsageError(sequence ? "--out DIR is required" : "--out FILE.png is required");
    if (count < 1 || count > 10000) throw UsageError("--frames must be from 1 to 10000");
    if (every < 1 || every > 100000) throw UsageError("--every must be from 1 to 100000");
    const std::int64_t steps = static_cast<std::int64_t>(a.uint64("step").value_or(0));
    if (steps > 1'000'000) throw UsageError("--step must be at most 1000000");
    const qv::Size size = a.value("size") ? parseSize(*a.value("size")) : qv::Size{1280, 720};
    const double scale = a.number("scale").value_or(1);
    if (!(scale > 0 && scale <= 4)) throw UsageError("--scale must be above 0 and at most 4");

    auto target = qv::OffscreenTarget::create(static_cast<int>(std::ceil(size.width * scale)),
                                              static_cast<int>(std::ceil(size.height * scale)));
    if (!target) throw std::runtime_error("cannot make an offscreen target of that size");
    qv::SceneOptions options = normalRunOptions(config.playerClass);
    options.showsTouchControls = a.flag("touch");
    auto scene = qv::makeAutopilotScene(config, options);
    scene->presentIn(size);
    // A banner asked for is started this long before the frame, so it stands in its hold.
    constexpr std::int64_t kBannerLead = 30;
    const std::optional<std::string> banner = a.value("banner");
    std::int64_t frames = qv::runFramesUntilStep(*scene, banner ? std::max<std::int64_t>(0, steps - kBannerLead) : steps,
                                                 steps * 4 + 600);
    if (banner) {
        scene->hud->showBanner(*banner, std::string("SHOWN BY THE LAB"), qv::Palette::gold, 1.4);
        frames += qv::runFramesUntilStep(*scene, steps, steps * 4 + 600);
    }
    qv::Bitmap frame = target->render(*scene, scale);
    nlohmann::ordered_json written = nlohmann::ordered_json::array();
    if (!sequence) {
        if (!qv::writePng(frame, *out)) throw std::runtime_error("cannot write " + *out);
    } else {
        // A numbered sequence: the first frame at --step, then one every N scene frames.
        std::error_code ignored;
        std::filesystem::create_directories(*out, ignored);
        for (std::uint64_t k = 0; k < count; ++k) {
            if (k > 0) {
                frames += qv::runFrames(*scene, static_cast<std::int64_t>(every));
                frame = target->render(*scene, scale);
            }
            char name[32];
            std::snprintf(name, sizeof name, "frame-%04llu.png", static_cast<unsigned long long>(k + 1));
            const std::string path = (std::filesystem::path(*out) / name).string();
            if (!qv::writePng(frame, path)) throw std::runtime_error("cannot write " + path);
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
