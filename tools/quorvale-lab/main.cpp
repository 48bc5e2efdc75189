/*
 * Looks up the command named by the first argument in a table, runs it with the remaining
 * arguments and turns the result into the exit status. The same table supplies the command list
 * and the help texts, so an entry added there can be run and is listed without further changes.
 * Commands report trouble by returning a status or by throwing: a usage error becomes 2, another
 * standard exception 1. Statuses returned normally, and those of the help output, pass through a
 * last check that standard output was really written.
 */
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "Args.h"
#include "Commands.h"
#include "platform/storage/SaveSignals.h"

namespace {

// Every command's help: the synopsis, then its options with what each accepts. The ranges
// written here are the ones the commands check.
const lab::CommandEntry kCommands[] = {
    {"art", "every named texture as PNG plus a contact sheet",
     "art --out DIR [--zoom N] [--match TEXT]\n"
     "  --out DIR      writes DIR/<key>.png for every texture and the contact sheet DIR/sheet.png\n"
     "  --zoom N       enlarges the sheet's pictures N times: 1 to 16, as far as the sheet stays within\n"
     "                 32767 pixels a side (default 1)\n"
     "  --match TEXT   only the textures whose key contains TEXT (it must match at least one)\n",
     lab::artCommand},
    {"daily", "today's (or --date's) day key, day number, seed, display date and countdown",
     "daily [--date YYYY-MM-DD | YYYY-MM-DDTHH:MM:SS[.ffffff]Z]\n"
     "  --date D       the UTC day or moment to describe (default now)\n",
     lab::dailyCommand},
    {"run", "plays a whole run with the autopilot and prints its result, step count and trace",
     "run [--seed N | --daily YYYY-MM-DD] [--class C] [--style S] [--assist] [--fragile]\n"
     "    [--max-steps K] [--record FILE] [--id UUID] [--date YYYY-MM-DDTHH:MM:SSZ]\n"
     "  --seed N       the dungeon's seed: 0 to 18446744073709551615 (default 0)\n"
     "  --daily D      the daily dungeon of that UTC day instead\n"
     "  --class C      knight, archer or alchemist (default knight)\n"
     "  --style S      the autopilot's style: normal or passive (default normal)\n"
     "  --assist       the player takes no damage\n"
     "  --fragile      the player starts with one half-heart\n"
     "  --max-steps K  cuts the run off after K steps: 1 to 216000, one simulated hour (default 36000)\n"
     "  --record FILE  writes the run's record (configuration, step cap, inputs, trace) for replay\n"
     "  --id, --date   the result record's id and date (default the nil id and the epoch)\n",
     lab::runCommand},
    {"replay", "plays a recorded run back through a fresh world and checks its trace",
     "replay FILE [--id UUID] [--date YYYY-MM-DDTHH:MM:SSZ]\n"
     "  FILE           a record written by run --record; the run is played with the record's own\n"
     "                 configuration and step cap and must leave the recorded trace (else exit 1)\n"
     "  --id, --date   the result record's id and date\n",
     lab::replayCommand},
    {"sweep", "plays many autopilot runs on all cores: win rate and median length per class",
     "sweep [--from N] [--count N] [--class C] [--style S] [--max-steps K]\n"
     "  --from N       the first seed: 0 to 18446744073709551615 (default 1)\n"
     "  --count N      how many seeds: 1 to 1000000 (default 300)\n"
     "  --class C      only knight, archer or alchemist (default all three)\n"
     "  --style S      normal or passive (default normal)\n"
     "  --max-steps K  each run's step cap: 1 to 216000 (default 36000)\n",
     lab::sweepCommand},
    {"dungeon", "the dungeon of a seed or a day as compact JSON, or its fingerprint",
     "dungeon (--seed N | --daily YYYY-MM-DD) [--fingerprint]\n"
     "  --seed N       0 to 18446744073709551615\n"
     "  --daily D      the daily dungeon of that UTC day\n"
     "  --fingerprint  prints the dungeon's digest instead of the dungeon\n",
     lab::dungeonCommand},
    {"sounds", "renders every effect, coin chime and music loop; lists their levels",
     "sounds [--out DIR] [--threads N]\n"
     "  --out DIR      also writes every buffer as DIR/<name>.wav (32-bit float, mono, 44100 Hz)\n"
     "  --threads N    render threads: 0 to 64, 0 for one per hardware thread (default 0)\n",
     lab::soundsCommand},
    {"rooms", "the nine room pictures of a dungeon and every door look, as PNG",
     "rooms --seed N --out DIR [--scale S]\n"
     "  --seed N       the dungeon's seed: 0 to 18446744073709551615\n"
     "  --out DIR      writes DIR/room-<index>.png and DIR/doors.png\n"
     "  --scale S      pixels per point: 0.25 to 8 (default 2)\n",
     lab::roomsCommand},
    {"frame", "a run's frame as the game scene draws it, offscreen; or a numbered sequence of frames",
     "frame --seed N | --daily YYYY-MM-DD [--class C] [--step K] [--size WxH] [--scale S] [--touch]\n"
     "      [--banner TEXT] --out FILE.png\n"
     "frame ... --frames K [--every N] --out DIR\n"
     "  --class C      knight, archer or alchemist (default knight)\n"
     "  --step K       world steps played by the autopilot first: 0 to 1000000 (default 0)\n"
     "  --size WxH     the scene's size in points, each side 1 to 8192 (default 1280x720)\n"
     "  --scale S      pixels per point: 0.25 to 4 (default 1)\n"
     "  --touch        shows the on-screen controls\n"
     "  --banner TEXT  a banner started half a second before the frame\n"
     "  --frames K     writes K frames (1 to 10000) into DIR as frame-0001.png ...\n"
     "  --every N      scene frames between two written frames: 1 to 100000 (default 1)\n",
     lab::frameCommand},
    {"scene-run", "a whole autopilot run through the game scene, drawn offscreen: result, sounds, banners, frame times",
     "scene-run --seed N | --daily YYYY-MM-DD [--class C] [--time-scale X] [--size WxH]\n"
     "          [--frames-out DIR [--every K]]\n"
     "  --class C        knight, archer or alchemist (default knight)\n"
     "  --time-scale X   simulated seconds per real second: 0.01 to 64 (default 1)\n"
     "  --size WxH       the scene's size in points, each side 1 to 8192 (default 1280x720)\n"
     "  --frames-out DIR writes every K-th frame into DIR\n"
     "  --every K        1 to 1000000 (default 1)\n",
     lab::sceneRunCommand},
    {"watch", "a run played in a window, by the autopilot or (--manual) by you",
     "watch --seed N | --daily YYYY-MM-DD [--class C] [--time-scale X] [--frames N] [--software]\n"
     "      [--manual]\n"
     "  --class C        knight, archer or alchemist (default knight)\n"
     "  --time-scale X   simulated seconds per real second: 0.01 to 64 (default 1)\n"
     "  --frames N       stops after N frames: 1 to 100000000 (default: when the window closes)\n"
     "  --software       SDL's software renderer instead of OpenGL\n"
     "  --manual         keyboard, mouse or game controller play instead of the autopilot\n",
     lab::watchCommand},
    {"card", "a run's 1080x1350 share card as PNG, from an autopilot run or a stored result",
     "card --seed N | --daily YYYY-MM-DD [--class C] [--style S] [--assist] [--fragile] [--best] --out FILE.png\n"
     "card --result FILE.json [--best] --out FILE.png\n"
     "  --result FILE  a stored run result record instead of an autopilot run\n"
     "  --best         shows the personal-best badge\n",
     lab::cardCommand},
    {"kit", "one picture of every piece of the neon interface kit",
     "kit [--size WxH] --out FILE.png\n"
     "  --size WxH     the sheet's size in points, each side 1 to 8192 (default 1280x1600)\n",
     lab::kitCommand},
    {"ui", "a menu screen of the interface layer over a backdrop, with its element tree",
     "ui [--width W] [--height H] [--scale S] [--pressed] [--tree FILE.json] [--window [--frames N]] --out FILE.png\n"
     "  --width, --height  the window's size in points: 64 to 4096 (default 1280 x 800)\n"
     "  --scale S          pixels per point: 1 to 3 (default 1)\n",
     lab::uiCommand},
    {"screen", "one screen of the game from a fixture of the model, offscreen, with its element tree",
     "screen NAME [--size WxH] [--state FILE.json] [--history sample|empty] [--service off|signedIn]\n"
     "       [--board daily|allTime] [--mode daily|practice] [--run dailyVictory|practiceDeath|noCard]\n"
     "       --out FILE.png [--tree FILE.json]\n"
     "  NAME           title, classSelect, results, settings, history, leaderboard, playing, paused or\n"
     "                 quitDialog (the last three: a run's frame with the interface over it)\n"
     "  --size WxH     the window's size in points, each side 1 to 8192 (default 1280x800)\n"
     "  --state FILE   a JSON object of the fixture's choices, keys history, service, board, mode and run\n"
     "                 with the values of the flags below it, e.g. {\"history\": \"empty\", \"run\": \"noCard\"};\n"
     "                 a flag given as well wins\n",
     lab::screenCommand},
};

void commandList() {
    // These statuses are a contract for scripts. Status 2 comes from the usage error handler and
    // from a missing or unknown command; status 1 comes from the general exception handler, from a
    // failed flush or from a command's own return value.
    std::printf(
                 "usage: quorvale-lab COMMAND [options]   (quorvale-lab COMMAND --help for its options)\n"
                 "Exit status: 0 done, 1 a bad input file or a failed write, 2 a bad command line.\n"
                 "commands:\n");
    // Names are padded to ten columns so that the summaries line up; the longest now, scene-run,
    // has nine letters. A name longer than ten would push its own summary to the right.
    for (const auto& c : kCommands) std::printf("  %-10s %s\n", c.name, c.summary);
}

// Looks for --help at any position and before the command parses anything, so "sweep --count 0
// --help" prints the help and does not complain about the count. It also matches where an option's
// value would stand, so no command can receive the text --help as a value.
bool wantsHelp(const std::vector<std::string>& args) {
    return std::find(args.begin(), args.end(), "--help") != args.end();
}

// Output that cannot be written (a full disk behind a redirection) is a failure too.
int finished(int status) {
    // Standard output is usually buffered when redirected, so a command's puts can succeed
    // although the disk is full; the error shows only when the buffer is flushed. The ferror test
    // adds failures from earlier writes, which a later successful flush would not report.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        // The message goes to standard error because standard output is the stream that failed.
        // The returned 1 replaces whatever status the command gave, so a lost report does not pass
        // as success.
        std::fprintf(stderr, "quorvale-lab: cannot write the standard output\n");
        return 1;
    }
    return status;
}

}  // namespace

