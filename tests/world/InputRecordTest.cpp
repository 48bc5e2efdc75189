/*
 * Checks that a run can be written as text, read back to equal values and replayed to the same
 * trace hash, and that damaged text is refused with a message that fits the damage. The text is
 * one JSON header line followed by one line for each input. recorded() plays a short run and
 * builds its record, toText writes it, and read() passes text to the reader through a string
 * stream. The refusal tests cut, extend or replace parts of such text, and the last two tests
 * cover the length limits.
 */
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "world/DailyInfo.h"
#include "world/Date.h"
#include "world/HeadlessRun.h"
#include "world/InputRecord.h"

namespace qv {
namespace {

// A short real run (cut off after 240 steps) and its record.
struct Recorded {
    RunConfig config;
    HeadlessRun run;
    RunRecord record;
};

Recorded recorded(std::int64_t maxSteps = 240) {
    Recorded r;
    const DailyInfo day = DailyInfo::forDate(*parseCalendarDate("2026-12-12"));
    // Seed, day number and day key must come from the same day: the reader refuses a daily mode
    // whose seed or number belongs to another one.
    r.config.seed = day.seed;
    r.config.playerClass = PlayerClass::archer;
    r.config.mode = RunMode::daily(day.dayNumber, day.dayKey);
    r.config.fragile = true;
    // The step cap goes into both the run and the record. The body tests count on the default run
    // lasting its full 240 steps, since they expect 240 inputs.
    r.run = HeadlessRun::autopilot(r.config, true, maxSteps);
    r.record = RunRecord::of(r.config, Autopilot::Style::passive, maxSteps, r.run);
    return r;
}

std::optional<RunRecord> read(const std::string& text, std::string* error = nullptr) {
    std::istringstream in(text);
    return readRunRecord(in, error);
}

// The error of reading the text, or "" when it reads.
std::string errorOf(const std::string& text) {
    std::string error;
    return read(text, &error) ? "" : error;
}

std::string headerOf(const std::string& text) { return text.substr(0, text.find('\n')); }
// Without a line end, find gives npos: headerOf then returns the whole text, and so does this,
// because npos + 1 wraps to 0.
std::string bodyOf(const std::string& text) { return text.substr(text.find('\n') + 1); }

TEST(RunRecord, RoundTripsAndReplaysToTheSameTrace) {
    const Recorded r = recorded();
    const std::string text = toText(r.record);
    std::string error;
    const auto back = read(text, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->config, r.config);
    EXPECT_EQ(back->style, Autopilot::Style::passive);
    EXPECT_EQ(back->maxSteps, 240);
    EXPECT_EQ(back->inputs, r.run.inputs);
    EXPECT_EQ(back->trace, r.run.trace.hash());
    EXPECT_EQ(toText(*back), text);

    // The replay uses only what was read back, so the text alone must hold enough to reach the
    // same trace.
    const auto replay = HeadlessRun::replay(back->config, back->inputs, back->maxSteps);
    EXPECT_EQ(replay.trace.hash(), back->trace);
}

TEST(RunRecord, TheHeaderSaysWhatTheRecordHolds) {
    const Recorded r = recorded();
    const auto header = nlohmann::json::parse(headerOf(toText(r.record)));
    EXPECT_EQ(header["format"], "quorvale-run");
    EXPECT_EQ(header["version"], RunRecord::kVersion);
    EXPECT_EQ(header["maxSteps"], 240);
    EXPECT_EQ(header["inputs"], r.run.inputs.size());
    EXPECT_EQ(header["trace"], r.run.trace.hex());
    EXPECT_EQ(header["style"], "passive");
}

// Each header change must be refused with a message holding the given words.
struct BadHeader {
    const char* name;
    void (*change)(nlohmann::ordered_json&);
    const char* message;
};

// Each case changes one key of a header that is otherwise valid. The input limits rest on the
// default cap of 240 steps: 241 is one too many and 0 too few. The first case needs version 2 to
// stay unknown to the reader.
const BadHeader kBadHeaders[] = {
    {"unknown version", [](auto& h) { h["version"] = 2; }, "unknown record version 2"},
    {"version as text", [](auto& h) { h["version"] = "1"; }, "\"version\""},
    {"no format", [](auto& h) { h.erase("format"); }, "no Quorvale run record"},
    {"other format", [](auto& h) { h["format"] = "other"; }, "no Quorvale run record"},
    {"unknown key", [](auto& h) { h["speed"] = 2; }, "unknown key \"speed\""},
    {"negative seed", [](auto& h) { h["seed"] = -1; }, "\"seed\""},
    {"fractional seed", [](auto& h) { h["seed"] = 7.9; }, "\"seed\""},
    {"huge real seed", [](auto& h) { h["seed"] = 1e30; }, "\"seed\""},
    {"missing seed", [](auto& h) { h.erase("seed"); }, "\"seed\""},
    {"unknown style", [](auto& h) { h["style"] = "wild"; }, "\"style\""},
    {"unknown class", [](auto& h) { h["class"] = "wizard"; }, "class"},
    {"bad mode", [](auto& h) { h["mode"] = "daily"; }, "mode"},
    {"another day's seed", [](auto& h) { h["seed"] = 77; }, "\"mode\" must name a day"},
    {"another day's number", [](auto& h) { h["mode"]["daily"]["dayNumber"] = 4; }, "\"mode\" must name a day"},
    {"no real day", [](auto& h) { h["mode"]["daily"]["dayKey"] = "2026-02-30"; }, "\"mode\" must name a day"},
    {"assist as number", [](auto& h) { h["assist"] = 1; }, "\"assist\""},
    {"no step cap", [](auto& h) { h.erase("maxSteps"); }, "\"maxSteps\""},
    {"zero step cap", [](auto& h) { h["maxSteps"] = 0; }, "\"maxSteps\" is out of range"},
    {"step cap too large", [](auto& h) { h["maxSteps"] = HeadlessRun::kLongestRun + 1; }, "\"maxSteps\" is out of range"},
    {"more inputs than steps", [](auto& h) { h["inputs"] = 241; }, "\"inputs\" is out of range"},
    {"no inputs", [](auto& h) { h["inputs"] = 0; }, "\"inputs\" is out of range"},
    {"short trace", [](auto& h) { h["trace"] = "abc"; }, "\"trace\""},
    {"upper-case trace", [](auto& h) { h["trace"] = "0123456789ABCDEF"; }, "\"trace\""},
    {"no trace", [](auto& h) { h.erase("trace"); }, "\"trace\""},
};

class RunRecordHeader : public ::testing::TestWithParam<BadHeader> {};

TEST_P(RunRecordHeader, IsRefusedWithAClearMessage) {
    const std::string text = toText(recorded().record);
    // An ordered_json keeps the keys in the order read, so the rebuilt header differs from the
    // written one only in the changed key.
    auto header = nlohmann::ordered_json::parse(headerOf(text));
    GetParam().change(header);
    const std::string error = errorOf(header.dump() + "\n" + bodyOf(text));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    // rfind from position 0 can match only at the very start, which makes this a prefix check.
    EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, RunRecordHeader, ::testing::ValuesIn(kBadHeaders),
                         [](const auto& info) {
                             // GoogleTest wants distinct names without spaces or punctuation:
                             // "another day's seed" becomes another_day_s_seed. Two case names
                             // must not become equal after the replacement.
                             std::string name = info.param.name;
                             for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(RunRecord, ABodyThatIsNotExactlyTheInputsIsRefused) {
    const std::string text = toText(recorded().record);
    // The text ends with a line end, so the search starts one character before it and finds the
    // end of the line before; lastLine keeps its own line end.
    const std::string lastLine = text.substr(text.rfind('\n', text.size() - 2) + 1);
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"empty", "", "the record is empty"},
        {"header only", headerOf(text) + "\n", "cut short: it ends after 0 of its 240 inputs"},
        {"cut at a line end", text.substr(0, text.size() - lastLine.size()), "cut short: it ends after 239 of its 240"},
        {"cut inside a line", text.substr(0, text.size() - 5), "line 241: cut short (no line end)"},
        {"no final line end", text.substr(0, text.size() - 1), "line 241: cut short (no line end)"},
        {"header without line end", headerOf(text), "line 1: cut short"},
        {"an extra input", text + lastLine, "line 242: the record goes on past its 240 inputs"},
        {"an empty extra line", text + "\n", "line 242: the record goes on past"},
        {"a broken input", headerOf(text) + "\n{\"m\":[0,0]}\n" + bodyOf(text).substr(bodyOf(text).find('\n') + 1),
         "line 2: "},
        {"a huge input line", headerOf(text) + "\n" + std::string(100000, ' ') + "\n", "line 2: longer than 256"},
        {"a huge header", std::string(10'000'000, '\0'), "line 1: longer than 1024"},
        {"not JSON", "garbage\n", "line 1: not valid JSON"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(read(c.text, &error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

TEST(RunRecord, ReadsNoFurtherThanItsLimitInOneLine) {
    // An endless stream of one character (think /dev/zero): the reader gives up at the limit.
    struct Endless : std::streambuf {
        char c = '0';
        // Called when the one-character buffer is used up; it offers the same character again and
        // never reports the end. A reader that waited for a line end would not return.
        int_type underflow() override {
            setg(&c, &c, &c + 1);
            return traits_type::to_int_type(c);
        }
    } endless;
    std::istream in(&endless);
    std::string error;
    EXPECT_FALSE(readRunRecord(in, &error));
    EXPECT_NE(error.find("longer than"), std::string::npos) << error;
}

// The longest run the lab plays, with the longest input lines there are, still fits in the
// record's limits and reads back whole.
TEST(RunRecord, TheLargestRecordFitsItsLimits) {
    InputIntent widest;
    // Spelled as -1.2345678901234567e-300, a number takes 24 characters: the minus sign, 17
    // digits, the point and the five of e-300.
    widest.move = {-0.12345678901234567e-300, -1.2345678901234567e-300};
    widest.aim = {-1.2345678901234567e-300, -1.2345678901234567e-300};
    widest.aimDistance = -1.2345678901234567e-300;
    widest.attack = widest.special = widest.specialPressed = widest.dodgePressed = widest.potionPressed =
        widest.pausePressed = true;
    const std::string line = toJsonLine(widest);
    EXPECT_LE(line.size(), RunRecord::kMaxInputLength);

    RunRecord r;
    const DailyInfo day = DailyInfo::forDate(*parseCalendarDate("9999-12-31"));
    r.config.seed = day.seed;
    r.config.mode = RunMode::daily(day.dayNumber, day.dayKey);
    r.maxSteps = HeadlessRun::kLongestRun;
    r.inputs.assign(static_cast<std::size_t>(HeadlessRun::kLongestRun), widest);
    // This hash belongs to no run played here. The record still reads back, since reading alone
    // does not compare the trace with the inputs.
    r.trace = 0xffffffffffffffff;
    const std::string text = toText(r);
    EXPECT_LE(headerOf(text).size(), RunRecord::kMaxHeaderLength);
    EXPECT_LE(text.size(), RunRecord::kMaxBytes);
    std::string error;
    const auto back = read(text, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->inputs.size(), r.inputs.size());
    EXPECT_EQ(back->inputs.back(), widest);
}

}  // namespace
}  // namespace qv
