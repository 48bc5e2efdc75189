#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/storage/InputFile.h"

namespace qv {

// One file a store keeps its data in (the settings, the run history), shared with any other
// copy of the game running at the same time. A save reads the file as it is now and writes
// the store's changes over it, under a lock that other copies take too, so that none of them
// loses what another saved (see update). The lock is waited for as long as it takes (a save
// runs on the store writer's thread, never in a frame), and said once on stderr when that is
// long; only a writer finishing up against a deadline gives up waiting.
//
// A file that exists but could not be understood is never overwritten: before the next save
// it is moved aside to "<name>.damaged-<UTC time>" (never over an earlier one) and one line on
// stderr says where it went. If it cannot be moved, nothing is saved. So is anything at the
// name that is not a regular file of sane size (a folder, a FIFO, a device).
//
// A file that is a symbolic link is written through: the file it points to is replaced, the
// link kept. A link to anything but a regular file (or to a missing one in an existing folder)
// is never written through nor moved: the file is unavailable, and so is one that cannot be
// opened for a reason other than its contents (permissions, an I/O error). An unavailable file
// is left exactly as it is, nothing is saved over it, and stderr says why, once.
class StoreFile {
public:
    using WallClock = std::function<std::chrono::system_clock::time_point()>;
    // Whether a save waiting for the lock should stop waiting.
    using GiveUp = std::function<bool()>;
    // How many damaged copies one second may hold ("…Z", "…Z-2" … "…Z-100").
    static constexpr int kMaxAsideCopies = 100;
    // A wait for the lock this long is said on stderr (the other copy is stuck, or its disk is).
    static constexpr std::chrono::milliseconds kLongLockWait{5000};

    enum class ReadStatus { ok, missing, damaged, unavailable };
    struct ReadResult {
        ReadStatus status = ReadStatus::missing;
        std::string bytes;  // the file's contents when ok
    };
    // Turns the file as it is now into the bytes to save; none saves nothing. It may call
    // markDamaged() when it cannot make sense of what it was given.
    using Change = std::function<std::optional<std::string>(const ReadResult& now)>;

    // `maxBytes`: a larger file is damaged (see InputFile).
    explicit StoreFile(std::filesystem::path path, WallClock now = std::chrono::system_clock::now,
                       std::size_t maxBytes = InputFile::kMaxBytes);
    StoreFile(StoreFile&&) = default;
    StoreFile& operator=(StoreFile&&) = default;

    const std::filesystem::path& path() const { return path_; }
    // "<folder>/.<name>.lock": the file copies of the game lock while they save.
    std::filesystem::path lockPath() const;
    // A save waiting for the lock asks `giveUp` now and then, and says on stderr once it has
    // waited `sayAfter`.
    void setLockWait(GiveUp giveUp, std::chrono::milliseconds sayAfter = kLongLockWait);

    // Reads the whole file, never waiting on it: anything but a regular file of a sane size
    // (a folder, a FIFO, a device, a file of gigabytes) counts as damaged; a file that cannot
    // be opened or read (or a link to anything but a regular file) is unavailable, said once.
    ReadResult read();
    // The caller could not make sense of what read() gave: the file must not be overwritten.
    void markDamaged() { damaged_ = true; }
    bool isDamaged() const { return damaged_; }

    // Creates the folder if needed, moves a damaged file aside, then replaces the file
    // atomically. False (with `error`) when nothing was written, or when the last read found
    // the file unavailable; the first failure of each kind is also said on stderr, naming the
    // file and the reason. A file written but not flushed to disk counts as written (said too).
    bool write(std::string_view bytes, std::string* error = nullptr);

    // The save of a store: under the lock, reads the file as it is now, asks `change` for the
    // bytes to save and writes them (as write() does). False when nothing was written: the
    // file is unavailable, `change` gave none, the write failed, or the wait for the lock
    // was given up.
    bool update(const Change& change, std::string* error = nullptr);

    // Removes the temporary files an earlier save left behind when it was killed in the
    // middle (".<name>.tmp-XXXXXX" beside the file): only those no live process holds, so a
    // save in progress in another copy keeps its own. Answers how many went. Takes no lock.
    int removeStaleTemporaries();

    // Deletes the file at `path` (a start-up reset). True when nothing is there afterwards.
    static bool remove(const std::filesystem::path& path);

    // Where the damaged file was moved, once it has been.
    const std::optional<std::filesystem::path>& movedAsideTo() const { return movedAsideTo_; }

private:
    bool moveAside(std::string* error);
    bool fail(const std::string& why, std::string* error);
    // Says `why` on stderr unless it has been said already.
    void sayOnce(const std::string& why);
    // Why the file may not be read nor written (a link to something else, a file that cannot
    // be opened); none when it may.
    std::optional<std::string> whyUnavailable(const InputFile* read) const;

    std::filesystem::path path_;
    WallClock now_;
    std::size_t maxBytes_;
    GiveUp giveUp_;
    std::chrono::milliseconds sayAfter_ = kLongLockWait;
    bool damaged_ = false;
    std::optional<std::string> unavailable_;
    std::optional<std::filesystem::path> movedAsideTo_;
    std::set<std::string> reported_;
};

// "20261216T152844Z": a UTC time in a form that sorts and is safe in a file name.
std::string fileNameTimestamp(std::chrono::system_clock::time_point time);

}  // namespace qv
