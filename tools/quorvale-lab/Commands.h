#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "world/Autopilot.h"
#include "world/Date.h"
#include "world/RunConfig.h"
#include "world/Uuid.h"

namespace qv {
class Bitmap;
class GameWorld;
namespace view {
class UiHost;
}
}

// One function per lab command; each prints JSON on stdout and returns the exit status.
// Each reads its whole command line through lab::Args (see Args.h) before doing any work.
// Exit status: 0 done, 1 a bad input file or a failed write (std::runtime_error, naming the
// file), 2 a bad command line (lab::UsageError); main prints either as one line on stderr.
namespace lab {

class Args;

using Command = int (*)(const std::vector<std::string>& args);

struct CommandEntry {
    const char* name;
    const char* summary;  // one line for the program's command list
    const char* help;     // "quorvale-lab NAME --help": the synopsis, then one line per option
    Command run;
};

int artCommand(const std::vector<std::string>& args);
int dailyCommand(const std::vector<std::string>& args);
int runCommand(const std::vector<std::string>& args);
int replayCommand(const std::vector<std::string>& args);
int sweepCommand(const std::vector<std::string>& args);
// The run of --seed N or --daily YYYY-MM-DD, --class, --assist and --fragile.
qv::RunConfig configFromArgs(Args& a);

int cardCommand(const std::vector<std::string>& args);
int kitCommand(const std::vector<std::string>& args);
int uiCommand(const std::vector<std::string>& args);
int screenCommand(const std::vector<std::string>& args);
// The game screens of `screen` (playing, paused, quitDialog): a run's frame with its interface.
bool isGameScreen(const std::string& name);
int gameScreenCommand(const std::vector<std::string>& args);
int dungeonCommand(const std::vector<std::string>& args);
int soundsCommand(const std::vector<std::string>& args);
int roomsCommand(const std::vector<std::string>& args);
int frameCommand(const std::vector<std::string>& args);
int watchCommand(const std::vector<std::string>& args);
int sceneRunCommand(const std::vector<std::string>& args);

class Args;

// The id and date a run's result record is stamped with: --id and --date, or fixed defaults
// (the nil id, the epoch) that keep the output of two runs comparable.
struct ResultStamp {
    qv::Uuid id;
    qv::Date date{};
};
ResultStamp resultStamp(Args& a);

// The options run and sweep share: --class (none: not given), --style (default normal) and
// --max-steps (1 to HeadlessRun::kLongestRun, default HeadlessRun::kDefaultMaxSteps).
std::optional<qv::PlayerClass> playerClassOption(Args& a);
qv::Autopilot::Style styleOption(Args& a);
std::int64_t maxStepsOption(Args& a);

// The finished run's result record.
nlohmann::json runResultJson(const qv::GameWorld& world, const ResultStamp& stamp);

// Writes the bytes to the file completely or not at all (see platform/storage/AtomicFile.h);
// a failure throws std::runtime_error naming the file.
void writeFile(const std::string& path, std::string_view bytes);
// The picture as PNG bytes; a failure throws std::runtime_error naming the file it was for.
std::string pngBytes(const qv::Bitmap& bitmap, const std::string& path);
// A --tree FILE that could not be written fails the command (std::runtime_error naming the
// file), as any other output does.
void requireTreeWritten(const qv::view::UiHost& host);
// Creates the output folder (after the command line has been checked).
void createFolder(const std::string& path);

// Commands that draw text stop at once, naming the files, when a font file of the game's
// faces cannot be loaded: their pictures would otherwise quietly use another face.
void requireFonts();

}  // namespace lab
