#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "app/ChangeSignal.h"
#include "app/RunHistoryText.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/storage/StoreFile.h"
#include "platform/storage/StoreWriter.h"
#include "platform/storage/XdgPaths.h"
#include "world/RunResult.h"

namespace qv {

// The finished runs that count, newest first and at most 200, kept in memory and in one
// JSON file, and everything the screens derive from them. Ties always go to the newer run.
//
// The list is the main thread's: the screens read it every frame. Saves run on the store
// writer's thread, so a run's end never waits for the disk; the list a save leaves in the file
// (which may hold another copy's runs) comes back to the main thread as a main-queue task.
class RunHistoryStore {
public:
    static constexpr std::size_t kMaxRuns = RunHistoryText::kMaxRuns;

    // The history file's place, its folder created on every call (a failure to create it is
    // ignored). None when the user has no usable home.
    static std::optional<std::filesystem::path> defaultFilePath(const EnvironmentReader& env = processEnvironment);

    // A history kept in memory only.
    explicit RunHistoryStore(std::nullopt_t = std::nullopt) {}
    // Loads the file when one is given (none keeps the history in memory only), its newest 200
    // runs; a missing file is an empty history. A file that cannot be decoded also gives an
    // empty history, but it is moved aside (not overwritten) before the first save; one that
    // cannot be read at all (see StoreFile) is left alone, and nothing is saved over it. Saves
    // run on `writer`'s thread and hand their list back through `queue`; both must outlive the
    // store. Nothing here waits for a lock.
    RunHistoryStore(std::optional<std::filesystem::path> file, StoreWriter& writer, MainQueue& queue,
                    StoreFile::WallClock now = std::chrono::system_clock::now);
    // Waits for its saves (for another copy's lock, no longer than the writer's quit bound),
    // then says on stderr which runs it could not save.
    ~RunHistoryStore();
    RunHistoryStore(const RunHistoryStore&) = delete;
    RunHistoryStore& operator=(const RunHistoryStore&) = delete;

    const std::vector<RunResult>& runs() const { return runs_; }
    std::optional<std::filesystem::path> filePath() const;

    // Puts the run first, drops any beyond 200 from the end, tells the observers, and queues a
    // save, returning before it runs. The save, under the file's lock, reads the file as it is
    // now (another copy of the game may have added runs), puts this copy's unsaved runs in
    // front, keeps each run (by id) once, trims to 200 and replaces the file. Back on the main thread, the list saved
    // becomes the list in memory, with any run added here since the save began still in
    // front. A failed write is said once on stderr: the run stays in memory and the next
    // addition saves it with the new one.
    void add(RunResult result);

    // Waits for every save queued so far and takes in the list the last one left, as its
    // hand-back would. Answers whether the last save worked (true when none failed).
    // Main thread only.
    bool flush();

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
    // A run added here, numbered in the order added (from 1).
    struct Added {
        std::uint64_t number = 0;
        RunResult run;
    };
    // What a save that worked leaves for the main thread: the list it wrote, which holds every
    // run added here up to `upTo`.
    struct Saved {
        std::uint64_t upTo = 0;
        std::vector<RunResult> runs;
    };

    void load();
    // On the writer's thread.
    void save(const std::weak_ptr<RunHistoryStore*>& handBack);
    // On the main thread: the latest list saved, if one came, becomes the list shown.
    void takeSaved();
    // The runs in a file's bytes (none in a missing file); none, and the file marked
    // damaged, when they cannot all be read.
    std::optional<std::vector<RunResult>> decode(const StoreFile::ReadResult& read);

    // Touched by the writer's thread alone once the store is made.
    std::optional<StoreFile> file_;
    StoreWriter* writer_ = nullptr;
    MainQueue* queue_ = nullptr;

    // The main thread's.
    std::vector<RunResult> runs_;
    // Runs added here that no list taken in from a save holds yet, newest first: they stay in
    // front of it.
    std::vector<Added> ahead_;
    std::uint64_t addedCount_ = 0;
    ChangeSignal changes_;

    std::mutex mutex_;  // guards what follows, shared with the writer's thread
    // Runs added here that no save has written yet, newest first.
    std::vector<Added> unsaved_;
    // The list the latest save that worked wrote, until the main thread takes it in.
    std::optional<Saved> saved_;
    bool lastSaveOk_ = true;

    // The saves' hand-backs hold this weakly: one that arrives after the store is gone does nothing.
    std::shared_ptr<RunHistoryStore*> self_ = std::make_shared<RunHistoryStore*>(this);
};

}  // namespace qv
