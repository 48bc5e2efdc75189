#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qv {

// Replaces the file at `path` with `bytes` as a whole: the bytes go to a temporary file in
// the same folder, which is flushed to disk and renamed over the target, then the folder
// itself is flushed. A crash or a failure at any point leaves either the old file or the new
// one, never a mixture. On failure the temporary file is removed, the old file is untouched,
// and `error` (when given) says what went wrong.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

}  // namespace qv
