#include "app/RunHistoryStore.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AppPaths.h"
#include "app/RunHistoryText.h"
#include "world/DailyInfo.h"

namespace qv {
namespace {

std::int64_t total(const RunResult& run) { return run.score.total(); }

bool isDailyOf(const RunResult& run, std::string_view dayKey) {
    return run.mode.isDaily() && run.mode.dayKey == dayKey;
}

// The first of `runs` (newest first) that `better` prefers over every earlier pick; a later
// run replaces the pick only when strictly better.
template <class Keep, class Better>
std::optional<RunResult> firstBest(const std::vector<RunResult>& runs, Keep keep, Better better) {
    const RunResult* best = nullptr;
    for (const auto& run : runs) {
        if (!keep(run)) continue;
        if (!best || better(run, *best)) best = &run;
    }
    if (!best) return std::nullopt;
    return *best;
}

bool higherTotal(const RunResult& a, const RunResult& b) { return total(a) > total(b); }

}  // namespace

std::optional<std::filesystem::path> RunHistoryStore::defaultFilePath(const EnvironmentReader& env) {
    auto path = AppPaths::historyFile(env);
    if (path) ensureFolder(path->parent_path());
    return path;
}

RunHistoryStore::RunHistoryStore(std::optional<std::filesystem::path> file, StoreWriter& writer, MainQueue& queue,
                                 StoreFile::WallClock now)
    : writer_(&writer), queue_(&queue) {
    if (file) {
        file_.emplace(std::move(*file), std::move(now));
        file_->setLockWait([&writer] { return writer.givingUp(); });
    }
    load();
}

RunHistoryStore::~RunHistoryStore() {
    if (!writer_) return;
    writer_->flushBeforeQuit();
    std::lock_guard lock(mutex_);
    if (unsaved_.empty() || !file_) return;
    std::string runs;
    for (const auto& added : unsaved_) {
        const nlohmann::json record = toJson(added.run);
        runs += "\n  " + record.value("date", std::string()) + " " + std::string(added.run.mode.isDaily() ? "daily" : "practice") +
                ", " + groupedNumber(added.run.score.total()) + " points (" + added.run.id.uuidString() + ")";
    }
    std::fprintf(stderr, "Quorvale: %zu run%s could not be saved to %s:%s\n", unsaved_.size(),
                 unsaved_.size() == 1 ? "" : "s", file_->path().c_str(), runs.c_str());
}

std::optional<std::filesystem::path> RunHistoryStore::filePath() const {
    if (!file_) return std::nullopt;
    return file_->path();
}

std::optional<std::vector<RunResult>> RunHistoryStore::decode(const StoreFile::ReadResult& read) {
    if (read.status == StoreFile::ReadStatus::missing) return std::vector<RunResult>{};
    if (read.status != StoreFile::ReadStatus::ok) return std::nullopt;
    std::optional<std::vector<RunResult>> runs = RunHistoryText::read(read.bytes);
    // One bad record spoils the file as a whole; it is kept aside, never overwritten.
    if (!runs) file_->markDamaged();
    return runs;
}

void RunHistoryStore::load() {
    if (!file_) return;
    if (auto runs = decode(file_->read())) runs_ = std::move(*runs);
    // The clean-up looks at the folder: that is the writer's work, not the main thread's.
    writer_->submit(&*file_, [this] { file_->removeStaleTemporaries(); });
}

void RunHistoryStore::add(RunResult result) {
    runs_.insert(runs_.begin(), result);
    if (runs_.size() > kMaxRuns) runs_.resize(kMaxRuns);
    if (file_) {
        Added added{++addedCount_, std::move(result)};
        ahead_.insert(ahead_.begin(), added);
        if (ahead_.size() > kMaxRuns) ahead_.resize(kMaxRuns);
        {
            std::lock_guard lock(mutex_);
            unsaved_.insert(unsaved_.begin(), std::move(added));
            if (unsaved_.size() > kMaxRuns) unsaved_.resize(kMaxRuns);
        }
        writer_->submit(this, [this, handBack = std::weak_ptr<RunHistoryStore*>(self_)] { save(handBack); });
    }
    changes_.announce();
}

bool RunHistoryStore::flush() {
    if (writer_) writer_->flush();
    takeSaved();
    std::lock_guard lock(mutex_);
    return lastSaveOk_;
}

void RunHistoryStore::save(const std::weak_ptr<RunHistoryStore*>& handBack) {
    // Every run added before this save began goes in it.
    std::vector<Added> ours;
    {
        std::lock_guard lock(mutex_);
        ours = unsaved_;
    }
    if (ours.empty()) return;  // an earlier save already wrote them
    std::vector<RunResult> merged;
    const bool wrote = file_->update([&](const StoreFile::ReadResult& now) -> std::optional<std::string> {
        // The file as it is now holds the runs every copy of the game saved; this one's
        // unsaved runs go in front, those it holds already (by id) once. A file that is
        // damaged now is moved aside and replaced by them alone.
        merged.clear();
        for (const auto& added : ours) merged.push_back(added.run);
        const std::vector<RunResult> onFile = decode(now).value_or(std::vector<RunResult>{});
        merged.insert(merged.end(), onFile.begin(), onFile.end());
        merged = RunHistoryText::eachOnce(std::move(merged));
        // None when it cannot be encoded: the runs stay in memory, the next addition tries again.
        return RunHistoryText::write(merged);
    });
    {
        std::lock_guard lock(mutex_);
        lastSaveOk_ = wrote;
        if (!wrote) return;  // kept; the next addition tries again with them
        const std::uint64_t upTo = ours.front().number;
        std::erase_if(unsaved_, [upTo](const Added& added) { return added.number <= upTo; });
        // Saves run in order, so this list is newer than any still waiting to be taken in.
        saved_ = Saved{upTo, std::move(merged)};
    }
    queue_->post([handBack] {
        if (auto self = handBack.lock()) (*self)->takeSaved();
    });
}

void RunHistoryStore::takeSaved() {
    std::optional<Saved> saved;
    {
        std::lock_guard lock(mutex_);
        saved.swap(saved_);
    }
    if (!saved) return;
    // A run added here after the save began is not in its list yet: it stays in front.
    std::erase_if(ahead_, [upTo = saved->upTo](const Added& added) { return added.number <= upTo; });
    std::vector<RunResult> runs;
    runs.reserve(ahead_.size() + saved->runs.size());
    for (const auto& added : ahead_) runs.push_back(added.run);
    runs.insert(runs.end(), std::make_move_iterator(saved->runs.begin()), std::make_move_iterator(saved->runs.end()));
    runs = RunHistoryText::eachOnce(std::move(runs));
    if (runs == runs_) return;
    runs_ = std::move(runs);
    changes_.announce();
}

std::optional<RunResult> RunHistoryStore::bestRun() const {
    return firstBest(runs_, [](const RunResult&) { return true; }, higherTotal);
}

std::int64_t RunHistoryStore::bestScore() const {
    auto best = bestRun();
    return best ? total(*best) : 0;
}

std::optional<RunResult> RunHistoryStore::bestDailyRun(std::string_view dayKey) const {
    return firstBest(runs_, [&](const RunResult& run) { return isDailyOf(run, dayKey); }, higherTotal);
}

std::vector<RunResult> RunHistoryStore::dailyRuns(std::string_view dayKey) const {
    std::vector<RunResult> day;
    std::copy_if(runs_.begin(), runs_.end(), std::back_inserter(day),
                 [&](const RunResult& run) { return isDailyOf(run, dayKey); });
    std::stable_sort(day.begin(), day.end(), higherTotal);
    return day;
}

int RunHistoryStore::winCount() const {
    return static_cast<int>(
        std::count_if(runs_.begin(), runs_.end(), [](const RunResult& run) { return run.outcome == RunOutcome::victory; }));
}

std::optional<RunResult> RunHistoryStore::fastestWin() const {
    return firstBest(
        runs_, [](const RunResult& run) { return run.outcome == RunOutcome::victory; },
        [](const RunResult& a, const RunResult& b) { return a.seconds < b.seconds; });
}

int RunHistoryStore::dailyStreak(std::string_view todayKey) const {
    std::set<std::string, std::less<>> played;
    for (const auto& run : runs_) {
        if (run.mode.isDaily()) played.insert(run.mode.dayKey);
    }
    auto today = DailyInfo::dateFromKey(todayKey);
    if (!today) return 0;
    constexpr auto kDay = std::chrono::seconds(86'400);
    Date day = played.contains(todayKey) ? *today : *today - kDay;
    int streak = 0;
    // Each step back needs a played key, so this ends after at most one step per key.
    while (played.contains(DailyInfo::dayKeyFor(day))) {
        ++streak;
        day -= kDay;
    }
    return streak;
}

}  // namespace qv
