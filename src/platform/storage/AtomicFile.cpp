#include "platform/storage/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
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

// Writes `bytes` to a new hidden file in `folder`, flushed to disk, readable by all. Answers
// its path; on failure nothing is left and `error` says what went wrong with `target`.
std::optional<std::string> writeTemporary(const std::filesystem::path& folder, const std::filesystem::path& target,
                                          std::string_view bytes, std::string* error) {
    std::string temp = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        failWith(error, "cannot create a temporary file for " + target.string(), errno);
        return std::nullopt;
    }
    const char* step = nullptr;
    if (!writeAll(fd, bytes)) {
        step = "cannot write";
    } else if (::fchmod(fd, 0644) != 0) {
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
        failWith(error, std::string(step) + " " + target.string(), err);
        return std::nullopt;
    }
    return temp;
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

bool writeFileAtomically(const std::filesystem::path& given, std::string_view bytes, std::string* error,
                         Links links) {
    std::filesystem::path path = given;
    if (links == Links::writeThrough) {
        const std::optional<std::filesystem::path> target = linkTarget(given);
        if (!target) return failWith(error, "cannot replace " + given.string(), ELOOP);
        path = *target;
    }
    // Only a regular file is ever replaced: renaming over a device (say /dev/null, for a
    // process with the rights) would remove the device itself.
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        if (error) *error = "cannot replace " + path.string() + ": it is not a regular file";
        return false;
    }
    const std::filesystem::path folder = folderOf(path);
    const std::optional<std::string> temp = writeTemporary(folder, path, bytes, error);
    if (!temp) return false;
    if (::rename(temp->c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp->c_str());
        return failWith(error, "cannot rename over " + path.string(), err);
    }
    if (!syncFolder(folder)) return failWith(error, "cannot flush the folder " + folder.string(), errno);
    return true;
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
    const std::optional<std::string> temp = writeTemporary(folder, first, bytes, error);
    if (!temp) return std::nullopt;
    for (int n = 1; n <= kMostNumberedNames; ++n) {
        const std::filesystem::path target = folder / numberedFileName(stem, extension, n);
        const int err = moveWithoutReplacing(*temp, target);
        if (err == EEXIST) continue;
        if (err != 0) {
            ::unlink(temp->c_str());
            failWith(error, "cannot save " + target.string(), err);
            return std::nullopt;
        }
        if (!syncFolder(folder)) {
            // The file is there and whole; only its name may not survive a crash.
            failWith(error, "cannot flush the folder " + folder.string(), errno);
        }
        return target;
    }
    ::unlink(temp->c_str());
    if (error) *error = "cannot save in " + folder.string() + ": every name is taken";
    return std::nullopt;
}

}  // namespace qv
