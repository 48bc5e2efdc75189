#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "Args.h"
#include "Commands.h"
#include "SceneRun.h"
#include "audio/AudioManager.h"
#include "platform/scene/OffscreenTarget.h"
#include "scene/RunScene.h"
#include "world/HeadlessRun.h"

namespace lab {

namespace {

// Counts what the scene asked the audio manager for, by effect and music request.
struct SoundCounts {
    std::map<std::string, std::int64_t> effects;
    std::map<std::string, std::int64_t> music;

    void record(const qv::AudioRequest& r) {
        using Kind = qv::AudioRequest::Kind;
        switch (r.kind) {
        case Kind::effect: ++effects[std::string(qv::rawValue(r.sfx))]; break;
        case Kind::coin: ++effects["coin"]; break;
        case Kind::loot:
            ++effects[std::string(qv::rawValue(static_cast<qv::SFX>(qv::index(qv::SFX::lootCommon) +
                                                                     static_cast<std::size_t>(r.rarity))))];
            break;
        case Kind::music: ++music[std::string(qv::rawValue(r.track))]; break;
        case Kind::stopMusic: ++music["stop"]; break;
        }
    }
};

}  // namespace

// A whole autopilot run played through the game scene with 1/60 s frames, every frame drawn
// offscreen (or every K-th written to a folder), as the smoke run plays it. The result must be
// the one `run` prints for the same run: the scene never changes what a step computes.
int sceneRunCommand(const std::vector<std::string>& args) {
    Args a(args, {"seed", "daily", "class", "time-scale", "size", "frames-out", "every"}, {});
    const qv::RunConfig config = sceneRunConfig(a);
    qv::SceneOptions options = normalRunOptions(config.playerClass);
    options.timeScale = a.number("time-scale").value_or(1);
    if (!(options.timeScale > 0 && options.timeScale <= 64)) throw UsageError("--time-scale must be above 0 and at most 64");
    const qv::Size size = a.value("size") ? parseSize(*a.value("size")) : qv::Size{1280, 720};
    const std::optional<std::string> framesOut = a.value("frames-out");
    const std::uint64_t every = a.uint64("every").value_or(1);
    if (every < 1 || every > 1'000'000) throw UsageError("--every must be from 1 to 1000000");
    if (a.value("every") && !framesOut) throw UsageError("--every needs --frames-out DIR");

    auto target = qv::OffscreenTarget::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!target) throw std::runtime_error("cannot make an offscreen target of that size");
    if (framesOut) {
        std::error_code error;
        std::filesystem::create_directories(*framesOut, error);
        if (error) throw std::runtime_error("cannot make " + *framesOut);
    }

    SoundCounts sounds;
    qv::AudioManager& audio = qv::AudioManager::shared();
    audio.observer = [&sounds](const qv::AudioRequest& r) { sounds.record(r); };

    auto scene = qv::makeAutopilotScene(config, options);
    scene->presentIn(size);
    std::vector<double> rasterSeconds;
    std::int64_t written = 0;
    std::int64_t frame = 0;
    const auto afterFrame = [&](qv::GameScene& s) {
        ++frame;
        if (framesOut && frame % static_cast<std::int64_t>(every) != 0) return;
        const auto start = std::chrono::steady_clock::now();
        const qv::Bitmap picture = target->render(s, 1);
        rasterSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!framesOut) return;
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(frame));
        const std::string path = (std::filesystem::path(*framesOut) / name).string();
        if (!qv::writePng(picture, path)) throw std::runtime_error("cannot write " + path);
        ++written;
    };
    // Far more frames than any finished run needs, even at the slowest time scale.
    const auto maxFrames = static_cast<std::int64_t>(
        double(qv::HeadlessRun::kDefaultMaxSteps) / std::min(1.0, options.timeScale) + 10'000);
    const qv::WholeRunTally tally = qv::playWholeRun(*scene, maxFrames, afterFrame);
    audio.observer = nullptr;

    nlohmann::ordered_json report;
    if (tally.result) {
        report["result"] = qv::toJson(*tally.result);
    } else {
        report["result"] = nullptr;
    }
    report["endCallbacks"] = tally.endCallbacks;
    report["steps"] = scene->stepsSimulated;
    report["frames"] = tally.frames;
    report["framesWritten"] = written;
    report["sounds"] = sounds.effects;
    report["music"] = sounds.music;
    report["banners"] = scene->bannersShown;
    report["mostEffects"] = tally.mostEffects;
    report["hitStopFrames"] = tally.hitStopFrames;
    report["slowMotionFrames"] = tally.slowMotionFrames;
    report["sceneWorkMs"] = millisecondFigures(tally.frameSeconds);
    report["rasterisationMs"] = millisecondFigures(rasterSeconds);
    std::puts(report.dump().c_str());
    return tally.result ? 0 : 1;
}

}  // namespace lab
