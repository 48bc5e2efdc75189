#include "platform/storage/AtomicFile.h"

#include <cerrno>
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

}  // namespace

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    std::string temp = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();

    int fd = ::mkstemp(temp.data());
    if (fd < 0) return failWith(error, "cannot create a temporary file in " + folder.string(), errno);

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
    if (!step && ::rename(temp.c_str(), path.c_str()) != 0) {
        step = "cannot rename over";
        err = errno;
    }
    if (step) {
        ::unlink(temp.c_str());
        return failWith(error, std::string(step) + " " + path.string(), err);
    }
    if (!syncFolder(folder)) return failWith(error, "cannot flush the folder " + folder.string(), errno);
    return true;
}

}  // namespace qv
