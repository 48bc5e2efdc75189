#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/AppPaths.h"
#include "app/RunHistoryStore.h"
#include "platform/storage/ChildProcess.h"
#include "platform/storage/HeldLock.h"
#include "platform/storage/TempFolder.h"
#include "platform/storage/WriterGate.h"
#include "world/DailyInfo.h"

namespace qv {
namespace {

using nlohmann::json;
using testing::folderNames;
using testing::readText;
using testing::TempFolder;
using testing::writeText;
using testing::WriterGate;

// A run told apart by `tag`, with the given total score.
RunResult makeRun(int tag, std::int64_t total, std::optional<std::string> dayKey = std::nullopt,
                  RunOutcome outcome = RunOutcome::death, double seconds = 300) {
    RunResult r;
    r.id.bytes[14] = static_cast<std::uint8_t>(tag >> 8);
    r.id.bytes[15] = static_cast<std::uint8_t>(tag);
    r.date = *parseTimestamp("2026-12-16T12:00:00Z") + std::chrono::seconds(tag);
    r.mode = dayKey ? RunMode::daily(DailyInfo::dayNumberFor(*DailyInfo::dateFromKey(*dayKey)), *dayKey)
                    : RunMode::practice();
    r.seed = 1000 + static_cast<std::uint64_t>(tag);
    r.outcome = outcome;
    r.seconds = seconds;
    r.score.kills = total;
    return r;
}

int tagOf(const RunResult& r) { return r.id.bytes[14] << 8 | r.id.bytes[15]; }

std::vector<int> tagsOf(const std::vector<RunResult>& runs) {
    std::vector<int> tags;
    for (const auto& r : runs) tags.push_back(tagOf(r));
    return tags;
}

std::optional<int> tagOf(const std::optional<RunResult>& r) {
    if (!r) return std::nullopt;
    return tagOf(*r);
}

// Adds runs oldest first, so the last one given is the newest, each saved before the next.
void addAll(RunHistoryStore& store, const std::vector<RunResult>& runs) {
    for (const auto& r : runs) {
        store.add(r);
        store.flush();
    }
}

// The thread the histories of a test save on, and the main queue their saved lists come back
// through (the queue outlives the writer, as in the game).
struct Saving {
    MainQueue queue;
    StoreWriter writer;

    // What a copy of the game that starts now finds in the file.
    std::vector<RunResult> runsIn(const std::filesystem::path& path) { return RunHistoryStore(path, writer, queue).runs(); }
};

std::string historyText(const std::vector<RunResult>& runs) {
    auto list = json::array();
    for (const auto& r : runs) list.push_back(toJson(r));
    return list.dump();
}

// A history file of runs 1 … count (scores alike), newest first; returns what it holds.
std::vector<RunResult> writeHistory(const std::filesystem::path& path, int count) {
    std::vector<RunResult> runs;
    for (int i = count; i >= 1; --i) runs.push_back(makeRun(i, i));
    writeText(path, historyText(runs));
    return runs;
}

TEST(RunHistoryStore, TheFileLivesInTheXdgDataFolderWhichIsCreated) {
    TempFolder dir;
    auto path = RunHistoryStore::defaultFilePath(dir.environment());
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, dir / "data" / "Quorvale" / "history.json");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data" / "Quorvale"));
    EXPECT_EQ(AppPaths::smokeFolder(dir.environment()), dir / "data" / "Quorvale" / "Smoke");

