#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// One file a store keeps its data in (the settings, the run history). It is read once and
// replaced as a whole on every save. A file that exists but could not be read or understood
// is never overwritten: before the first save it is moved aside to
// "<name>.damaged-<UTC time>" (never over an earlier one) and one line on stderr says where
// it went. If it cannot be moved, nothing is saved.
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

    explicit StoreFile(std::filesystem::path path, WallClock now = std::chrono::system_clock::now);

    const std::filesystem::path& path() const { return path_; }

    // Reads the whole file. A file that exists but cannot be read counts as damaged.
    ReadResult read();
    // The caller could not make sense of what read() gave: the file must not be overwritten.
    void markDamaged() { damaged_ = true; }
    bool isDamaged() const { return damaged_; }

    // Creates the folder if needed, moves a damaged file aside, then replaces the file
    // atomically. False (with `error`) when nothing was written.
    bool write(std::string_view bytes, std::string* error = nullptr);

    // Deletes the file at `path` (a start-up reset). True when nothing is there afterwards.
    static bool remove(const std::filesystem::path& path);

    // Where the damaged file was moved, once it has been.
    const std::optional<std::filesystem::path>& movedAsideTo() const { return movedAsideTo_; }

private:
    bool moveAside(std::string* error);

    std::filesystem::path path_;
    WallClock now_;
    bool damaged_ = false;
    std::optional<std::filesystem::path> movedAsideTo_;
};

// "20261216T152844Z": a UTC time in a form that sorts and is safe in a file name.
std::string fileNameTimestamp(std::chrono::system_clock::time_point time);

}  // namespace qv
