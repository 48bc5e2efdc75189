#pragma once

#include <string>
#include <vector>

// One function per lab command; each prints JSON on stdout and returns the exit status.
// Usage errors are thrown as lab::UsageError and reported by main as one line on stderr.
namespace lab {

using Command = int (*)(const std::vector<std::string>& args);

struct CommandEntry {
    const char* name;
    const char* summary;
    Command run;
};

int artCommand(const std::vector<std::string>& args);
int dailyCommand(const std::vector<std::string>& args);
int soundsCommand(const std::vector<std::string>& args);
int roomsCommand(const std::vector<std::string>& args);

}  // namespace lab
