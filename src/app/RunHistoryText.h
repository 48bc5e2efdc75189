#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/RunResult.h"

namespace qv {

// The text of the history file: a JSON list of run records, newest first.
struct RunHistoryText {
    // The history keeps this many runs.
    static constexpr std::size_t kMaxRuns = 200;

    // The first kMaxRuns runs of `text` (the newest), taken as the text is read: the records
    // past them are checked and dropped one by one, so a file of thousands costs no more memory
    // than one of 200. None, and `error` (when given) says why, when the text is not a list of
    // records, or any record is bad.
    static std::optional<std::vector<RunResult>> read(std::string_view text, std::string* error = nullptr);
    // The text of `runs` (a single line); none when it cannot be written.
    static std::optional<std::string> write(const std::vector<RunResult>& runs);

    // `runs` without any run whose id came earlier (another copy saved it too, or a save that
    // was not sure it had written wrote it again), at most kMaxRuns.
    static std::vector<RunResult> eachOnce(std::vector<RunResult> runs);
};

}  // namespace qv
