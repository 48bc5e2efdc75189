/*
 * Turns a played run into text and back: one JSON header line, then one JSON line per input.
 * Reading goes line by line through bounded buffers, checks the header first, and uses its input
 * count to tell a complete record from a short or overlong one. Failures come back as an empty
 * result with a message. The trace hash is only carried along; nothing here replays the inputs to
 * compare it.
 */
#include "world/InputRecord.h"

#include <algorithm>
#include <istream>
#include <iterator>

#include "world/DailyInfo.h"
#include "world/Date.h"
#include "world/JsonRead.h"

namespace qv {

// Packs the buttons into one string where case matters: S is the held special and s its press.
// Moving by (1, 0), aiming at (0, 1), attacking and dodging gives
// {"a":[0.0,1.0],"b":"Ad","m":[1.0,0.0]}. The letters must match those in inputFromJsonLine.
std::string toJsonLine(const InputIntent& input) {
    nlohmann::json j;
    j["m"] = {input.move.x, input.move.y};
    j["a"] = {input.aim.x, input.aim.y};
    // Left out when unset, so the reader can tell no distance from a distance of 0.
    if (input.aimDistance) j["d"] = *input.aimDistance;
    std::string buttons;
    if (input.attack) buttons += 'A';
    if (input.special) buttons += 'S';
    if (input.specialPressed) buttons += 's';
    if (input.dodgePressed) buttons += 'd';
    if (input.potionPressed) buttons += 'p';
    if (input.pausePressed) buttons += 'P';
    j["b"] = buttons;
    return j.dump();
}

std::optional<InputIntent> inputFromJsonLine(std::string_view line, std::string* error) {
    return json::parseAndRead(
        line,
        [](const nlohmann::json& j) {
            auto pair = [&](std::string_view key) {
                const auto& v = json::asArray(json::member(j, key), key);
                // The size is checked before indexing; a shorter array would otherwise be read
                // past its end.
                if (v.size() != 2) json::fail(std::string(key) + " must hold two numbers");
                return Vec2(json::asDouble(v[0], key), json::asDouble(v[1], key));
            };
            InputIntent input;
            input.move = pair("m");
            input.aim = pair("a");
            if (json::has(j, "d")) input.aimDistance = json::getDouble(j, "d");
            // Letters may come in any order and repeats change nothing, but an unknown one rejects
            // the whole line instead of silently losing an input.
            for (char c : json::getString(j, "b")) {
                switch (c) {
                    case 'A': input.attack = true; break;
                    case 'S': input.special = true; break;
                    case 's': input.specialPressed = true; break;
                    case 'd': input.dodgePressed = true; break;
                    case 'p': input.potionPressed = true; break;
                    case 'P': input.pausePressed = true; break;
                    default: json::fail("unknown button letter in \"b\"");
                }
            }
            return input;
        },
        error);
}

}  // namespace qv

namespace qv {
namespace {

// toText writes this and readHeader demands it, but the failure message there spells the name out
// again, so the two must change together.
constexpr std::string_view kFormat = "quorvale-run";

std::string_view styleName(Autopilot::Style style) {
    return style == Autopilot::Style::passive ? "passive" : "normal";
}

// One line without its '\n'. Stops reading past `limit` characters, so that no input, however
// long (say /dev/zero), is taken into memory whole.
enum class LineEnd { complete, endOfStream, unterminated, tooLong };

// Reads from the stream buffer directly, so the stream's own end and fail flags are not updated
// and callers must go by the result. The line end is tested before the length: with limit 3, abc
// and a line end is complete, while a fourth character gives tooLong and leaves the rest unread.
LineEnd readLine(std::istream& in, std::size_t limit, std::string& line) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (!buffer) return LineEnd::endOfStream;
    for (;;) {
        const auto c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) return line.empty() ? LineEnd::endOfStream : LineEnd::unterminated;
        if (c == '\n') return LineEnd::complete;
        if (line.size() == limit) return LineEnd::tooLong;
        line.push_back(static_cast<char>(c));
    }
}

std::string lineError(std::int64_t number, std::string_view what) {
    std::string message = "line " + std::to_string(number) + ": ";
    message.append(what);
    return message;
}

// Sixteen digits of four bits fill the 64 bit value exactly, so it cannot overflow. The digits 1
// then f give 1 * 16 + 15 = 31. Upper-case digits are refused.
std::optional<std::uint64_t> parseTrace(std::string_view hex) {
    if (hex.size() != 16) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : hex) {
        int digit = 0;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    return value;
}

// The header without its inputs (they are read line by line after it); `inputs` is kept aside.
struct Header {
    RunRecord record;
    std::int64_t inputs = 0;
};

