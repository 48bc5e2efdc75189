/*
 * Reads a whole regular file into memory, or answers why it could not. The kind and size are
 * checked by path before the open, the kind again on the descriptor, and the size once more by the
 * read loop. Each refusal goes through failed(), which leaves `bytes` empty, so the result tests
 * false.
 */
#include "platform/storage/InputFile.h"

#include <cerrno>
#include <algorithm>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {
namespace {

InputFile failed(const std::filesystem::path& path, InputFile::Failure failure, const std::string& why) {
    InputFile file;
    file.failure = failure;
    file.error = "cannot read " + path.string() + ": " + why;
    return file;
}

InputFile notRegular(const std::filesystem::path& path, mode_t mode) {
    return failed(path, InputFile::Failure::notRegular,
                  S_ISDIR(mode) ? "it is a folder" : "it is not a regular file (a device, a pipe or a socket)");
}

}  // namespace

InputFile InputFile::read(const std::filesystem::path& path, std::size_t maxBytes) {
    const std::string tooLarge = "it is larger than " + std::to_string(maxBytes) + " bytes";
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) {
        // Copied at once, since building the message may itself change errno.
        const int err = errno;
        return failed(path, err == ENOENT ? Failure::missing : Failure::unreadable, std::strerror(err));
    }
    if (!S_ISREG(before.st_mode)) return notRegular(path, before.st_mode);
    if (static_cast<std::uintmax_t>(before.st_size) > maxBytes) return failed(path, Failure::tooLarge, tooLarge);

    // O_NONBLOCK: should a FIFO take the file's place after the check, the open still returns.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        return failed(path, err == ENOENT ? Failure::missing : Failure::unreadable, std::strerror(err));
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return notRegular(path, opened.st_mode);
    }
    std::string bytes;
    // One byte more than the file's size: a 100-byte file gets 101, so the read that finds the end
    // still has room and the buffer need not grow.
    bytes.resize(std::min<std::size_t>(static_cast<std::size_t>(opened.st_size), maxBytes) + 1);
    std::size_t used = 0;
    int err = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > maxBytes) break;
            // Doubles up to maxBytes + 1, never further. With a limit of 10, an 11th byte proves
            // the file too large without reading the rest.
            bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Kept before close(), which may overwrite errno.
            err = errno;
            break;
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (err != 0) return failed(path, Failure::unreadable, std::strerror(err));
    if (used > maxBytes) return failed(path, Failure::tooLarge, tooLarge);  // it grew while being read
    bytes.resize(used);
    InputFile file;
    file.bytes = std::move(bytes);
    return file;
}

}  // namespace qv
