#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "Args.h"
#include "Commands.h"

namespace {

const lab::CommandEntry kCommands[] = {
    {"art", "draw every named texture; --out DIR writes DIR/<key>.png and a contact sheet DIR/sheet.png (--zoom N enlarges it)", lab::artCommand},
    {"daily", "today's (or --date's) day key, day number, seed, display date and countdown", lab::dailyCommand},
    {"run", "plays a whole run with the autopilot and prints its result, step count and trace", lab::runCommand},
    {"replay", "plays a recorded run's inputs back through a fresh world (replay FILE)", lab::replayCommand},
    {"sweep", "plays many autopilot runs on all cores: win rate and median length per class", lab::sweepCommand},
    {"dungeon", "the dungeon of --seed N or of the --daily YYYY-MM-DD as compact JSON; --fingerprint prints its digest", lab::dungeonCommand},
    {"sounds", "render every effect, coin chime and music loop; --out DIR writes them as WAV files", lab::soundsCommand},
    {"card", "renders a run's 1080x1350 share card: an autopilot run (--seed N | --daily YYYY-MM-DD, --class, --style, --best) or --result FILE.json, into --out FILE.png", lab::cardCommand},
    {"kit", "one picture of every piece of the neon interface kit, --size WxH (default 1280x1600), into --out FILE.png", lab::kitCommand},
    {"ui", "a menu screen of the interface layer over a backdrop, --width --height --scale [--pressed], into --out FILE.png (--tree FILE: its element tree)", lab::uiCommand},
    {"frame", "a run's frame drawn offscreen: --seed N | --daily D, --class C, [--step K] [--size WxH] [--scale S] --out FILE.png", lab::frameCommand},
    {"watch", "the autopilot plays a run in a window: --seed N | --daily D, --class C, [--time-scale X] [--frames N] [--software]", lab::watchCommand},
    {"rooms", "the nine room pictures of --seed's dungeon (--scale, default 2) and every door look, into --out", lab::roomsCommand},
};

void usage() {
    std::fprintf(stderr, "usage: quorvale-lab <command> [options]\ncommands:\n");
    for (const auto& c : kCommands) std::fprintf(stderr, "  %-10s %s\n", c.name, c.summary);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        usage();
        return 2;
    }
    const std::string name = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    for (const auto& c : kCommands) {
        if (name != c.name) continue;
        try {
            return c.run(args);
        } catch (const lab::UsageError& e) {
            std::fprintf(stderr, "quorvale-lab %s: %s\n", c.name, e.what());
            return 2;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "quorvale-lab %s: %s\n", c.name, e.what());
            return 1;
        }
    }
    std::fprintf(stderr, "quorvale-lab: unknown command '%s'\n", name.c_str());
    usage();
    return 2;
}
