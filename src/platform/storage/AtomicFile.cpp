#include "platform/storage/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {
namespace {

bool failWith(std::string* error, std::string_view what, int err) {
    if (error) {
        error->assign(what);
        error->append(": ");
        error->append(std::strerror(err));
    }
    return false;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Makes a rename inside `folder` durable. Some file systems cannot flush a folder (EINVAL);
// the rename has still happened, so that is not a failure.
bool syncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

std::filesystem::path folderOf(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// A temporary file, written and flushed, that this process holds locked until it is closed:
// a clean-up in another copy of the game leaves it alone meanwhile.
class Temporary {
public:
    Temporary(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
    Temporary(Temporary&& other) noexcept : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}
    Temporary& operator=(Temporary&&) = delete;
    ~Temporary() {
        if (fd_ >= 0) ::close(fd_);
    }
    const std::string& path() const { return path_; }
    // Removes it (a write that failed).
    void discard() const { ::unlink(path_.c_str()); }

private:
    std::string path_;
    int fd_;
};

// A new temporary file beside `target`, open and locked (where the file system has locks). A
// clean-up that found it before the lock was taken may have removed it: then another is made.
int createLockedTemporary(const std::filesystem::path& folder, const std::filesystem::path& target, std::string& path) {
    for (int tries = 0; tries < 8; ++tries) {
        path = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
        const int fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        // On a file system without locks the flock fails here and in every clean-up alike,
        // which then removes nothing.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat made {};
        if (::fstat(fd, &made) == 0 && made.st_nlink > 0) return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

// Writes `bytes` to a new hidden file in `folder`, flushed to disk, with the permissions (and,
// where allowed, the owner) of `keep`, or readable by all without one. Answers the file, still
// locked; on failure nothing is left and `error` says what went wrong with `target`.
std::optional<Temporary> writeTemporary(const std::filesystem::path& folder, const std::filesystem::path& target,
                                        std::string_view bytes, const struct stat* keep, std::string* error) {
    std::string temp;
    const int fd = createLockedTemporary(folder, target, temp);
    if (fd < 0) {
        failWith(error, "cannot create a temporary file for " + target.string(), errno);
        return std::nullopt;
    }
    // Another descriptor of the same open file keeps the lock once this one is closed.
    const int holder = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    // Giving the file to its old owner (or group) works only where the process may: otherwise
    // the new file stays this user's, with the old file's permission bits.
    if (keep && holder >= 0 && ::fchown(fd, keep->st_uid, keep->st_gid) != 0) {
        [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), keep->st_gid);
    }
    const char* step = nullptr;
    if (holder < 0) {
        step = "cannot lock the temporary file of";
    } else if (!writeAll(fd, bytes)) {
        step = "cannot write";
    } else if (::fchmod(fd, keep ? (keep->st_mode & 07777) : 0644) != 0) {
        step = "cannot set the permissions of";
    } else if (::fsync(fd) != 0) {
        step = "cannot flush";
    }
    int err = errno;
    if (::close(fd) != 0 && !step) {
        step = "cannot close";
        err = errno;
    }
    if (step) {
        ::unlink(temp.c_str());
        if (holder >= 0) ::close(holder);
        failWith(error, std::string(step) + " " + target.string(), err);
        return std::nullopt;
    }
    return Temporary(std::move(temp), holder);
}

// Gives the file `from` the name `to` only if no file has it. 0 on success, else the error
// (EEXIST when the name is taken).
int moveWithoutReplacing(const std::string& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    // No such rename on this file system: a hard link is refused just as well when the name
    // is taken.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

constexpr int kMostNumberedNames = 9999;
// As many links as the system itself follows in one path.
constexpr int kMostLinkHops = 40;

// ".history.json.tmp-XXXXXX", as writeTemporary names the temporary files of "history.json".
bool isTemporaryOf(const std::string& name, const std::string& file) {
    const std::string prefix = "." + file + ".tmp-";
    return name.size() == prefix.size() + 6 && name.starts_with(prefix);
}

// Removes the temporary file at `path` if no process holds it: one that is being written is
// locked by its writer, one a killed save left is not.
bool removeIfAbandoned(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    bool removed = false;
    struct stat opened {}, named {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(path.c_str(), &named) == 0 && named.st_ino == opened.st_ino && named.st_dev == opened.st_dev) {
        removed = ::unlink(path.c_str()) == 0;
    }
    ::close(fd);
    return removed;
}

}  // namespace

std::optional<std::filesystem::path> linkTarget(const std::filesystem::path& path) {
    std::filesystem::path at = path;
    for (int hops = 0; hops < kMostLinkHops; ++hops) {
        struct stat link {};
        if (::lstat(at.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return at;
        std::string to(static_cast<std::size_t>(std::max<off_t>(link.st_size, 0)) + 256, '\0');
        const ssize_t n = ::readlink(at.c_str(), to.data(), to.size());
        if (n < 0) return at;  // gone meanwhile: whatever is there now is written over
        to.resize(static_cast<std::size_t>(n));
        const std::filesystem::path next(to);
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return std::nullopt;
}

Replaced replaceFileAtomically(const std::filesystem::path& given, std::string_view bytes, std::string* error,
                               Links links) {
    std::filesystem::path path = given;
    if (links == Links::writeThrough) {
        const std::optional<std::filesystem::path> target = linkTarget(given);
        if (!target) {
            failWith(error, "cannot replace " + given.string(), ELOOP);
            return Replaced::no;
        }
        path = *target;
    }
    // Only a regular file is ever replaced: renaming over a device (say /dev/null, for a
    // process with the rights) would remove the device itself.
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        if (error) *error = "cannot replace " + path.string() + ": it is not a regular file";
        return Replaced::no;
    }
    const std::filesystem::path folder = folderOf(path);
    const std::optional<Temporary> temp = writeTemporary(folder, path, bytes, exists ? &existing : nullptr, error);
    if (!temp) return Replaced::no;
    if (::rename(temp->path().c_str(), path.c_str()) != 0) {
        const int err = errno;
        temp->discard();
        failWith(error, "cannot rename over " + path.string(), err);
        return Replaced::no;
    }
    if (!syncFolder(folder)) {
        failWith(error, "saved " + path.string() + " but cannot flush the folder " + folder.string(), errno);
        return Replaced::notDurable;
    }
    return Replaced::durable;
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error, Links links) {
    return replaceFileAtomically(path, bytes, error, links) != Replaced::no;
}

int removeStaleTemporaries(const std::filesystem::path& target) {
    const std::string file = target.filename().string();
    std::error_code ec;
    int removed = 0;
    for (auto it = std::filesystem::directory_iterator(folderOf(target), ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::filesystem::path& found = it->path();
        if (isTemporaryOf(found.filename().string(), file) && removeIfAbandoned(found)) ++removed;
    }
    return removed;
}

bool removeFile(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    return false;
}

std::string numberedFileName(std::string_view stem, std::string_view extension, int n) {
    std::string name(stem);
    if (n > 1) name += " " + std::to_string(n);
    if (!extension.empty()) {
        name += ".";
        name += extension;
    }
    return name;
}

std::optional<std::filesystem::path> writeNewFile(const std::filesystem::path& folder, std::string_view stem,
                                                  std::string_view extension, std::string_view bytes,
                                                  std::string* error) {
    const std::filesystem::path first = folder / numberedFileName(stem, extension, 1);
    const std::optional<Temporary> temp = writeTemporary(folder, first, bytes, nullptr, error);
    if (!temp) return std::nullopt;
    for (int n = 1; n <= kMostNumberedNames; ++n) {
        const std::filesystem::path target = folder / numberedFileName(stem, extension, n);
        const int err = moveWithoutReplacing(temp->path(), target);
        if (err == EEXIST) continue;
        if (err != 0) {
            temp->discard();
            failWith(error, "cannot save " + target.string(), err);
            return std::nullopt;
        }
        if (!syncFolder(folder)) {
            // The file is there and whole; only its name may not survive a crash.
            failWith(error, "cannot flush the folder " + folder.string(), errno);
        }
        return target;
    }
    temp->discard();
    if (error) *error = "cannot save in " + folder.string() + ": every name is taken";
    return std::nullopt;
}

}  // namespace qv
