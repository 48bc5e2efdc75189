#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace qv {

// Reading a file someone else may have put there: the settings, the history, the lab's
// --state, --result and record files. Only a regular file is read, never a device, a FIFO
// or a folder (each of which can block or never end), and only up to a size no file of ours
// comes near.
struct InputFile {
    // A history of 200 runs is under 1 MB.
    static constexpr std::size_t kMaxBytes = std::size_t{32} << 20;

    enum class Failure { missing, notRegular, tooLarge, unreadable };

    std::optional<std::string> bytes;  // the whole file, when it could be read
    Failure failure = Failure::missing;
    std::string error;  // when it could not: "cannot read FILE: why"

    explicit operator bool() const { return bytes.has_value(); }

    // Never blocks: the file's kind is checked before it is opened and again on the open
    // descriptor, which is opened without waiting for a writer.
    static InputFile read(const std::filesystem::path& path, std::size_t maxBytes = kMaxBytes);
};

}  // namespace qv
