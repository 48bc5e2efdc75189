#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "app/ChangeSignal.h"
#include "platform/storage/StoreFile.h"
#include "platform/storage/XdgPaths.h"
#include "world/RunResult.h"

namespace qv {

// The finished runs that count, newest first and at most 200, kept in memory and in one
// JSON file, and everything the screens derive from them. Ties always go to the newer run.
class RunHistoryStore {
public:
    static constexpr std::size_t kMaxRuns = 200;

    // The history file's place, its folder created on every call (a failure to create it is
    // ignored). None when the user has no usable home.
    static std::optional<std::filesystem::path> defaultFilePath(const EnvironmentReader& env = processEnvironment);

    // Loads the file when one is given; a missing file is an empty history. A file that
    // cannot be read or decoded also gives an empty history, but it is moved aside (not
    // overwritten) before the first save.
    explicit RunHistoryStore(std::optional<std::filesystem::path> file,
                             StoreFile::WallClock now = std::chrono::system_clock::now);
    RunHistoryStore(const RunHistoryStore&) = delete;
    RunHistoryStore& operator=(const RunHistoryStore&) = delete;

    const std::vector<RunResult>& runs() const { return runs_; }
    std::optional<std::filesystem::path> filePath() const;

    // Puts the run first, drops any beyond 200 from the end, and saves: under the file's
    // lock it reads the file as it is now (another copy of the game may have added runs),
    // puts this copy's unsaved runs in front, trims to 200 and replaces the file; the list in
    // memory then is what was saved. A failed write is said once on stderr: the run stays in
    // memory and the next addition saves it with the new one.
    void add(RunResult result);

    // The run with the highest total, both modes.
    std::optional<RunResult> bestRun() const;
    // Its total; 0 with no runs.
    std::int64_t bestScore() const;
    // The best daily run of that day key (the day number is not compared).
    std::optional<RunResult> bestDailyRun(std::string_view dayKey) const;
    // That day's daily runs, highest total first; equal totals keep newest first.
    std::vector<RunResult> dailyRuns(std::string_view dayKey) const;
    int winCount() const;
    // The quickest victory.
    std::optional<RunResult> fastestWin() const;
    // Days in a row, ending today (or yesterday while today's daily is unplayed), that have
    // a daily run of any outcome.
    int dailyStreak(std::string_view todayKey) const;

    ChangeSignal& changes() { return changes_; }

private:
    void load();
    void save();
    // The runs in a file's bytes (none in a missing file); none, and the file marked
    // damaged, when they cannot all be read.
    std::optional<std::vector<RunResult>> decode(const StoreFile::ReadResult& read);

    std::optional<StoreFile> file_;
    std::vector<RunResult> runs_;
    // Runs added here that no save has written yet, newest first.
    std::vector<RunResult> unsaved_;
    ChangeSignal changes_;
};

}  // namespace qv
