#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// Replaces the file at `path` with `bytes` as a whole: the bytes go to a temporary file in
// the same folder, which is flushed to disk and renamed over the target, then the folder
// itself is flushed. A crash or a failure at any point leaves either the old file or the new
// one, never a mixture. On failure the temporary file is removed, the old file is untouched,
// and `error` (when given) says what went wrong, naming the file. An existing `path` that is
// not a regular file (a folder, a device) is refused, never replaced. The temporary file has
// an unpredictable name, is created afresh (never through a link planted in its place) and is
// locked (flock) by this process until it has its name, so that a clean-up never takes it for
// one a killed save left behind. The new file keeps the permission bits of the one it
// replaces (and its owner and group, where the process may set them).
//
// A symbolic link at `path` is by default replaced by the new file, its target untouched, so
// that a planted link cannot redirect the write. With `Links::writeThrough` the file the link
// points to is replaced instead (atomically, in its own folder) and the link is kept: a
// player's settings may live in a dotfiles folder.
enum class Links { replace, writeThrough };

// How a replacement went. `notDurable`: the new file is in place and whole (readers see it),
// but the folder could not be flushed, so after a power cut the old one may be back; `error`
// says so. It counts as written: writing the same bytes again would not help.
enum class Replaced { no, notDurable, durable };
Replaced replaceFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr,
                               Links links = Links::replace);
// Whether replaceFileAtomically wrote the file (durable or not).
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr,
                         Links links = Links::replace);

// Removes the temporary files of `target` (".<name>.tmp-XXXXXX" beside it) that a killed
// save left behind: only those no live process holds locked. Answers how many went.
int removeStaleTemporaries(const std::filesystem::path& target);

// The file a chain of symbolic links at `path` ends at (`path` itself when it is no link);
// relative links are taken from the folder of the link. None when the chain is too long.
std::optional<std::filesystem::path> linkTarget(const std::filesystem::path& path);

// Removes the file at `path` when there is one (a folder is left alone); true when no file
// is there afterwards.
bool removeFile(const std::filesystem::path& path);

// The name of the `n`th file of a series: "Quorvale.png" first, then "Quorvale 2.png",
// "Quorvale 3.png", ... (`n` counts from 1).
std::string numberedFileName(std::string_view stem, std::string_view extension, int n);

// Saves `bytes` as a new file in `folder` under the first free name of the series
// `stem`.`extension`, never replacing a file, not even one that appears while it writes:
// the bytes go to a temporary file that is flushed and then given its name only if that
// name is still free (a rename that refuses to replace, or a hard link where the file
// system has no such rename). Answers the new file's path; none on failure, when `error`
// (if given) says why and nothing is left behind.
std::optional<std::filesystem::path> writeNewFile(const std::filesystem::path& folder, std::string_view stem,
                                                  std::string_view extension, std::string_view bytes,
                                                  std::string* error = nullptr);

}  // namespace qv