// Checks format, then version, then unknown keys, then values. That order gives a foreign file or
// another record version its own plain message before any complaint about single keys.
Header readHeader(const nlohmann::json& j) {
    using namespace json;
    asObject(j, "header");
    const auto format = j.find("format");
    if (format == j.end() || !format->is_string() || format->get_ref<const std::string&>() != kFormat) {
        fail("this is no Quorvale run record (its header has no \"format\":\"quorvale-run\")");
    }
    // The full integer range is let through so that an odd version number reaches the specific
    // message below.
    const std::int64_t version = asInt64(member(j, "version"), "version", INT64_MIN, INT64_MAX);
    if (version != RunRecord::kVersion) {
        fail("unknown record version " + std::to_string(version) + " (this build reads version " +
             std::to_string(RunRecord::kVersion) + ")");
    }
    static constexpr std::string_view kKeys[] = {"format", "version", "seed",     "mode",   "class", "style",
                                                 "assist", "fragile", "maxSteps", "inputs", "trace"};
    // A key added to toText must also go into this list, or records written by toText are refused
    // here.
    for (const auto& item : j.items()) {
        if (std::find(std::begin(kKeys), std::end(kKeys), item.key()) == std::end(kKeys)) {
            fail("unknown key \"" + item.key() + "\" in the header");
        }
    }
    Header h;
    RunRecord& r = h.record;
    r.config.seed = getUInt64(j, "seed");
    r.config.mode = readRunMode(member(j, "mode"), "mode");
    if (r.config.mode.isDaily()) {
        // A daily run plays that day's dungeon: the day, its number and the seed agree.
        const auto day = parseCalendarDate(r.config.mode.dayKey);
        // A day that does not parse falls back to an empty DailyInfo, and the test of day comes
        // first, so that fallback is never taken for a match.
        const DailyInfo info = day ? DailyInfo::forDate(*day) : DailyInfo{};
        if (!day || info.dayKey != r.config.mode.dayKey || info.dayNumber != r.config.mode.dayNumber ||
            info.seed != r.config.seed) {
            failKey("mode", "must name a day as YYYY-MM-DD with its own day number and seed");
        }
    }
    r.config.playerClass = readPlayerClass(member(j, "class"), "class");
    const std::string& style = getString(j, "style");
    if (style == "normal") r.style = Autopilot::Style::normal;
    else if (style == "passive") r.style = Autopilot::Style::passive;
    else failKey("style", "must be \"normal\" or \"passive\"");
    r.config.assist = getBool(j, "assist");
    r.config.fragile = getBool(j, "fragile");
    r.maxSteps = asInt64(member(j, "maxSteps"), "maxSteps", 1, HeadlessRun::kLongestRun);
    // Needs maxSteps to have been read already, as that is its upper limit. Since maxSteps is
    // itself capped at kLongestRun, this also bounds the memory readRunRecord reserves.
    h.inputs = asInt64(member(j, "inputs"), "inputs", 1, r.maxSteps);
    const auto trace = parseTrace(getString(j, "trace"));
    if (!trace) failKey("trace", "must be 16 lower-case hexadecimal digits");
    r.trace = *trace;
    return h;
}

}  // namespace

RunRecord RunRecord::of(const RunConfig& config, Autopilot::Style style, std::int64_t maxSteps,
                        const HeadlessRun& run) {
    RunRecord r;
    r.config = config;
    // The text has no field for the trail, so it is cleared here instead of being kept in memory
    // and lost on writing.
    r.config.trail = TrailStyle::none;
    r.style = style;
    r.maxSteps = maxSteps;
    r.inputs = run.inputs;
    r.trace = run.trace.hash();
    return r;
}

std::string toText(const RunRecord& record) {
    // The ordered variant keeps keys as inserted, so format and version lead the line; the plain
    // type would sort them by name.
    nlohmann::ordered_json header;
    header["format"] = kFormat;
    header["version"] = RunRecord::kVersion;
    header["seed"] = record.config.seed;
    header["mode"] = toJson(record.config.mode);
    header["class"] = toJson(record.config.playerClass);
    header["style"] = styleName(record.style);
    header["assist"] = record.config.assist;
    header["fragile"] = record.config.fragile;
    header["maxSteps"] = record.maxSteps;
    header["inputs"] = record.inputs.size();
    header["trace"] = RunTrace::hexOf(record.trace);

    std::string text = header.dump();
    text += '\n';
    for (const InputIntent& input : record.inputs) {
        text += toJsonLine(input);
        // The last input gets a line end too; readRunRecord treats a line without one as cut
        // short.
        text += '\n';
    }
    return text;
}

// Succeeds only when the stream ends exactly after the promised number of inputs. The error
// pointer may be null, in which case only the empty result reports the failure.
std::optional<RunRecord> readRunRecord(std::istream& in, std::string* error) {
    auto failed = [&](std::string message) -> std::optional<RunRecord> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    std::string line;
    switch (readLine(in, RunRecord::kMaxHeaderLength, line)) {
        case LineEnd::endOfStream: return failed("the record is empty");
        case LineEnd::tooLong:
            return failed(lineError(1, "longer than " + std::to_string(RunRecord::kMaxHeaderLength) +
                                           " characters: no record header"));
        case LineEnd::unterminated: return failed(lineError(1, "cut short (no line end)"));
        case LineEnd::complete: break;
    }
    std::string why;
    auto header = json::parseAndRead(line, readHeader, &why);
    if (!header) return failed(lineError(1, why));

    RunRecord record = std::move(header->record);
    record.inputs.reserve(static_cast<std::size_t>(header->inputs));
    for (std::int64_t number = 2;; ++number) {
        const std::int64_t read = number - 2;
        const LineEnd end = readLine(in, RunRecord::kMaxInputLength, line);
        if (end == LineEnd::endOfStream) {
            if (read == header->inputs) break;
            return failed("the record is cut short: it ends after " + std::to_string(read) + " of its " +
                          std::to_string(header->inputs) + " inputs");
        }
        // Tested before the length and line end checks, so surplus content, even a blank line, is
        // reported as surplus and not as a malformed input.
        if (read == header->inputs) {
            return failed(lineError(number, "the record goes on past its " + std::to_string(header->inputs) +
                                                " inputs"));
        }
        if (end == LineEnd::tooLong) {
            return failed(lineError(number, "longer than " + std::to_string(RunRecord::kMaxInputLength) +
                                                " characters"));
        }
        if (end == LineEnd::unterminated) return failed(lineError(number, "cut short (no line end)"));
        auto input = inputFromJsonLine(line, &why);
        if (!input) return failed(lineError(number, why));
        record.inputs.push_back(*input);
    }
    return record;
}

}  // namespace qv