    auto noHome = [](const char*) -> std::optional<std::string> { return std::nullopt; };
    EXPECT_EQ(RunHistoryStore::defaultFilePath(noHome), std::nullopt);
}

TEST(RunHistoryStore, AddingPutsTheNewestFirstAndSavesAsCompactJson) {
    TempFolder dir;
    auto path = dir / "history.json";
    Saving saving;
    RunHistoryStore store(path, saving.writer, saving.queue);
    EXPECT_TRUE(store.runs().empty());
    int heard = 0;
    auto sub = store.changes().observe([&] { ++heard; });
    addAll(store, {makeRun(1, 10), makeRun(2, 20, "2026-12-16")});
    EXPECT_EQ(tagsOf(store.runs()), (std::vector<int>{2, 1}));
    EXPECT_EQ(heard, 2);
    std::string text = readText(path);
    EXPECT_EQ(text, historyText(store.runs()));
    EXPECT_EQ(text.find('\n'), std::string::npos);

    EXPECT_EQ(saving.runsIn(path), store.runs());
}

TEST(RunHistoryStore, FractionsOfASecondAreDroppedOnSaving) {
    TempFolder dir;
    auto path = dir / "history.json";
    Saving saving;
    RunHistoryStore store(path, saving.writer, saving.queue);
    auto run = makeRun(1, 10);
    run.date += std::chrono::microseconds(750'000);
    addAll(store, {run});
    EXPECT_NE(readText(path).find("\"2026-12-16T12:00:01Z\""), std::string::npos);
    EXPECT_EQ(saving.runsIn(path).front().date, *parseTimestamp("2026-12-16T12:00:01Z"));
}

TEST(RunHistoryStore, The201stAdditionDropsTheOldestRun) {
    TempFolder dir;
    auto path = dir / "history.json";
    writeHistory(path, 200);
    Saving saving;
    RunHistoryStore store(path, saving.writer, saving.queue);
    EXPECT_EQ(store.runs().size(), 200u);
    addAll(store, {makeRun(201, 5)});
    ASSERT_EQ(store.runs().size(), 200u);
    EXPECT_EQ(tagOf(store.runs().front()), 201);
    EXPECT_EQ(tagOf(store.runs().back()), 2);
    EXPECT_EQ(json::parse(readText(path)).size(), 200u);
}

// The history keeps 200 runs: a longer file (another program's, an older version's) gives its
// first 200, the newest, as it is read, and the next addition leaves 200.
TEST(RunHistoryStore, AFileOf250RunsLoadsItsNewest200AndTheNextAdditionLeaves200) {
    TempFolder dir;
    auto path = dir / "history.json";
    auto runs = writeHistory(path, 250);

    Saving saving;
    RunHistoryStore store(path, saving.writer, saving.queue);
    runs.resize(200);
    EXPECT_EQ(store.runs(), runs) << "not sorted, and the newest 200 kept";
    addAll(store, {makeRun(251, 1)});
    EXPECT_EQ(store.runs().size(), 200u);
    EXPECT_EQ(tagOf(store.runs().back()), 52);
    EXPECT_EQ(json::parse(readText(path)).size(), 200u);
}

TEST(RunHistoryStore, BestRunAndScore) {
    RunHistoryStore store(std::nullopt);
    EXPECT_EQ(store.bestRun(), std::nullopt);
    EXPECT_EQ(store.bestScore(), 0);
    addAll(store, {makeRun(1, 500), makeRun(2, 900, "2026-12-15"), makeRun(3, 900), makeRun(4, 100)});
    EXPECT_EQ(tagOf(store.bestRun()), 3) << "a tie goes to the newer run";
    EXPECT_EQ(store.bestScore(), 900);
}

TEST(RunHistoryStore, BestDailyRunLooksOnlyAtThatDaysDailies) {
    RunHistoryStore store(std::nullopt);
    addAll(store, {makeRun(1, 300, "2026-12-16"), makeRun(2, 9000), makeRun(3, 8000, "2026-12-15"),
                   makeRun(4, 300, "2026-12-16"), makeRun(5, 200, "2026-12-16")});
    EXPECT_EQ(tagOf(store.bestDailyRun("2026-12-16")), 4);
    EXPECT_EQ(tagOf(store.bestDailyRun("2026-12-15")), 3);
    EXPECT_EQ(store.bestDailyRun("2026-12-14"), std::nullopt);

    // The day number plays no part.
    auto odd = makeRun(6, 700, "2026-12-16");
    odd.mode.dayNumber = 99;
    store.add(odd);
    EXPECT_EQ(tagOf(store.bestDailyRun("2026-12-16")), 6);
}

TEST(RunHistoryStore, DailyRunsAreRankedWithEqualTotalsNewestFirst) {
    RunHistoryStore store(std::nullopt);
    addAll(store, {makeRun(1, 300, "2026-12-16"), makeRun(2, 500, "2026-12-16"), makeRun(3, 9000),
                   makeRun(4, 300, "2026-12-16"), makeRun(5, 100, "2026-12-15"), makeRun(6, 500, "2026-12-16")});
    EXPECT_EQ(tagsOf(store.dailyRuns("2026-12-16")), (std::vector<int>{6, 2, 4, 1}));
    EXPECT_EQ(tagsOf(store.dailyRuns("2026-12-15")), (std::vector<int>{5}));
    EXPECT_TRUE(store.dailyRuns("2026-12-01").empty());
}

TEST(RunHistoryStore, WinsAndTheFastestWin) {
    RunHistoryStore deaths(std::nullopt);
    addAll(deaths, {makeRun(1, 100), makeRun(2, 200, "2026-12-16")});
    EXPECT_EQ(deaths.winCount(), 0);
    EXPECT_EQ(deaths.fastestWin(), std::nullopt);

    RunHistoryStore store(std::nullopt);
    const auto win = RunOutcome::victory;
    addAll(store, {makeRun(1, 100, std::nullopt, win, 250), makeRun(2, 100, std::nullopt, RunOutcome::death, 10),
                   makeRun(3, 100, "2026-12-16", win, 200), makeRun(4, 100, std::nullopt, win, 200),
                   makeRun(5, 100, std::nullopt, win, 300)});
    EXPECT_EQ(store.winCount(), 4);
    EXPECT_EQ(tagOf(store.fastestWin()), 4) << "equal times go to the newer run; deaths never count";
}

TEST(RunHistoryStore, DailyStreak) {
    const std::string today = "2026-12-20";
    const struct {
        const char* what;
        std::vector<std::string> days;  // one daily run for each, oldest first
        int streak;
    } cases[] = {
        {"three days before today, none today", {"2026-12-17", "2026-12-18", "2026-12-19"}, 3},
        {"and one today", {"2026-12-17", "2026-12-18", "2026-12-19", "2026-12-20"}, 4},
        {"gap two days ago", {"2026-12-16", "2026-12-17", "2026-12-19", "2026-12-20"}, 2},
        {"only older runs", {"2026-12-10", "2026-12-11", "2026-12-12", "2026-12-18"}, 0},
        {"today only", {"2026-12-20"}, 1},
        {"yesterday only", {"2026-12-19"}, 1},
        {"none", {}, 0},
        {"several runs a day", {"2026-12-19", "2026-12-19", "2026-12-20", "2026-12-20"}, 2},
        {"across a month's end", {"2026-11-29", "2026-11-30", "2026-12-01"}, 0},
    };
    for (const auto& c : cases) {
        RunHistoryStore store(std::nullopt);
        int tag = 1;
        for (const auto& day : c.days) store.add(makeRun(tag++, 10, day));
        EXPECT_EQ(store.dailyStreak(today), c.streak) << c.what;
    }

    RunHistoryStore monthEnd(std::nullopt);
    addAll(monthEnd, {makeRun(1, 1, "2026-11-29"), makeRun(2, 1, "2026-11-30"), makeRun(3, 1, "2026-12-01")});
    EXPECT_EQ(monthEnd.dailyStreak("2026-12-01"), 3);
    EXPECT_EQ(monthEnd.dailyStreak("2026-12-02"), 3);

    // Deaths and victories alike count; practice runs never do.
    RunHistoryStore mixed(std::nullopt);
    addAll(mixed, {makeRun(1, 1, "2026-12-19", RunOutcome::victory), makeRun(2, 1)});
    EXPECT_EQ(mixed.dailyStreak(today), 1);
    EXPECT_EQ(mixed.dailyStreak("not a day"), 0);
}

TEST(RunHistoryStore, WithoutAFileItKeepsRunsInMemoryOnly) {
    TempFolder dir;
    RunHistoryStore store(std::nullopt);
    store.add(makeRun(1, 10));
    EXPECT_EQ(store.runs().size(), 1u);
    EXPECT_EQ(store.filePath(), std::nullopt);
}

// A damaged history is never lost: the store starts empty, and the first addition moves the
// old file aside, says so once, and writes a file holding only the new run.
TEST(RunHistoryStore, ADamagedFileIsKeptAsideNotOverwritten) {
    auto good = historyText({makeRun(2, 20), makeRun(1, 10)});
    auto oneBadRecord = json::parse(good);
    oneBadRecord[1]["score"]["kills"] = "ten";
    const std::string damaged[] = {
        oneBadRecord.dump(),
        good.substr(0, good.size() / 2),
        "{}",
        "",
        "\x89PNG\r\n",
        // The reader would stop at the NUL: the four runs after it would go without a word.
        historyText({makeRun(3, 3), makeRun(2, 2), makeRun(1, 1)}) + std::string(1, '\0') +
            historyText({makeRun(7, 7), makeRun(6, 6), makeRun(5, 5), makeRun(4, 4)}),
    };
    Saving saving;
    for (const auto& text : damaged) {
        TempFolder dir;
        auto path = dir / "history.json";
        writeText(path, text);
        RunHistoryStore store(path, saving.writer, saving.queue);
        EXPECT_TRUE(store.runs().empty());
        EXPECT_EQ(readText(path), text) << "loading changes nothing";

        ::testing::internal::CaptureStderr();
        addAll(store, {makeRun(3, 30)});
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("history.json.damaged-"), std::string::npos) << said;

        EXPECT_EQ(readText(path), historyText({makeRun(3, 30)}));
        std::vector<std::string> aside;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            auto name = e.path().filename().string();
            if (name != "history.json" && name != ".history.json.lock") aside.push_back(name);
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(aside[0].starts_with("history.json.damaged-")) << aside[0];
        EXPECT_EQ(readText(dir / aside[0]), text);

        // Later additions write normally.
        ::testing::internal::CaptureStderr();
        addAll(store, {makeRun(4, 40)});
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(saving.runsIn(path).size(), 2u);
    }
}

TEST(RunHistoryStore, AnUnreadableFileIsKeptAsideToo) {
    TempFolder dir;
    auto path = dir / "history.json";
    std::filesystem::create_directories(path / "not a file");
    Saving saving;
    RunHistoryStore store(path, saving.writer, saving.queue);
    EXPECT_TRUE(store.runs().empty());
    ::testing::internal::CaptureStderr();
    addAll(store, {makeRun(1, 10)});
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(saving.runsIn(path).size(), 1u);
}

// The process dies while the history is being written: the file on disk is the old one,
// whole, and loads with every run.
TEST(RunHistoryStore, AProcessKilledInMidWriteLeavesTheOldHistoryWhole) {
    TempFolder dir;
    auto path = dir / "history.json";
    writeHistory(path, 150);
    std::string before = readText(path);
    ASSERT_GT(before.size(), 64'000u);

    int status = testing::runInChild([&] {
        Saving saving;
        RunHistoryStore store(path, saving.writer, saving.queue);
        testing::limitFileSize(before.size() / 2, /*killed=*/true);
        addAll(store, {makeRun(151, 151)});
        return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child was meant to die in mid-write";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(readText(path), before);
    Saving saving;
    const auto after = saving.runsIn(path);
    EXPECT_EQ(after.size(), 150u);
    EXPECT_EQ(tagOf(after.front()), 150);
}

// A full disk: the write fails, the old file stays whole, and the run stays in memory so
// the next addition saves it.
TEST(RunHistoryStore, AFailedWriteKeepsTheOldFileAndTheRunInMemory) {
    TempFolder dir;
    auto path = dir / "history.json";
    writeHistory(path, 100);
    std::string before = readText(path);
    int status = testing::runInChild([&] {
        Saving saving;
        RunHistoryStore store(path, saving.writer, saving.queue);
        testing::limitFileSize(before.size() / 2, /*killed=*/false);
        store.add(makeRun(101, 101));
        bool kept = !store.flush() && store.runs().size() == 101 && readText(path) == before;
        testing::limitFileSize(RLIM_INFINITY, false);
        store.add(makeRun(102, 102));
        bool savedLater = store.flush() && saving.runsIn(path).size() == 102;
        return kept && savedLater ? 0 : 1;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Two windows open on one computer: each saves over the file as it is now, so the archer run
// the second window saved is still there after the first saves a knight run.
TEST(RunHistoryStore, TwoCopiesOfTheGameKeepEachOthersRuns) {
    TempFolder dir;
    auto path = dir / "history.json";
    writeHistory(path, 2);
    Saving saving;
    RunHistoryStore first(path, saving.writer, saving.queue);
    RunHistoryStore second(path, saving.writer, saving.queue);
    addAll(second, {makeRun(10, 100)});
    addAll(first, {makeRun(20, 200)});
    EXPECT_EQ(tagsOf(saving.runsIn(path)), (std::vector<int>{20, 10, 2, 1}));
    EXPECT_EQ(tagsOf(first.runs()), (std::vector<int>{20, 10, 2, 1})) << "the list shown is the one saved";
    addAll(second, {makeRun(30, 300)});
    EXPECT_EQ(tagsOf(second.runs()), (std::vector<int>{30, 20, 10, 2, 1}));

    // Still at most 200 whoever adds.
    RunHistoryStore third(path, saving.writer, saving.queue);
    for (int i = 0; i < 200; ++i) addAll(i % 2 ? first : third, {makeRun(100 + i, 1)});
    const auto runs = saving.runsIn(path);
    ASSERT_EQ(runs.size(), RunHistoryStore::kMaxRuns);
    EXPECT_EQ(tagOf(runs.front()), 299);
    EXPECT_EQ(tagOf(runs.back()), 100);
}

// A save that fails says so on stderr once, naming the file and the reason; the runs stay in
// memory and the first save that works writes them all.
TEST(RunHistoryStore, AFailedSaveIsSaidOnceAndTheRunsAreSavedLater) {
    TempFolder dir;
    writeText(dir / "blocked", "a file where the folder should be");
    auto path = dir / "blocked" / "history.json";
    Saving saving;
    RunHistoryStore store(path, saving.writer, saving.queue);
    ::testing::internal::CaptureStderr();
    store.add(makeRun(1, 10));
    EXPECT_FALSE(store.flush());
    store.add(makeRun(2, 20));
    EXPECT_FALSE(store.flush());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(path.string()), std::string::npos) << said;
    EXPECT_EQ(tagsOf(store.runs()), (std::vector<int>{2, 1}));

    std::filesystem::remove(dir / "blocked");
    store.add(makeRun(3, 30));
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(tagsOf(saving.runsIn(path)), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(tagsOf(store.runs()), (std::vector<int>{3, 2, 1}));
}

// history.json kept in a dotfiles folder and linked: the link stays, the file it points to
// holds the runs.
TEST(RunHistoryStore, ALinkedHistoryStaysALink) {
    TempFolder dir;
    auto target = dir / "dotfiles" / "history.json";
    writeHistory(target, 1);
    std::filesystem::create_directories(dir / "data");
    std::filesystem::create_symlink(target, dir / "data" / "history.json");
    Saving saving;
    RunHistoryStore store(dir / "data" / "history.json", saving.writer, saving.queue);
    addAll(store, {makeRun(2, 20)});
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "data" / "history.json"));
    EXPECT_EQ(tagsOf(saving.runsIn(target)), (std::vector<int>{2, 1}));
}

// A save killed in the middle leaves its temporary file behind; the next start removes it.
TEST(RunHistoryStore, AKilledSavesTemporaryFileGoesAtTheNextStart) {
    TempFolder dir;
    auto path = dir / "history.json";
    writeHistory(path, 150);
    const int status = testing::runInChild([&] {
        Saving saving;
        RunHistoryStore store(path, saving.writer, saving.queue);
        testing::limitFileSize(readText(path).size() / 2, /*killed=*/true);
        addAll(store, {makeRun(151, 151)});
        return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(folderNames(dir.path()).size(), 3u) << "the lock, the history and a temporary file";
    Saving saving;
    RunHistoryStore store(path, saving.writer, saving.queue);
    saving.writer.flush();  // the clean-up runs on the writer's thread
    EXPECT_EQ(folderNames(dir.path()), (std::vector<std::string>{".history.json.lock", "history.json"}));
    EXPECT_EQ(store.runs().size(), 150u);
}

TEST(RunHistoryStore, AHistoryNestedTooDeeplyIsKeptAside) {
    TempFolder dir;
    auto path = dir / "history.json";
    const std::string text = "[" + std::string(200'000, '[') + std::string(200'000, ']') + "]";
    writeText(path, text);
    Saving saving;
    RunHistoryStore store(path, saving.writer, saving.queue);
    EXPECT_TRUE(store.runs().empty());
    ::testing::internal::CaptureStderr();
    addAll(store, {makeRun(1, 10)});
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(tagsOf(saving.runsIn(path)), (std::vector<int>{1}));
}

// A run's end never waits for the disk: the run is shown at once and the save runs on the
// writer's thread. The list the save left in the file (here with a run another copy of the game
// saved meanwhile) becomes the list shown only on the main thread, when its queue is drained.
TEST(RunHistoryStore, AddingReturnsBeforeTheSaveAndTheSavedListArrivesOnTheMainThread) {
    TempFolder dir;
    auto path = dir / "history.json";
    writeHistory(path, 1);
    const std::string before = readText(path);
    Saving saving;
    RunHistoryStore store(path, saving.writer, saving.queue);
    std::vector<std::thread::id> heardOn;
    auto sub = store.changes().observe([&] { heardOn.push_back(std::this_thread::get_id()); });
    {
        WriterGate gate(saving.writer);
        store.add(makeRun(2, 20));
        EXPECT_EQ(tagsOf(store.runs()), (std::vector<int>{2, 1})) << "shown at once";
        EXPECT_EQ(heardOn.size(), 1u);
        EXPECT_EQ(readText(path), before) << "add() returned before the save ran";
        writeText(path, historyText({makeRun(3, 30), makeRun(1, 1)}));  // another copy's run
    }
    saving.writer.flush();
    EXPECT_EQ(tagsOf(saving.runsIn(path)), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(tagsOf(store.runs()), (std::vector<int>{2, 1})) << "not taken in off the main thread";

    EXPECT_EQ(saving.queue.drain(), 1);
    EXPECT_EQ(tagsOf(store.runs()), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(heardOn, (std::vector<std::thread::id>(2, std::this_thread::get_id())));
    EXPECT_TRUE(store.flush());
}

// A save's list comes back after more runs were added here: they stay in front of it, and the
// next save writes them once.
TEST(RunHistoryStore, ARunAddedWhileASaveIsOnItsWayIsKept) {
    TempFolder dir;
    auto path = dir / "history.json";
    writeHistory(path, 1);
    Saving saving;
    RunHistoryStore store(path, saving.writer, saving.queue);
    store.add(makeRun(2, 20));
    saving.writer.flush();  // saved; its list not taken in yet
    {
        WriterGate gate(saving.writer);
        store.add(makeRun(3, 30));
        store.add(makeRun(4, 40));
        EXPECT_EQ(saving.queue.drain(), 1);
        EXPECT_EQ(tagsOf(store.runs()), (std::vector<int>{4, 3, 2, 1}));
    }
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(tagsOf(saving.runsIn(path)), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(tagsOf(store.runs()), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(saving.queue.drain(), 1) << "the hand-back finds its list taken in already";
    EXPECT_EQ(tagsOf(store.runs()), (std::vector<int>{4, 3, 2, 1}));
}

// A store that goes finishes its save first; the hand-back that arrives afterwards does nothing.
TEST(RunHistoryStore, AStoreThatGoesFinishesItsSaveAndItsHandBackDoesNothing) {
    TempFolder dir;
    auto path = dir / "history.json";
    Saving saving;
    {
        RunHistoryStore store(path, saving.writer, saving.queue);
        WriterGate gate(saving.writer);
        store.add(makeRun(1, 10));
        gate.release();
    }
    EXPECT_EQ(tagsOf(saving.runsIn(path)), (std::vector<int>{1}));
    EXPECT_EQ(saving.queue.drain(), 1);
}

// The folder can be written but not read, so a save cannot flush it once the new file is in
// place: each save still counts as done, and the history holds each run once.
TEST(RunHistoryStore, AHistorySavedThroughAFolderThatCannotBeFlushedHoldsEachRunOnce) {
    TempFolder dir;
    ::chmod(dir.path().c_str(), 0755);
    std::filesystem::create_directories(dir / "data");
    ASSERT_EQ(::chown((dir / "data").c_str(), testing::unprivilegedOwner(), static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::chmod((dir / "data").c_str(), 0300), 0);
    const auto path = dir / "data" / "history.json";
    const int status = testing::runInChild([&] {
        if (!testing::dropPrivileges()) return 2;
        ::testing::internal::CaptureStderr();
        Saving saving;
        RunHistoryStore store(path, saving.writer, saving.queue);
        for (int tag : {1, 2, 3}) {
            store.add(makeRun(tag, tag));
            if (!store.flush()) return 3;
        }
        const std::string said = ::testing::internal::GetCapturedStderr();
        return std::count(said.begin(), said.end(), '\n') == 1 && said.find("flush") != std::string::npos ? 0 : 4;
    });
    ::chmod((dir / "data").c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    Saving saving;
    EXPECT_EQ(tagsOf(saving.runsIn(path)), (std::vector<int>{3, 2, 1}));
}

// A run the file holds already (by id), whoever saved it, is not saved again.
TEST(RunHistoryStore, ARunTheFileHoldsAlreadyIsKeptOnce) {
    TempFolder dir;
    auto path = dir / "history.json";
    writeHistory(path, 2);
    Saving saving;
    RunHistoryStore store(path, saving.writer, saving.queue);
    addAll(store, {makeRun(2, 2), makeRun(3, 3)});
    EXPECT_EQ(tagsOf(saving.runsIn(path)), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(tagsOf(store.runs()), (std::vector<int>{3, 2, 1}));
}

// Copy A is in the middle of a save (its lock held, its temporary file being written) when
// copy B starts: B starts at once, leaves A's temporary file alone, and once A has saved, B's
// run joins A's.
TEST(RunHistoryStore, ACopyStartingDuringAnotherCopysSaveLosesNothing) {
    TempFolder dir;
    auto path = dir / "history.json";
    writeHistory(path, 1);
    testing::HeldLock saving(dir / ".history.json.lock");
    const auto temporary = dir / ".history.json.tmp-Ab12Cd";
    writeText(temporary, historyText({makeRun(2, 2), makeRun(1, 1)}));
    testing::HeldLock writing(temporary);

    Saving copyB;
    RunHistoryStore store(path, copyB.writer, copyB.queue);
    EXPECT_EQ(tagsOf(store.runs()), (std::vector<int>{1}));
    {
        testing::WriterGate gate(copyB.writer);  // entered once the start's clean-up is done
        EXPECT_TRUE(std::filesystem::exists(temporary)) << "A's save in progress is not taken for a dead one";
        store.add(makeRun(3, 3));
    }

    std::filesystem::rename(temporary, path);  // A's save ends
    writing.release();
    saving.release();
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(tagsOf(copyB.runsIn(path)), (std::vector<int>{3, 2, 1}));
}

// Another copy holds the lock for good as the game quits: the save waits only so long, then
// the game says which runs it could not save, and leaves the file alone.
TEST(RunHistoryStore, AtQuitASaveWaitsForTheLockBoundedlyAndSaysWhichRunsWereNotSaved) {
    TempFolder dir;
    auto path = dir / "history.json";
    writeHistory(path, 1);
    const std::string before = readText(path);
    testing::HeldLock stuck(dir / ".history.json.lock");
    MainQueue queue;
    StoreWriter writer(std::chrono::milliseconds(300));
    ::testing::internal::CaptureStderr();
    {
        RunHistoryStore store(path, writer, queue);
        store.add(makeRun(7, 7));
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(makeRun(7, 7).id.uuidString()), std::string::npos) << said;
    EXPECT_NE(said.find("could not be saved"), std::string::npos) << said;
    EXPECT_EQ(readText(path), before);
}

}  // namespace
}  // namespace qv
