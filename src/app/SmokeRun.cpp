// The smoke run: the process plays today's daily by itself through the normal model, scene
// and input path, writes its report and share card, and exits with a status that says
// whether the run came to an end.

#include <string>

#include "app/AppModel.h"
#include "app/AppPaths.h"
#include "app/AppVersion.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/XdgPaths.h"
#include "world/Dungeon.h"

namespace qv {

void AppModel::startSmokeRun() {
    smokeStarted_ = services_.monotonic();
    // What an earlier run left must not pass for this one's outcome, whatever ends it.
    if (const auto folder = AppPaths::smokeFolder(services_.environment)) {
        removeFile(*folder / "smoke.json");
        removeFile(*folder / "sharecard.png");
    }
    // A desktop session's activity and sleep calls have no counterpart for this process.
    startRun(RunMode::daily(today_.dayNumber, today_.dayKey), PlayerClass::knight, TrailStyle::none);
    if (!session_) {
        finishSmoke({{"ok", false}, {"error", "no session"}});
        return;
    }
    GameScene& scene = *session_->scene;
    scene.setSize({kSmokeSceneWidth, kSmokeSceneHeight});
    scene.setUp();
    if (services_.queue) {
        smokeTimer_ = services_.queue->scheduleRepeating(kSmokeInterval, weakTask([](AppModel& m) { m.smokeTick(); }));
    }
}

void AppModel::smokeTick() {
    if (!session_ || session_->scene->hasEnded) return;
    GameScene& scene = *session_->scene;
    for (int i = 0; i < kSmokeFramesPerTick; ++i) scene.tick(1.0 / 60);
    if (services_.monotonic() - smokeStarted_ > kSmokeTimeLimit) {
        const GameWorld& world = session_->world();
        finishSmoke({{"ok", false},
                     {"error", "timeout"},
                     {"room", world.currentRoom().id + 1},
                     {"elapsed", world.elapsed}});
    }
}

nlohmann::json AppModel::smokeReport(const RunResult& result, bool shareCardWritten, double wallSeconds) {
    const auto fingerprint = Dungeon::generate(result.seed).fingerprint();
    nlohmann::json report;
    report["ok"] = true;
    report["outcome"] = result.outcome == RunOutcome::death ? "death" : "victory";
    report["headline"] = result.headline();
    report["score"] = result.score.total();
    report["seconds"] = result.seconds;
    report["roomsVisited"] = result.stats.visitedRooms.size();
    report["bossDefeated"] = result.stats.bossDefeated;
    report["dayKey"] = result.mode.isDaily() ? result.mode.dayKey : "";
    report["dayNumber"] = result.mode.isDaily() ? result.mode.dayNumber : 0;
    report["fingerprint"] = fingerprint.value_or("");
    report["shareCard"] = shareCardWritten;
    report["wallSeconds"] = wallSeconds;
    report["version"] = AppVersion::shortVersion();
    return report;
}

void AppModel::writeSmokeReport(const RunResult& result) {
    const auto folder = smokeDirectory();
    bool cardWritten = false;
    if (const std::optional<ShareImage>& card = shareImage(); card && folder) {
        const std::string bytes(card->pngData().begin(), card->pngData().end());
        cardWritten = writeFileAtomically(*folder / "sharecard.png", bytes);
    }
    finishSmoke(smokeReport(result, cardWritten, services_.monotonic() - smokeStarted_));
}

void AppModel::finishSmoke(const nlohmann::json& report) {
    if (smokeTimer_ && services_.queue) services_.queue->cancel(*smokeTimer_);
    smokeTimer_.reset();
    bool ok = report.contains("ok") && report["ok"].is_boolean() && report["ok"].get<bool>();

    // A run whose report is lost must not pass for a success.
    std::string error;
    const auto folder = smokeDirectory();
    if (!folder) {
        error = "no data folder (set XDG_DATA_HOME or HOME)";
    } else if (!writeFileAtomically(*folder / "smoke.json", report.dump(2) + "\n", &error)) {
        error = (*folder / "smoke.json").string() + ": " + error;
    }
    if (!error.empty()) {
        services_.reportError("quorvale: the smoke report could not be written: " + error);
        ok = false;
    }

    const int status = ok ? 0 : 1;
    if (!services_.queue) {
        services_.exitProcess(status);
        return;
    }
    exitTimer_ = services_.queue->scheduleRepeating(kExitDelay, [this, weak = std::weak_ptr<AppModel*>(self_), status] {
        auto self = weak.lock();
        if (!self) return;
        if (exitTimer_) services_.queue->cancel(*exitTimer_);
        exitTimer_.reset();
        services_.exitProcess(status);
    });
}

std::optional<std::filesystem::path> AppModel::smokeDirectory() const {
    auto folder = AppPaths::smokeFolder(services_.environment);
    if (folder) ensureFolder(*folder);  // a failure shows when the report is written
    return folder;
}

}  // namespace qv
