#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "world/RunConfig.h"

namespace qv {
class GameWorld;
}

// One function per lab command; each prints JSON on stdout and returns the exit status.
// Usage errors are thrown as lab::UsageError and reported by main as one line on stderr.
namespace lab {

class Args;

using Command = int (*)(const std::vector<std::string>& args);

struct CommandEntry {
    const char* name;
    const char* summary;
    Command run;
};

int artCommand(const std::vector<std::string>& args);
int dailyCommand(const std::vector<std::string>& args);
int runCommand(const std::vector<std::string>& args);
int replayCommand(const std::vector<std::string>& args);
int sweepCommand(const std::vector<std::string>& args);

// The finished run's result record (with the id and date given, or fixed defaults).
nlohmann::json runResultJson(const qv::GameWorld& world, const std::optional<std::string>& id,
                             const std::optional<std::string>& date);
// A run's configuration from --seed/--daily, --class, --style, --assist and --fragile (as
// JSON, the first line of a recorded run), and the world's configuration from it.
nlohmann::json configFromArgs(const Args& a);
qv::RunConfig runConfig(const nlohmann::json& c);

int cardCommand(const std::vector<std::string>& args);
int kitCommand(const std::vector<std::string>& args);
int uiCommand(const std::vector<std::string>& args);
int dungeonCommand(const std::vector<std::string>& args);
int soundsCommand(const std::vector<std::string>& args);
int roomsCommand(const std::vector<std::string>& args);
int frameCommand(const std::vector<std::string>& args);
int watchCommand(const std::vector<std::string>& args);

}  // namespace lab