// In sanitizer builds the leak checker lists the library caches it was told to ignore after
// every run; the lab's error output stays the one line a user (and its tests) expect.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

// The order matters here: the argument count is checked before argv is read, and the signal
// protection is in place before any command can write a file. Once a table entry matches, every
// path through the loop body returns, so the lines after the loop are reached only for an unknown
// name.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: quorvale-lab COMMAND [options] (quorvale-lab --help lists the commands)\n");
        return 2;
    }
    // A write past the file-size limit fails (exit 1, the old file kept) instead of killing us.
    qv::protectSavesFromSignals();
    // Reading argv[1] relies on the check above, which leaves at least two entries.
    const std::string name = argv[1];
    // The command sees only what follows its name: "quorvale-lab sweep --count 5" has argc 4 and
    // gives the two strings --count and 5. With argc 2 both ends of the range meet and the list is
    // empty.
    std::vector<std::string> args(argv + 2, argv + argc);
    // Only a --help in first place lists the commands; after a command name it asks for that
    // command's own help.
    if (name == "--help") {
        commandList();
        return finished(0);
    }
    for (const auto& c : kCommands) {
        // The match is exact and case-sensitive, so neither "Sweep" nor an abbreviation such as
        // "sw" finds an entry.
        if (name != c.name) continue;
        if (wantsHelp(args)) {
            // The help text starts with the command's name and ends with its own newline, so
            // nothing is added around it. It is passed as an argument and not as the format, so a
            // percent sign in it would print as written.
            std::printf("usage: quorvale-lab %s", c.help);
            return finished(0);
        }
        try {
            // The command runs first and its output is flushed afterwards, still inside the try
            // block. If it throws, the final check is skipped and one of the handlers below
            // chooses the status.
            return finished(c.run(args));
        } catch (const lab::UsageError& e) {
            // This handler must stay ahead of the general one, since handlers are tried in order
            // and a std::exception handler placed first would take any exception derived from it.
            // A sweep whose seeds pass 2^64 - 1 ends here, with a pointer to the command's help.
            std::fprintf(stderr, "quorvale-lab %s: %s (see quorvale-lab %s --help)\n", c.name, e.what(), c.name);
            return 2;
        } catch (const std::exception& e) {
            // Failures while working arrive here, such as the ui command's runtime_error when the
            // window cannot be read back. The arguments were not at fault, so the message leaves
            // out the hint about --help.
            std::fprintf(stderr, "quorvale-lab %s: %s\n", c.name, e.what());
            return 1;
        }
    }
    // The name is echoed in quotes so that a typing error or a stray space is easy to spot.
    std::fprintf(stderr, "quorvale-lab: unknown command '%s' (quorvale-lab --help lists the commands)\n", name.c_str());
    return 2;
}
