#include "platform/storage/StoreFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/storage/AtomicFile.h"
#include "platform/storage/InputFile.h"
#include "platform/storage/XdgPaths.h"

namespace qv {
namespace {

// Renames `from` to `to` only when `to` does not exist yet, atomically where the file
// system allows it.
bool renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to, int& err) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    err = errno;
    if (err != EINVAL && err != ENOSYS) return false;
    // No RENAME_NOREPLACE here: a hard link fails on an existing name just the same.
    if (::link(from.c_str(), to.c_str()) != 0) {
        err = errno;
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

// The lock copies of the game take while they read and replace a store's file, waited for as
// long as it takes: a save that went ahead without it could lose another copy's runs. Only a
// writer finishing up against a deadline (`giveUp`) stops waiting. A lock file that cannot be
// made (a read-only folder, where the save fails anyway) is no lock.
class SaveLock {
public:
    SaveLock(const std::filesystem::path& path, const StoreFile::GiveUp& giveUp, std::chrono::milliseconds sayAfter) {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd_ < 0) return;
        struct stat file {};
        if (::fstat(fd_, &file) != 0 || !S_ISREG(file.st_mode)) {
            release();
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        bool said = false;
        for (;;) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
            if (errno != EWOULDBLOCK && errno != EINTR) break;  // a file system without locks
            if (giveUp && giveUp()) {
                gaveUp_ = true;
                break;
            }
            if (!said && std::chrono::steady_clock::now() - start >= sayAfter) {
                said = true;
                std::fprintf(stderr, "Quorvale: waiting for another copy of the game to finish saving (%s is locked)\n",
                             path.c_str());
            }
            std::this_thread::sleep_for(kPoll);
        }
        release();
    }
    ~SaveLock() { release(); }
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    bool gaveUp() const { return gaveUp_; }

private:
    void release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    static constexpr std::chrono::milliseconds kPoll{10};
    int fd_ = -1;
    bool gaveUp_ = false;
};

bool isRegularFile(const std::filesystem::path& path) {
    struct stat file {};
    return ::stat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode);
}

}  // namespace

