#pragma once

#include <memory>

#include "app/GameCenterManager.h"
#include "app/LaunchOptions.h"
#include "app/RunHistoryStore.h"
#include "app/SettingsStore.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/storage/StoreWriter.h"
#include "platform/storage/XdgPaths.h"

namespace qv {

// The app model's three stores, opened the way the launch switches ask: smoke runs and
// test harnesses get throw-away settings and no history file; "-resetState" wipes the saved
// settings and history first; the leaderboard service is enabled only where the build may
// use it and the switches allow it.
struct AppStores {
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<RunHistoryStore> history;
    std::unique_ptr<GameCenterManager> gameCenter;

    // Smoke runs and test harnesses keep away from the player's own files.
    static bool throwAway(const LaunchOptions& options);

    // Opens all three, in this order. The settings and the history are saved on `writer`'s
    // thread, which must outlive the stores; the history's saved list comes back through `queue`. `backend` is the online service, where there is one.
    static AppStores open(const LaunchOptions& options, SettingsStore::Outlets outlets, MainQueue& queue,
                          StoreWriter& writer,
                          const EnvironmentReader& env = processEnvironment,
                          std::unique_ptr<LeaderboardBackend> backend = nullptr);
};

}  // namespace qv
