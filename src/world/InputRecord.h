#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/Autopilot.h"
#include "world/Entities.h"
#include "world/HeadlessRun.h"
#include "world/RunConfig.h"

namespace qv {

// One step's input as one line of compact JSON, so a whole run's input can be kept and
// played back (the replay of a run must repeat it exactly). Reals round-trip exactly.
// {"a":[ax,ay],"d":aimDistance?,"m":[mx,my],"b":"ASsdpP"} where each letter is a held or
// pressed button: A attack, S special, s specialPressed, d dodge, p potion, P pause.
std::string toJsonLine(const InputIntent& input);
std::optional<InputIntent> inputFromJsonLine(std::string_view line, std::string* error = nullptr);

// A recorded run: what it was started with, every step's input, and the trace of the run as
// it was played, so that a replay proves it repeats the run (or shows that it does not).
//
// The text is a header line, then one input line (toJsonLine) per step, each ending in '\n',
// nothing after the last:
//
//   {"format":"quorvale-run","version":1,"seed":7,"mode":{"practice":{}},"class":"knight",
//    "style":"normal","assist":false,"fragile":false,"maxSteps":36000,"inputs":2710,
//    "trace":"0123456789abcdef"}
//   {"a":[1.0,0.0],"b":"A","m":[0.0,1.0]}
//   ...
//
// The header holds exactly these keys: `inputs` is the number of input lines that follow (1 to
// maxSteps), `trace` the live run's RunTrace::hex(), `maxSteps` its step cap (1 to
// HeadlessRun::kLongestRun) and `style` the autopilot's style. The header is at most
// kMaxHeaderLength characters and an input line at most kMaxInputLength, so a record is never
// longer than kMaxBytes. The trail is cosmetic and not kept.
struct RunRecord {
    static constexpr int kVersion = 1;
    static constexpr std::size_t kMaxHeaderLength = 1024;
    static constexpr std::size_t kMaxInputLength = 256;
    static constexpr std::uint64_t kMaxBytes =
        (kMaxHeaderLength + 1) + static_cast<std::uint64_t>(HeadlessRun::kLongestRun) * (kMaxInputLength + 1);

    RunConfig config;
    Autopilot::Style style = Autopilot::Style::normal;
    std::int64_t maxSteps = HeadlessRun::kDefaultMaxSteps;
    std::vector<InputIntent> inputs;
    std::uint64_t trace = 0;

    // The record of a run just played.
    static RunRecord of(const RunConfig& config, Autopilot::Style style, std::int64_t maxSteps,
                        const HeadlessRun& run);
};

// The record's text, as above.
std::string toText(const RunRecord& record);
// Reads a whole record from the stream and nothing beyond it. Anything but a complete record
// of a known version (cut short, extra lines, a line too long, an unknown key or value) gives
// none and one line saying what and where.
std::optional<RunRecord> readRunRecord(std::istream& in, std::string* error = nullptr);

}  // namespace qv
