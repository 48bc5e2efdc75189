/*
 * Runs the lab program in a work folder and checks its exit status, both output streams and the
 * files it leaves. Refused command lines go through expectRefused, which compares the folder
 * before and after; the record tests make a run, then replay its record whole or altered; the
 * write and input tests cap the file size or plant files of the wrong kind. The statuses expected
 * are 0 for success, 2 for a bad command line, and 1 for work that fails, such as a bad input file
 * or an output that cannot be written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "LabProcess.h"
#include "world/RunResult.h"

// The lab program as a user meets it: bad command lines, records and full disks.

namespace lab::test {
namespace {

// This is no valid record. Tests only compare it byte for byte, to show that the file was left
// alone.
const std::string kKept = "a record made earlier\n";

// A folder holding files a bad command must leave alone: keep.rec, and the folder taken.
std::map<std::string, std::string> prepare(const LabFolder& f) {
    put(f.work() / "keep.rec", kKept);
    fs::create_directories(f.work() / "taken");
    return f.snapshot();
}

bool oneLine(const std::string& text) {
    // Exactly one newline, and at the very end: "a\n" passes, while "a" and "a\nb\n" do not.
    return !text.empty() && text.back() == '\n' && std::count(text.begin(), text.end(), '\n') == 1;
}

struct BadCommand {
    std::vector<std::string> args;
    const char* message;  // words the one line on stderr must hold
};

std::string describe(const std::vector<std::string>& args) {
    std::string s;
    for (const auto& a : args) s += "'" + a + "' ";
    return s;
}

// Each bad command line: exit 2, one line on stderr naming the problem, nothing on stdout,
// and not a file created, changed or removed.
void expectRefused(const std::vector<BadCommand>& cases) {
    // The folder is named after the running test, so this must be called from inside one: outside
    // a test current_test_info() is null.
    LabFolder f(::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Taken once for the whole table. A command that does change the folder therefore fails its
    // own case and the ones after it, and the first failure is the one to look at.
    const auto before = prepare(f);
    for (const auto& c : cases) {
        const Outcome o = f.run(c.args);
        EXPECT_EQ(o.status, 2) << describe(c.args) << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << describe(c.args) << "-> " << o.err;
        EXPECT_TRUE(oneLine(o.err)) << describe(c.args) << o.err;
        EXPECT_EQ(o.out, "") << describe(c.args);
        EXPECT_EQ(f.snapshot(), before) << describe(c.args);
    }
}

TEST(LabCommandLine, TheProgramItself) {
    // No words at all is an error that shows the usage, and -h counts as an unknown command; help
    // is asked for with --help.
    expectRefused({
        {{}, "usage: quorvale-lab"},
        {{"bogus"}, "unknown command 'bogus'"},
        {{"-h"}, "unknown command '-h'"},
    });
}

TEST(LabCommandLine, RunAndSweep) {
    // Cases that name keep.rec would overwrite a file that exists, and those that name new.rec
    // would create one, so the snapshot catches a record opened before all the options are
    // checked. The step cap includes its upper end: 216001 is refused here, while 216000 is run in
    // a record test below. A sweep of 2 from 18446744073709551615 is refused because its second
    // seed would lie past the 64-bit range.
    expectRefused({
        {{"run", "--date", "2026-02-30T00:00:00Z", "--record", "keep.rec"}, "--date must be"},
        {{"run", "--id", "not-a-uuid", "--record", "keep.rec"}, "--id must be a UUID"},
        {{"run", "--seed", "-1", "--record", "keep.rec"}, "--seed must be a whole number from 0 to 18446744073709551615"},
        {{"run", "--seed", " 2"}, "--seed must be"},
        {{"run", "--seed", "0x10"}, "--seed must be"},
        {{"run", "--seed", "7.9"}, "--seed must be"},
        {{"run", "--seed", "18446744073709551616"}, "--seed must be"},
        {{"run", "--seed", "1", "--seed", "2"}, "--seed is given twice"},
        {{"run", "--seed", "1", "--daily", "2026-12-10"}, "not both"},
        {{"run", "--daily", "2026-02-30"}, "--daily must be a date"},
        {{"run", "--class", "wizard"}, "--class must be one of knight, archer, alchemist"},
        {{"run", "--style", "wild", "--record", "new.rec"}, "--style must be one of normal, passive"},
        {{"run", "--max-steps", "0"}, "--max-steps must be a whole number from 1 to 216000"},
        {{"run", "--max-steps", "216001"}, "--max-steps must be a whole number from 1 to 216000"},
        {{"run", "--max-steps", "18446744073709551615"}, "--max-steps must be"},
        {{"run", "--max-steps", "1e3"}, "--max-steps must be"},
        {{"run", "--record"}, "--record needs a value"},
        {{"run", "--record", "--assist"}, "--record needs a value"},
        {{"run", "--record", ""}, "--record needs a value"},
        {{"run", "--assist", "--assist"}, "--assist is given twice"},
        {{"run", "--bogus", "--record", "new.rec"}, "unknown option '--bogus'"},
        {{"run", "5"}, "unexpected argument '5'"},
        {{"sweep", "--max-steps", "0"}, "--max-steps must be a whole number from 1 to 216000"},
        {{"sweep", "--max-steps", "18446744073709551615"}, "--max-steps must be"},
        {{"sweep", "--style", "wild"}, "--style must be one of normal, passive"},
        {{"sweep", "--count", "0"}, "--count must be a whole number from 1 to 1000000"},
        {{"sweep", "--count", "1000001"}, "--count must be"},
        {{"sweep", "--from", "-1"}, "--from must be"},
        {{"sweep", "--from", "18446744073709551615", "--count", "2"}, "passes the last seed"},
        {{"sweep", "--class", "wizard"}, "--class must be"},
    });
}

TEST(LabCommandLine, Screen) {
    // The file lives outside the work folder, which expectRefused makes for itself and compares.
    // The process id keeps test processes that run side by side from sharing it.
    const fs::path state = fs::temp_directory_path() / ("qv-lab-state-" + std::to_string(::getpid()) + ".json");
    // The second key is misspelt on purpose. A bad key alone gives status 1, so the status 2
    // expected for --state given twice shows that the command line is judged before the file's
    // contents.
    put(state, R"({"history": "empty", "histroy": "sample"})");
    expectRefused({
        {{"screen", "bogus", "--out", "new.png"},
         "title, classSelect, results, settings, history, leaderboard, playing, paused or quitDialog (not 'bogus')"},
        {{"screen", "title", "--history", "full", "--out", "new.png"}, "history must be sample or empty, not 'full'"},
        {{"screen", "title", "--state", state.string(), "--state", state.string(), "--out", "new.png"}, "given twice"},
        {{"screen", "title"}, "--out FILE.png is required"},
    });
    fs::remove(state);
}

TEST(LabCommandLine, Replay) {
    // keep.rec holds no valid record, and replaying such a file gives status 1. The status 2
    // expected here therefore means that the arguments are refused before the record is judged.
    expectRefused({
        {{"replay"}, "needs the record FILE"},
        {{"replay", "--id", "x", "keep.rec"}, "needs the record FILE"},
        {{"replay", "keep.rec", "--max-steps", "5"}, "unknown option '--max-steps'"},
        {{"replay", "keep.rec", "--id", "x"}, "--id must be a UUID"},
        {{"replay", "keep.rec", "other.rec"}, "unexpected argument 'other.rec'"},
    });
}

TEST(LabCommandLine, DungeonAndDaily) {
    // A dungeon takes a seed or a day, and exactly one of them. --fingerprint is a flag without a
    // value, so the x after it is left over as a stray argument.
    expectRefused({
        {{"dungeon"}, "needs --seed N or --daily"},
        {{"dungeon", "--seed", "1", "--daily", "2026-12-10"}, "not both"},
        {{"dungeon", "--seed", "1.5"}, "--seed must be"},
        {{"dungeon", "--daily", "2026-13-01"}, "--daily must be a date"},
        {{"dungeon", "--seed", "1", "--fingerprint", "x"}, "unexpected argument 'x'"},
        {{"daily", "--date", "tomorrow"}, "--date must be"},
        {{"daily", "--date"}, "--date needs a value"},
    });
}

TEST(LabCommandLine, FilesAndFolders) {
    // 4294967296 threads would turn into 0, which is allowed, if the number were cut to 32 bits
    // before its range check. The --match and last --zoom cases can be judged only against the
    // textures themselves, yet they still count as bad command lines with status 2.
    expectRefused({
        {{"rooms", "--seed", "1", "--scale", "1e300", "--out", "rooms"}, "--scale must be a decimal number from 0.25 to 8"},
        {{"rooms", "--seed", "1", "--scale", " 2", "--out", "rooms"}, "--scale must be"},
        {{"rooms", "--seed", "1", "--scale", "0x10", "--out", "rooms"}, "--scale must be"},
        {{"rooms", "--seed", "1", "--scale", "5e-324", "--out", "rooms"}, "--scale must be"},
        {{"rooms", "--seed", "1", "--scale", "inf", "--out", "rooms"}, "--scale must be"},
        {{"rooms", "--seed", "1", "--scale", "nan", "--out", "rooms"}, "--scale must be"},
        {{"rooms", "--seed", "1", "--scale", "0", "--out", "rooms"}, "--scale must be"},
        {{"rooms", "--seed", "1", "--scale", "9", "--out", "rooms"}, "--scale must be"},
        {{"rooms", "--scale", "2", "--out", "rooms"}, "needs --seed"},
        {{"rooms", "--seed", "1"}, "needs --out"},
        {{"rooms", "--seed", "1", "--out", "rooms", "--size", "2"}, "unknown option '--size'"},
        {{"sounds", "--threads", "4294967296", "--out", "sounds"}, "--threads must be a whole number from 0 to 64"},
        {{"sounds", "--threads", "-1", "--out", "sounds"}, "--threads must be"},
        {{"sounds", "--out"}, "--out needs a value"},
        {{"sounds", "--out", "sounds", "--bogus"}, "unknown option '--bogus'"},
        {{"art", "--zoom", "17", "--out", "art"}, "--zoom must be a whole number from 1 to 16"},
        {{"art", "--zoom", "0", "--out", "art"}, "--zoom must be"},
        {{"art", "--zoom", "2x", "--out", "art"}, "--zoom must be"},
        {{"art", "--match", "no-such-texture", "--out", "art"}, "--match 'no-such-texture' matches no texture"},
        {{"art", "--zoom", "2"}, "needs --out"},
        // Draws every texture, then finds the sheet too large: still nothing written.
        {{"art", "--zoom", "16", "--out", "art"}, "for these textures --zoom must be 1 to"},
    });
}

TEST(LabCommandLine, HelpForTheProgramAndEachCommand) {
    LabFolder f("help");
    const Outcome program = f.run({"--help"});
    EXPECT_EQ(program.status, 0);
    EXPECT_NE(program.out.find("usage: quorvale-lab COMMAND"), std::string::npos);
    for (const char* command : {"art", "daily", "run", "replay", "sweep", "dungeon", "sounds", "rooms"}) {
        // The two spaces before the name and the one after it find the command's own entry in the
        // list, not the same letters inside other text.
        EXPECT_NE(program.out.find(std::string("  ") + command + " "), std::string::npos) << command;
        const Outcome o = f.run({command, "--help"});
        EXPECT_EQ(o.status, 0) << command;
        // rfind from position 0 finds the usage line only if the output begins with it.
        EXPECT_EQ(o.out.rfind(std::string("usage: quorvale-lab ") + command, 0), 0u) << o.out;
        EXPECT_EQ(o.err, "");
    }
    // Every screen the lab draws is named in its help.
    const Outcome screen = f.run({"screen", "--help"});
    for (const char* name : {"title", "classSelect", "results", "settings", "history", "leaderboard", "playing", "paused",
                             "quitDialog"}) {
        EXPECT_NE(screen.out.find(name), std::string::npos) << name;
    }
    // This folder was not filled by prepare, so it must still be empty: asking for help writes no
    // file.
    EXPECT_TRUE(f.snapshot().empty());
}

TEST(LabCommandLine, OutputThatCannotBeWrittenIsAFailure) {
    LabFolder f("stdout");
    // On Linux every write to /dev/full fails for lack of space. The command line itself is good,
    // so the failure has to come from checking the output, and its status is 1, not 2.
    const Outcome o = f.run({"daily", "--date", "2026-12-10"}, std::nullopt, "/dev/full");
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("cannot write the standard output"), std::string::npos) << o.err;
}

// --- Records -------------------------------------------------------------------------------

nlohmann::json lastJson(const Outcome& o) { return nlohmann::json::parse(o.out); }

TEST(LabRecord, ACutOffRunReplaysWithItsOwnStepCap) {
    LabFolder f("cap");
    // The cap is given to the live run alone. replay has no --max-steps option, so it can stop at
    // the same step only by what the record holds.
    const Outcome live = f.run({"run", "--seed", "5", "--class", "archer", "--max-steps", "400", "--record", "r.rec"});
    ASSERT_EQ(live.status, 0) << live.err;
    // cutOff together with exactly 400 steps shows that the cap ended this run, not a death or a
    // victory before it.
    EXPECT_TRUE(lastJson(live)["cutOff"]);
    EXPECT_EQ(lastJson(live)["steps"], 400);
    const Outcome replay = f.run({"replay", "r.rec"});
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.out, live.out) << "the replay ends exactly as the live run";
}

TEST(LabRecord, TheLongestRunThatIsAcceptedCompletesAndReplays) {
    LabFolder f("longest");
    // 216000 is the highest cap the command line accepts. A record made under it must also pass
    // the bounds that replay sets on the files it reads.
    const Outcome live = f.run(
        {"run", "--seed", "2", "--style", "passive", "--assist", "--max-steps", "216000", "--record", "r.rec"});
    ASSERT_EQ(live.status, 0) << live.err;
    const Outcome replay = f.run({"replay", "r.rec"});
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(lastJson(replay)["trace"], lastJson(live)["trace"]);
}

TEST(LabRecord, ARecordThatIsNotWholeIsRefused) {
    LabFolder f("broken");
    ASSERT_EQ(f.run({"run", "--seed", "5", "--max-steps", "300", "--record", "r.rec"}).status, 0);
    const std::string text = contents(f.work() / "r.rec");
    // The first line is the header, and the + 1 keeps its newline, so header + body gives the
    // whole record back.
    const std::string header = text.substr(0, text.find('\n') + 1);
    const std::string body = text.substr(header.size());
    std::string newer = header;
    // 11 is the length of the text "version":1 with its quotes. find must succeed here, since
    // replace throws when it is given npos.
    newer.replace(newer.find("\"version\":1"), 11, "\"version\":2");
    // Searching back from size - 2 skips the final newline and finds the one before the last line.
    // With a body of "a\nb\n" it finds position 1, so the first case keeps "a\n". The second case
    // uses the same search to add the last line once more.
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"cut short", header + body.substr(0, body.rfind('\n', body.size() - 2) + 1), "cut short"},
        {"extra lines", text + text.substr(text.rfind('\n', text.size() - 2) + 1), "goes on past its 300 inputs"},
        {"unknown version", newer + body, "unknown record version 2"},
        {"huge line", header + std::string(1'000'000, 'x') + "\n" + body, "line 2: longer than 256 characters"},
        {"empty", "", "the record is empty"},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same bad.rec, so one file name serves for the message check
        // below.
        put(f.work() / "bad.rec", c.text);
        const Outcome o = f.run({"replay", "bad.rec"});
        EXPECT_EQ(o.status, 1) << c.name;
        EXPECT_NE(o.err.find("'bad.rec' is no intact run record"), std::string::npos) << c.name << ": " << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << c.name << ": " << o.err;
        EXPECT_TRUE(oneLine(o.err)) << o.err;
        EXPECT_EQ(o.out, "") << c.name;
    }
    // A line without end (a device, a FIFO, a missing file: see LabInputs).
    put(f.work() / "endless.rec", std::string(1 << 20, 'x'));
    // A mebibyte without a newline is all one first line: the reader has to give up at its length
    // bound and not look for the end.
    const Outcome endless = f.run({"replay", "endless.rec"});
    EXPECT_EQ(endless.status, 1);
    EXPECT_NE(endless.err.find("longer than"), std::string::npos) << endless.err;
}

TEST(LabRecord, AReplayThatDriftsSaysSo) {
    LabFolder f("drift");
    const Outcome live = f.run({"run", "--seed", "5", "--max-steps", "300", "--record", "r.rec"});
    ASSERT_EQ(live.status, 0);
    const std::string text = contents(f.work() / "r.rec");
    // The trace is taken from the printed result and then looked for in the record, which must
    // hold the same text.
    const std::string trace = lastJson(live)["trace"];

    // A different recorded trace, and different inputs under the right trace.
    std::string otherTrace = text;
    // Sixteen characters replace sixteen, so the record keeps its shape and only the comparison at
    // the end of the replay can fail.
    otherTrace.replace(otherTrace.find(trace), 16, "0123456789abcdef");
    std::string otherInput = text;
    // From the middle of the text, go to the next newline and one past it: that is the start of a
    // whole line. Only the text before that line's own newline is replaced, so the number of
    // inputs stays right and the replay runs through to a different trace.
    const auto line = otherInput.find('\n', otherInput.size() / 2) + 1;
    otherInput.replace(line, otherInput.find('\n', line) - line, "{\"a\":[1.0,0.0],\"b\":\"A\",\"m\":[-1.0,0.0]}");
    for (const std::string& changed : {otherTrace, otherInput}) {
        put(f.work() / "changed.rec", changed);
        const Outcome o = f.run({"replay", "changed.rec"});
        EXPECT_EQ(o.status, 1);
        // The two changes give the same message, because a replay sees only that the traces
        // differ, not which side was altered.
        EXPECT_NE(o.err.find("differs from the recorded trace"), std::string::npos) << o.err;
        EXPECT_TRUE(oneLine(o.err)) << o.err;
    }
}

// --- Writes that fail ----------------------------------------------------------------------

TEST(LabWrites, AFullDiskFailsTheRecordAndKeepsTheOldOne) {
    LabFolder f("fullrecord");
    put(f.work() / "keep.rec", kKept);
    // The second argument caps the size of a file at 4096 bytes, which stands in for a full disk:
    // a write past it fails with "File too large". The record of 300 steps has to be longer than
    // that for the test to work.
    const Outcome o = f.run({"run", "--seed", "5", "--max-steps", "300", "--record", "keep.rec"}, 4096);
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("cannot write keep.rec: File too large"), std::string::npos) << o.err;
    EXPECT_TRUE(oneLine(o.err)) << o.err;
    EXPECT_EQ(o.out, "") << "no result is printed for a run whose record was lost";
    // The whole folder is compared, so this also fails if a half-written temporary file stays
    // behind.
    EXPECT_EQ(f.snapshot(), (std::map<std::string, std::string>{{"keep.rec", kKept}}));

    // The missing parent folders are not created for a record; the system's own error is passed on
    // with the path.
    const Outcome nowhere = f.run({"run", "--seed", "5", "--max-steps", "30", "--record", "no/such/folder.rec"});
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_NE(nowhere.err.find("no/such/folder.rec: No such file or directory"), std::string::npos) << nowhere.err;
}

TEST(LabWrites, AFullDiskFailsTheSoundsAndLeavesNoPartFile) {
    LabFolder f("fullsounds");
    // Sounds shorter than the 200,000-byte cap may be finished before a longer one fails, so the
    // loop below checks whatever files are there and expects no set number.
    const Outcome o = f.run({"sounds", "--out", "sounds"}, 200'000);
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("cannot write sounds/"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(".wav: File too large"), std::string::npos) << o.err;
    EXPECT_TRUE(oneLine(o.err)) << o.err;
    for (const auto& [name, bytes] : f.snapshot()) {
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        // Every WAV that is there is whole: its RIFF size is the file's size less 8.
        if (bytes.size() >= 8 && bytes.compare(0, 4, "RIFF") == 0) {
            // The size is stored lowest byte first: bytes 24 08 00 00 in hex give 0x0824, or 2084,
            // for a file of 2092 bytes. Each byte goes through unsigned char because a plain char
            // may be signed, and a byte of 0x80 or more would then fill the higher bits with ones.
            const auto riff = static_cast<std::size_t>(static_cast<unsigned char>(bytes[4])) |
                              static_cast<std::size_t>(static_cast<unsigned char>(bytes[5])) << 8 |
                              static_cast<std::size_t>(static_cast<unsigned char>(bytes[6])) << 16 |
                              static_cast<std::size_t>(static_cast<unsigned char>(bytes[7])) << 24;
            EXPECT_EQ(riff + 8, bytes.size()) << name;
        }
    }
}

TEST(LabWrites, AnOutputFolderThatIsAFileIsAFailure) {
    LabFolder f("notafolder");
    // A plain file takes the name the output folder needs, so creating the folder must fail.
    put(f.work() / "rooms", "x");
    const Outcome o = f.run({"rooms", "--seed", "1", "--scale", "0.25", "--out", "rooms"});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("cannot create the folder rooms"), std::string::npos) << o.err;
    // A private copy of /dev/null, never the system's own.
    if (::mknod((f.work() / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) return;
    // Reached only where the process was allowed to make a device node; elsewhere the test has
    // already ended without a failure.
    const Outcome device = f.run({"run", "--seed", "5", "--max-steps", "30", "--record", "null"});
    EXPECT_EQ(device.status, 1);
    EXPECT_NE(device.err.find("cannot replace null: it is not a regular file"), std::string::npos) << device.err;
    // lstat looks at the name itself. The node must still be a character device, which shows that
    // the record was not moved into its place.
    struct stat null {};
    EXPECT_TRUE(::lstat((f.work() / "null").c_str(), &null) == 0 && S_ISCHR(null.st_mode));
}

// --- Input files ----------------------------------------------------------------------------

// Every file a command reads is a bad input file when it is anything but a regular file of a
// sane size holding what the command wants: exit 1 with one line naming the file, at once.
// A device used to be read without end, a FIFO waited on for ever, a value nested 60,000 deep
// crashed the lab, and card --result and a bad key in --state said 2 (a bad command line).
TEST(LabInputs, ABadInputFileIsAFailureNamingTheFile) {
    LabFolder f("inputs");
    fs::create_directories(f.work() / "folder");
    // Nothing ever writes to this FIFO, so a plain open for reading would wait for ever. The
    // program has to find out what kind of file it is before it reads.
    ASSERT_EQ(::mkfifo((f.work() / "fifo").c_str(), 0644), 0);
    // Making a device node takes a privilege the test may lack. The result is kept so that only
    // the "zero" case is skipped, not the whole test.
    const bool devices = ::mknod((f.work() / "zero").c_str(), S_IFCHR | 0666, ::makedev(1, 5)) == 0;
    put(f.work() / "huge", "");
    fs::resize_file(f.work() / "huge", std::uintmax_t{1} << 30);  // sparse: costs no disk
    // The brackets are balanced, so the text is valid JSON and depth alone is at fault: 60,000
    // levels against a limit of 64.
    put(f.work() / "deep.json", "{\"history\": " + std::string(60'000, '[') + std::string(60'000, ']') + "}");
    put(f.work() / "garbage.json", "{\"id\": ");
    put(f.work() / "badkey.json", R"({"history": "empty", "histroy": "sample"})");
    put(f.work() / "badvalue.json", R"({"run": 3})");

    const struct {
        const char* file;
        const char* why;
    } files[] = {
        {"missing.json", "No such file or directory"},
        {"folder", "it is a folder"},
        {"fifo", "not a regular file"},
        {"zero", "not a regular file"},
        {"huge", "larger than"},
        {"deep.json", "nested deeper than 64 levels"},
    };
    // Each command ends just where its input file belongs, after --result or --state or as the
    // operand of replay, so the file's name can simply be added at the end.
    const std::vector<std::vector<std::string>> commands = {
        {"card", "--out", "card.png", "--result"},
        {"screen", "title", "--out", "screen.png", "--state"},
        {"replay"},
    };
    // args is a copy, because the name is added to it and the command lists are used again for the
    // next file.
    const auto expectBadInput = [&](std::vector<std::string> args, const std::string& file, const char* why) {
        args.push_back(file);
        const Outcome o = f.run(args);
        EXPECT_EQ(o.status, 1) << describe(args) << o.err;
        // The line must name the file as well as the reason, or a user could not tell which input
        // was bad.
        EXPECT_NE(o.err.find(file), std::string::npos) << describe(args) << "-> " << o.err;
        EXPECT_NE(o.err.find(why), std::string::npos) << describe(args) << "-> " << o.err;
        EXPECT_TRUE(oneLine(o.err)) << describe(args) << o.err;
    };
    for (const auto& command : commands) {
        for (const auto& c : files) {
            if (std::string(c.file) == "zero" && !devices) continue;
            // A record is read line by line: its bounds say more than the depth.
            if (command[0] == "replay" && std::string(c.file) == "deep.json") continue;
            expectBadInput(command, c.file, c.why);
        }
    }
    // These files are readable and of a sane size, and fail only on what they hold, so each goes
    // to the one command whose contents it breaks.
    expectBadInput(commands[0], "garbage.json", "is not a run result");
    expectBadInput(commands[1], "badkey.json", "unknown key 'histroy'");
    expectBadInput(commands[1], "badvalue.json", "run must be dailyVictory or practiceDeath or noCard, not 3");
    // Checked once after all the commands: a picture left by any one of them would still be there.
    EXPECT_FALSE(fs::exists(f.work() / "card.png"));
    EXPECT_FALSE(fs::exists(f.work() / "screen.png"));
}

// A card draws a daily's date: a day key longer than one is a bad result file, said at once
// (one of 5 MB took minutes to lay out and draw); a date's length is drawn.
TEST(LabInputs, ACardRefusesADayKeyLongerThanADate) {
    LabFolder f("daykey");
    qv::RunResult result;
    result.outcome = qv::RunOutcome::death;
    const struct {
        std::string dayKey;
        // The bound is on length: 10 characters are drawn and 11 are refused. The last key is 5
        // MiB of the digit 9, which must be refused before any layout begins.
        int status;
    } cases[] = {{"2026-12-17", 0}, {"2026-12-17T", 1}, {std::string(5 << 20, '9'), 1}};
    for (const auto& c : cases) {
        result.mode = qv::RunMode::daily(7, c.dayKey);
        put(f.work() / "result.json", qv::toJson(result).dump());
        // The first case succeeds and leaves a card. Without this removal, that old file would
        // make the refused cases look as if they had drawn one.
        fs::remove(f.work() / "card.png");
        const Outcome o = f.run({"card", "--result", "result.json", "--out", "card.png"});
        EXPECT_EQ(o.status, c.status) << c.dayKey.size() << " bytes: " << o.err;
        EXPECT_EQ(fs::exists(f.work() / "card.png"), c.status == 0) << c.dayKey.size();
        if (c.status != 0) {
            EXPECT_NE(o.err.find("result.json is not a run result: its dayKey"), std::string::npos) << o.err;
            EXPECT_TRUE(oneLine(o.err)) << o.err;
        }
    }
}

// --- Pictures and trees --------------------------------------------------------------------

// The screen's picture and element tree go through the one atomic writer: a link planted at
// the output is replaced, never followed; a full disk keeps the old picture whole; a tree
// that cannot be written fails the command.
TEST(LabWrites, ScreenPicturesAndTreesAreWrittenWholeOrNotAtAll) {
    LabFolder f("screenout");
    put(f.work() / "victim", "precious");
    // The link points at a file whose contents are known, so writing through the link would show
    // as a change to victim.
    fs::create_symlink(f.work() / "victim", f.work() / "linked.png");
    const Outcome linked = f.run({"screen", "settings", "--size", "320x240", "--out", "linked.png"});
    ASSERT_EQ(linked.status, 0) << linked.err;
    EXPECT_EQ(contents(f.work() / "victim"), "precious");
    EXPECT_FALSE(fs::is_symlink(f.work() / "linked.png"));
    // A PNG file starts with the byte 0x89 and then the letters PNG, hence the three characters
    // from position 1.
    EXPECT_EQ(contents(f.work() / "linked.png").substr(1, 3), "PNG");

    put(f.work() / "old.png", "an old picture");
    // The cap of 2000 bytes is below what this picture needs, so the write breaks off midway and
    // the old file must come through unchanged.
    const Outcome full = f.run({"screen", "settings", "--size", "320x240", "--out", "old.png"}, 2000);
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("old.png: File too large"), std::string::npos) << full.err;
    EXPECT_EQ(contents(f.work() / "old.png"), "an old picture");

    // A folder stands where the element tree should go, so the tree fails while the picture's own
    // path is free.
    fs::create_directories(f.work() / "tree");
    const Outcome tree = f.run({"screen", "settings", "--size", "320x240", "--out", "new.png", "--tree", "tree"});
    EXPECT_EQ(tree.status, 1);
    EXPECT_NE(tree.err.find("quorvale-lab screen: cannot replace tree: it is not a regular file"), std::string::npos)
        << tree.err;
    // The two outputs stand or fall together: the picture could have been written, but must not
    // appear without its tree.
    EXPECT_FALSE(fs::exists(f.work() / "new.png"));
    // Covers the three runs above at once: neither the capped write nor the refused tree may leave
    // a temporary file.
    for (const auto& [name, bytes] : f.snapshot()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

}  // namespace
}  // namespace lab::test
