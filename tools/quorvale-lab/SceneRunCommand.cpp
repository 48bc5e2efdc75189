/*
 * Plays one autopilot run through the game scene, drawing offscreen, and prints its result, frame
 * figures and sound counts as one line of JSON. The options are checked first, then the target,
 * the game context and the scene are made. playWholeRun drives the scene and calls back after a
 * frame, where the picture is drawn, timed and perhaps written. The audio observer fills the
 * counts during the same loop, and the report is put together once it has ended.
 */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "Args.h"
#include "app/GameContext.h"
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
    // A name enters the map with its first request, so a sound that was not asked for has no entry
    // rather than a zero.
    std::map<std::string, std::int64_t> effects;
    std::map<std::string, std::int64_t> music;

    void record(const qv::AudioRequest& r) {
        using Kind = qv::AudioRequest::Kind;
        switch (r.kind) {
        case Kind::effect: ++effects[std::string(qv::rawValue(r.sfx))]; break;
        case Kind::coin: ++effects["coin"]; break;
        case Kind::loot:
            // The loot sounds are found by their distance from lootCommon, so SFX must list them
            // in the order of the rarities: a rarity of value 2 gives the second sound after
            // lootCommon.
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
    Args a(args);
    const qv::RunConfig config = sceneRunConfig(a);
    qv::SceneOptions options = normalRunOptions(config.playerClass);
    options.timeScale = a.real("--time-scale", 0.01, 64).value_or(1);
    const std::optional<std::string> sizeText = a.text("--size");
    const std::optional<std::string> framesOut = a.text("--frames-out");
    const std::optional<std::int64_t> everyOption = a.integer("--every", 1, 1'000'000);
    a.finish();
    if (everyOption && !framesOut) throw UsageError("--every needs --frames-out DIR");
    const std::int64_t every = everyOption.value_or(1);
    const qv::Size size = sizeText ? parseSize(*sizeText) : qv::Size{1280, 720};

    auto target = qv::OffscreenTarget::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!target) throw std::runtime_error("cannot make an offscreen target of that size");
    // Made after the target, so a size that is refused leaves no empty folder behind.
    if (framesOut) createFolder(*framesOut);
    qv::GameContext context;

    SoundCounts sounds;
    qv::AudioManager& audio = context.audio().manager();
    audio.observer = [&sounds](const qv::AudioRequest& r) { sounds.record(r); };

    auto scene = qv::makeAutopilotScene(config, options, context.sceneServices([] {
        return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
    }));
    scene->presentIn(size);
    std::vector<double> rasterSeconds;
    std::int64_t written = 0;
    std::int64_t frame = 0;
    const auto afterFrame = [&](qv::GameScene& s) {
        ++frame;
        // Counting starts at 1, so --every 3 draws and writes frames 3, 6 and 9. The frames
        // between are not drawn at all and are missing from rasterisationMs too.
        if (framesOut && frame % every != 0) return;
        const auto start = std::chrono::steady_clock::now();
        const qv::Bitmap picture = target->render(s, 1);
        // Only the drawing is timed; PNG encoding and writing come after the clock has been read.
        rasterSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!framesOut) return;
        // Room for any frame number: 6 characters, up to 19 digits, 4 for the ending and the
        // closing zero make 30.
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(frame));
        const std::string path = (std::filesystem::path(*framesOut) / name).string();
        writeFile(path, pngBytes(picture, path));
        ++written;
    };
    // Far more frames than any finished run needs, even at the slowest time scale.
    const auto maxFrames = static_cast<std::int64_t>(
        double(qv::HeadlessRun::kDefaultMaxSteps) / std::min(1.0, options.timeScale) + 10'000);
    // A time scale below 1 raises the frame cap, so 0.5 doubles its step part, while a scale of 4
    // leaves it alone because of the min.
    const qv::WholeRunTally tally = qv::playWholeRun(*scene, maxFrames, afterFrame);
    // The observer refers to the local counts, which are destroyed before the context is, so it
    // must come off here.
    audio.observer = nullptr;

    nlohmann::ordered_json report;
    // A run that gave no result within the cap still prints its other figures, with a null result
    // and exit code 1.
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
