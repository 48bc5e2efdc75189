#include "platform/storage/StoreFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include "platform/storage/AtomicFile.h"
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

StoreFile::ReadResult StoreFile::read() {
    std::error_code ec;
    auto status = std::filesystem::status(path_, ec);
    if (!std::filesystem::exists(status)) {
        // Not there (or a folder on its way we may not look into): nothing to keep safe,
        // unless something does stand at that name.
        if (ec && ec != std::errc::no_such_file_or_directory) damaged_ = true;
        return {damaged_ ? ReadStatus::damaged : ReadStatus::missing, {}};
    }
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    if (!in || in.bad() || !std::filesystem::is_regular_file(status)) {
        damaged_ = true;
        return {ReadStatus::damaged, {}};
    }
    return {ReadStatus::ok, std::move(bytes).str()};
}

bool StoreFile::moveAside(std::string* error) {
    std::string base = path_.string() + ".damaged-" + fileNameTimestamp(now_());
    std::filesystem::path target = base;
    for (int n = 2;; ++n) {
        int err = 0;
        if (renameWithoutReplacing(path_, target, err)) break;
        if (err == ENOENT) {
            // Gone meanwhile: nothing left to protect.
            damaged_ = false;
            return true;
        }
        if (err != EEXIST || n > kMaxAsideCopies) {
            if (error) *error = "cannot move the damaged " + path_.string() + " aside: " + std::strerror(err);
            return false;
        }
        target = base + "-" + std::to_string(n);
    }
    damaged_ = false;
    movedAsideTo_ = target;
    std::fprintf(stderr, "Quorvale: %s could not be read; it was kept as %s\n", path_.c_str(), target.c_str());
    return true;
}

bool StoreFile::remove(const std::filesystem::path& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool StoreFile::write(std::string_view bytes, std::string* error) {
    if (!ensureFolder(path_.parent_path())) {
        if (error) *error = "cannot create the folder " + path_.parent_path().string();
        return false;
    }
    if (damaged_ && !moveAside(error)) return false;
    return writeFileAtomically(path_, bytes, error);
}

}  // namespace qv
