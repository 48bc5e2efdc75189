#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppModel.h"
#include "app/ScriptedLeaderboardBackend.h"
#include "platform/dispatch/BackgroundWorker.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/storage/KeyValueStore.h"

namespace qv {

inline Date utc(const char* text) { return *parseTimestamp(text); }

// A model over in-memory stores, a hand-moved clock and date, a recording of every sound
// call and a signed-in scripted leaderboard.
struct AppModelFixture {
    ManualClock clock;
    MainQueue queue{clock.clock()};
    Date date = utc("2026-12-20T12:00:00Z");
    std::vector<std::string> sounds;
    std::vector<int> exits;
    std::vector<std::string> errors;
    std::vector<bool> cardBadges;  // the best flag of every share card rendered, since make()
    // How the model draws a card's picture and makes its PNG (stand-ins by default), and the
    // worker the PNG is made on (none: at once, on the main thread).
    std::function<std::optional<ShareImage>(const RunResult&, bool)> drawCard = [](const RunResult&, bool) {
        return std::optional<ShareImage>(ShareImage(Bitmap(), "card"));
    };
    std::function<std::optional<std::vector<std::uint8_t>>(const Bitmap&)> encodeCard = [](const Bitmap&) {
        return std::optional<std::vector<std::uint8_t>>({0x89, 'P', 'N', 'G'});
    };
    BackgroundWorker* worker = nullptr;
    ScriptedLeaderboardBackend* backend = nullptr;
    std::unique_ptr<AppModel> model;

    AppSounds recordingSounds() {
        return {[this](bool on) { sounds.push_back(on ? "enabled" : "disabled"); },
                [this] { sounds.push_back("start"); },
                [this](SFX sfx, float) { sounds.push_back(std::string(rawValue(sfx))); },
                [this](MusicTrack track) { sounds.push_back("music:" + std::string(rawValue(track))); }};
    }

    AppModel& make(LaunchOptions options = {}, EnvironmentReader env = processEnvironment) {
        cardBadges.clear();
        AppStores stores;
        stores.settings = std::make_unique<SettingsStore>(std::make_unique<MemoryKeyValueStore>());
        stores.history = std::make_unique<RunHistoryStore>(std::nullopt);
        auto owned = std::make_unique<ScriptedLeaderboardBackend>();
        backend = owned.get();
        stores.gameCenter = std::make_unique<GameCenterManager>(true, GameCenterManager::kTurnedOff, queue, std::move(owned));
        AppModel::Services services;
        services.queue = &queue;
        services.sounds = recordingSounds();
        services.now = [this] { return date; };
        services.monotonic = clock.clock();
        services.exitProcess = [this](int status) { exits.push_back(status); };
        services.environment = std::move(env);
        services.reportError = [this](const std::string& line) { errors.push_back(line); };
        services.drawShareCard = [this](const RunResult& result, bool isBest) {
            cardBadges.push_back(isBest);
            return drawCard(result, isBest);
        };
        services.encodeShareCard = encodeCard;
        services.worker = worker;
        model = std::make_unique<AppModel>(options, std::move(stores), std::move(services));
        return *model;
    }

    // Signs the leaderboard player in, so submissions reach the backend.
    void signIn() {
        model->gameCenter().authenticate();
        backend->local = {true, {"G:ada", "Ada"}};
        backend->reportSignIn({});
        queue.drain();
    }

    static RunResult result(RunMode mode, std::int64_t total, RunOutcome outcome = RunOutcome::death) {
        RunResult r;
        r.mode = mode;
        r.outcome = outcome;
        r.score.kills = total;
        return r;
    }
};

}  // namespace qv
