#pragma once

// Writing a file completely or not at all.
//
// writeFileAtomically writes the bytes to a new temporary file in the same folder, flushes
// it to the disk (fsync), renames it over `path` and flushes the folder, so that a reader (or
// a crash, or a full disk) sees either the old file whole or the new one whole. On any failure
// the temporary file is removed, the old file is left as it was, and the answer is one line
// naming the file and the reason:
//
//     if (auto error = qv::writeFileAtomically(path, text)) report(*error);
//
// The new file gets the usual permissions (0666 less the umask). An existing `path` that is
// not a regular file (a folder, a device such as /dev/null) is refused rather than replaced;
// a symbolic link to a regular file is replaced by the new file (the link's target is kept).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// None on success, else a message such as "cannot write 'out/a.wav': File too large".
std::optional<std::string> writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Creates the folder and any missing parents (nothing when it already exists). None on
// success, else a message naming the folder.
std::optional<std::string> createFolders(const std::filesystem::path& folder);

}  // namespace qv