std::string fileNameTimestamp(std::chrono::system_clock::time_point time) {
    std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    ::gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

StoreFile::StoreFile(std::filesystem::path path, WallClock now, std::size_t maxBytes)
    : path_(std::move(path)), now_(std::move(now)), maxBytes_(maxBytes) {}

std::filesystem::path StoreFile::lockPath() const {
    return path_.parent_path() / ("." + path_.filename().string() + ".lock");
}

void StoreFile::setLockWait(GiveUp giveUp, std::chrono::milliseconds sayAfter) {
    giveUp_ = std::move(giveUp);
    sayAfter_ = sayAfter;
}

std::optional<std::string> StoreFile::whyUnavailable(const InputFile* read) const {
    constexpr const char* kLeft = ": it is left as it is and nothing is saved to it (what would be is kept for this session)";
    if (read) {
        if (read->failure != InputFile::Failure::unreadable) return std::nullopt;
        return read->error + kLeft;
    }
    struct stat at {};
    if (::lstat(path_.c_str(), &at) != 0 || !S_ISLNK(at.st_mode)) return std::nullopt;
    const std::optional<std::filesystem::path> target = linkTarget(path_);
    if (!target) return path_.string() + " is a loop of symbolic links" + kLeft;
    struct stat file {};
    if (::stat(target->c_str(), &file) == 0) {
        if (S_ISREG(file.st_mode)) return std::nullopt;
        return path_.string() + " is a link to " + target->string() + ", which is not a regular file" + kLeft;
    }
    if (errno == ENOENT) {
        std::error_code ec;
        if (std::filesystem::is_directory(target->parent_path().empty() ? "." : target->parent_path(), ec)) return std::nullopt;
        return path_.string() + " is a link into a folder that does not exist (" + target->parent_path().string() + ")" +
               kLeft;
    }
    return "cannot read " + target->string() + ": " + std::strerror(errno) + kLeft;
}

StoreFile::ReadResult StoreFile::read() {
    damaged_ = false;
    unavailable_ = whyUnavailable(nullptr);
    if (!unavailable_) {
        InputFile file = InputFile::read(path_, maxBytes_);
        if (file) return {ReadStatus::ok, std::move(*file.bytes)};
        // Not there (and no folder on the way that we may not look into): nothing to keep safe.
        if (file.failure == InputFile::Failure::missing) return {ReadStatus::missing, {}};
        unavailable_ = whyUnavailable(&file);
        if (!unavailable_) {
            damaged_ = true;
            return {ReadStatus::damaged, {}};
        }
    }
    sayOnce(*unavailable_);
    return {ReadStatus::unavailable, {}};
}

bool StoreFile::moveAside(std::string* error) {
    // A link is left as it is; the damaged file it points to goes aside in its own folder, and
    // only a regular file: a device or a folder somewhere else is not the game's to move.
    const std::filesystem::path damaged = linkTarget(path_).value_or(path_);
    if (damaged != path_ && !isRegularFile(damaged)) {
        return fail("cannot move " + damaged.string() + " aside: it is not a regular file the game keeps", error);
    }
    std::string base = damaged.string() + ".damaged-" + fileNameTimestamp(now_());
    std::filesystem::path target = base;
    for (int n = 2;; ++n) {
        int err = 0;
        if (renameWithoutReplacing(damaged, target, err)) break;
        if (err == ENOENT) {
            // Gone meanwhile: nothing left to protect.
            damaged_ = false;
            return true;
        }
        if (err != EEXIST || n > kMaxAsideCopies) {
            return fail("cannot move the damaged " + damaged.string() + " aside: " + std::strerror(err), error);
        }
        target = base + "-" + std::to_string(n);
    }
    damaged_ = false;
    movedAsideTo_ = target;
    std::fprintf(stderr, "Quorvale: %s could not be read; it was kept as %s\n", damaged.c_str(), target.c_str());
    return true;
}

void StoreFile::sayOnce(const std::string& why) {
    // Once per kind: a game that saves every minute onto a full disk says so once.
    if (reported_.insert(why).second) std::fprintf(stderr, "Quorvale: %s\n", why.c_str());
}

bool StoreFile::fail(const std::string& why, std::string* error) {
    sayOnce(why);
    if (error) *error = why;
    return false;
}

bool StoreFile::remove(const std::filesystem::path& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool StoreFile::write(std::string_view bytes, std::string* error) {
    if (unavailable_) return fail(*unavailable_, error);
    if (!ensureFolder(path_.parent_path())) {
        return fail("cannot save " + path_.string() + ": cannot create the folder " + path_.parent_path().string(),
                    error);
    }
    if (damaged_ && !moveAside(error)) return false;
    std::string why;
    switch (replaceFileAtomically(path_, bytes, &why, Links::writeThrough)) {
        case Replaced::no: return fail(why, error);
        case Replaced::notDurable: sayOnce(why); return true;  // saved: writing it again would not help
        case Replaced::durable: return true;
    }
    return false;
}

bool StoreFile::update(const Change& change, std::string* error) {
    if (!ensureFolder(path_.parent_path())) {
        return fail("cannot save " + path_.string() + ": cannot create the folder " + path_.parent_path().string(),
                    error);
    }
    SaveLock lock(lockPath(), giveUp_, sayAfter_);
    if (lock.gaveUp()) {
        return fail("cannot save " + path_.string() + ": another copy of the game held its lock until the game ended",
                    error);
    }
    const ReadResult now = read();
    if (now.status == ReadStatus::unavailable) return fail(*unavailable_, error);
    const std::optional<std::string> bytes = change(now);
    if (!bytes) return false;
    return write(*bytes, error);
}

int StoreFile::removeStaleTemporaries() {
    if (whyUnavailable(nullptr)) return 0;
    return qv::removeStaleTemporaries(linkTarget(path_).value_or(path_));
}

}  // namespace qv
