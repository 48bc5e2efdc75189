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

// The lock copies of the game take while they read and replace a store's file. Another copy
// saves in milliseconds; one that holds the lock for seconds is stuck, and a save goes ahead
// without it rather than hang the game. A lock file that cannot be made (a read-only folder,
// where the save fails anyway) is no lock either.
class SaveLock {
public:
    explicit SaveLock(const std::filesystem::path& path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd_ < 0) return;
        struct stat file {};
        if (::fstat(fd_, &file) == 0 && S_ISREG(file.st_mode)) {
            for (int tries = 0; tries < kTries; ++tries) {
                if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
                if (errno != EWOULDBLOCK && errno != EINTR) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        ::close(fd_);
        fd_ = -1;
    }
    ~SaveLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

private:
    static constexpr int kTries = 300;
    int fd_ = -1;
};

// ".history.json.tmp-XXXXXX", as the atomic writer names its temporary files.
bool isTemporaryOf(const std::string& name, const std::string& file) {
    const std::string prefix = "." + file + ".tmp-";
    return name.size() == prefix.size() + 6 && name.starts_with(prefix);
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

StoreFile::StoreFile(std::filesystem::path path, WallClock now) : path_(std::move(path)), now_(std::move(now)) {}

std::filesystem::path StoreFile::lockPath() const {
    return path_.parent_path() / ("." + path_.filename().string() + ".lock");
}

StoreFile::ReadResult StoreFile::read() {
    damaged_ = false;
    InputFile file = InputFile::read(path_);
    if (file) return {ReadStatus::ok, std::move(*file.bytes)};
    // Not there (and no folder on the way that we may not look into): nothing to keep safe.
    if (file.failure == InputFile::Failure::missing) return {ReadStatus::missing, {}};
    damaged_ = true;
    return {ReadStatus::damaged, {}};
}

bool StoreFile::moveAside(std::string* error) {
    // A link is left as it is; the damaged file it points to goes aside in its own folder.
    const std::filesystem::path damaged = linkTarget(path_).value_or(path_);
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

bool StoreFile::fail(const std::string& why, std::string* error) {
    // Once per kind: a game that saves every minute onto a full disk says so once.
    if (reported_.insert(why).second) std::fprintf(stderr, "Quorvale: %s\n", why.c_str());
    if (error) *error = why;
    return false;
}

bool StoreFile::remove(const std::filesystem::path& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool StoreFile::write(std::string_view bytes, std::string* error) {
    if (!ensureFolder(path_.parent_path())) {
        return fail("cannot save " + path_.string() + ": cannot create the folder " + path_.parent_path().string(),
                    error);
    }
    if (damaged_ && !moveAside(error)) return false;
    std::string why;
    if (!writeFileAtomically(path_, bytes, &why, Links::writeThrough)) return fail(why, error);
    return true;
}

bool StoreFile::update(const Change& change, std::string* error) {
    if (!ensureFolder(path_.parent_path())) {
        return fail("cannot save " + path_.string() + ": cannot create the folder " + path_.parent_path().string(),
                    error);
    }
    SaveLock lock(lockPath());
    const std::optional<std::string> bytes = change(read());
    if (!bytes) return false;
    return write(*bytes, error);
}

int StoreFile::removeStaleTemporaries() {
    const std::filesystem::path target = linkTarget(path_).value_or(path_);
    const std::string file = target.filename().string();
    std::error_code ec;
    if (!std::filesystem::is_directory(path_.parent_path(), ec)) return 0;
    SaveLock lock(lockPath());
    int removed = 0;
    for (auto it = std::filesystem::directory_iterator(target.parent_path(), ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::filesystem::path& found = it->path();
        struct stat entry {};
        if (!isTemporaryOf(found.filename().string(), file)) continue;
        if (::lstat(found.c_str(), &entry) != 0 || !S_ISREG(entry.st_mode)) continue;
        if (::unlink(found.c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace qv
