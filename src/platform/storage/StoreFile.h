#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace qv {

// One file a store keeps its data in (the settings, the run history), shared with any other
// copy of the game running at the same time. A save reads the file as it is now and writes
// the store's changes over it, under a lock that other copies take too, so that none of them
// loses what another saved (see update).
//
// A file that exists but could not be read or understood is never overwritten: before the
// next save it is moved aside to "<name>.damaged-<UTC time>" (never over an earlier one) and
// one line on stderr says where it went. If it cannot be moved, nothing is saved. A file that
// is a symbolic link is written through: the file it points to is replaced, the link kept.
class StoreFile {
public:
    using WallClock = std::function<std::chrono::system_clock::time_point()>;
    // How many damaged copies one second may hold ("…Z", "…Z-2" … "…Z-100").
    static constexpr int kMaxAsideCopies = 100;

    enum class ReadStatus { ok, missing, damaged };
    struct ReadResult {
        ReadStatus status = ReadStatus::missing;
        std::string bytes;  // the file's contents when ok
    };
    // Turns the file as it is now into the bytes to save; none saves nothing. It may call
    // markDamaged() when it cannot make sense of what it was given.
    using Change = std::function<std::optional<std::string>(const ReadResult& now)>;

    explicit StoreFile(std::filesystem::path path, WallClock now = std::chrono::system_clock::now);
    StoreFile(StoreFile&&) = default;
    StoreFile& operator=(StoreFile&&) = default;

    const std::filesystem::path& path() const { return path_; }
    // "<folder>/.<name>.lock": the file copies of the game lock while they save.
    std::filesystem::path lockPath() const;

    // Reads the whole file, never waiting on it: anything but a regular file of a sane size
    // (a folder, a FIFO, a device, a file of gigabytes) counts as damaged.
    ReadResult read();
    // The caller could not make sense of what read() gave: the file must not be overwritten.
    void markDamaged() { damaged_ = true; }
    bool isDamaged() const { return damaged_; }

    // Creates the folder if needed, moves a damaged file aside, then replaces the file
    // atomically. False (with `error`) when nothing was written; the first failure of each
    // kind is also said on stderr, naming the file and the reason.
    bool write(std::string_view bytes, std::string* error = nullptr);

    // The save of a store: under the lock, reads the file as it is now, asks `change` for the
    // bytes to save and writes them (as write() does). False when nothing was written.
    bool update(const Change& change, std::string* error = nullptr);

    // Removes the temporary files an earlier save left behind when it was killed in the
    // middle (".<name>.tmp-XXXXXX" beside the file), under the lock so that no save in
    // progress loses its own. Answers how many went.
    int removeStaleTemporaries();

    // Deletes the file at `path` (a start-up reset). True when nothing is there afterwards.
    static bool remove(const std::filesystem::path& path);

    // Where the damaged file was moved, once it has been.
    const std::optional<std::filesystem::path>& movedAsideTo() const { return movedAsideTo_; }

private:
    bool moveAside(std::string* error);
    bool fail(const std::string& why, std::string* error);

    std::filesystem::path path_;
    WallClock now_;
    bool damaged_ = false;
    std::optional<std::filesystem::path> movedAsideTo_;
    std::set<std::string> reported_;
};

// "20261216T152844Z": a UTC time in a form that sorts and is safe in a file name.
std::string fileNameTimestamp(std::chrono::system_clock::time_point time);

}  // namespace qv
