/*
 * Turns the launch switches into two optional file paths, then builds the three stores on top of
 * them. A path that is none carries the throw-away decision onwards: the settings fall back to
 * memory, and the history store is handed no file. The leaderboard manager keeps a reference to
 * `queue`, so the queue must outlive the returned stores.
 */
#include "app/AppStores.h"

#include "app/AppPaths.h"
#include "platform/storage/JsonFileKeyValueStore.h"
#include "platform/storage/SaveSignals.h"
#include "platform/storage/StoreFile.h"

namespace qv {

bool AppStores::throwAway(const LaunchOptions& options) {
    return options.smokeRun || LaunchOptions::isRunningTests();
}

AppStores AppStores::open(const LaunchOptions& options, SettingsStore::Outlets outlets, MainQueue& queue,
                          StoreWriter& writer, const EnvironmentReader& env, std::unique_ptr<LeaderboardBackend> backend) {
    protectSavesFromSignals();
    const bool throwAway = AppStores::throwAway(options);
    auto settingsPath = throwAway ? std::nullopt : AppPaths::settingsFile(env);
    auto historyPath = throwAway ? std::nullopt : RunHistoryStore::defaultFilePath(env);

    // The reset happens before anything loads, so both stores start from nothing. A file
    // that cannot be deleted is left as it is.
    if (options.resetState && !throwAway) {
        if (settingsPath) StoreFile::remove(*settingsPath);
        if (historyPath) StoreFile::remove(*historyPath);
    }

    std::unique_ptr<KeyValueStore> defaults;
    // No path means either a throw-away launch or no usable configuration folder; both get
    // settings that last only as long as the process.
    if (settingsPath) {
        defaults = std::make_unique<JsonFileKeyValueStore>(*settingsPath, writer);
    } else {
        defaults = std::make_unique<MemoryKeyValueStore>();
    }

    AppStores stores;
    stores.settings = std::make_unique<SettingsStore>(std::move(defaults), std::move(outlets));
    stores.history = std::make_unique<RunHistoryStore>(historyPath, writer, queue);
    if (GameCenterManager::hasGameCenterEntitlement()) {
        // The text counts only when the manager ends up disabled, which also happens here when
        // `backend` is null.
        stores.gameCenter = std::make_unique<GameCenterManager>(!options.disableGameCenter, GameCenterManager::kTurnedOff,
                                                                queue, std::move(backend));
    } else {
        stores.gameCenter =
            std::make_unique<GameCenterManager>(false, GameCenterManager::kNotInThisVersion, queue, std::move(backend));
    }
    return stores;
}

}  // namespace qv
