#include "platform/storage/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {
namespace {

std::string failure(const std::filesystem::path& path, int error) {
    return "cannot write '" + path.string() + "': " + std::strerror(error);
}

// Closes the descriptor and removes the temporary file unless the write got as far as the
// rename.
struct TemporaryFile {
    std::filesystem::path path;
    int fd = -1;
    bool renamed = false;

    ~TemporaryFile() {
        if (fd >= 0) ::close(fd);
        if (!renamed && !path.empty()) ::unlink(path.c_str());
    }
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Opens a new file beside `path` whose name no other writer uses: the process id and a
// counter keep threads and processes apart, O_EXCL makes sure.
bool openTemporary(const std::filesystem::path& path, TemporaryFile& temp) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path name = path;
        name += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temp.path = name;
            temp.fd = fd;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

}  // namespace

std::optional<std::string> writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    if (path.empty() || !path.has_filename()) return "cannot write '" + path.string() + "': not a file name";
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        return "cannot write '" + path.string() + "': it exists and is not a regular file";
    }

    TemporaryFile temp;
    if (!openTemporary(path, temp)) return failure(path, errno);
    if (!writeAll(temp.fd, bytes) || ::fsync(temp.fd) != 0) return failure(path, errno);
    const int fd = temp.fd;
    temp.fd = -1;
    if (::close(fd) != 0) return failure(path, errno);
    if (::rename(temp.path.c_str(), path.c_str()) != 0) return failure(path, errno);
    temp.renamed = true;

    // The rename itself lives in the folder: flush that too, or a crash may forget it.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return failure(path, errno);
    const bool synced = ::fsync(dir) == 0;
    const int syncError = errno;
    ::close(dir);
    if (!synced) return failure(path, syncError);
    return std::nullopt;
}

std::optional<std::string> createFolders(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return "cannot create the folder '" + folder.string() + "': " + error.message();
    if (!std::filesystem::is_directory(folder, error)) {
        return "cannot create the folder '" + folder.string() + "': something else has that name";
    }
    return std::nullopt;
}

}  // namespace qv
