#include <cstdio>

#include "Args.h"
#include "Commands.h"

namespace lab {

// Filled in with the daily calendar.
int dailyCommand(const std::vector<std::string>& args) {
    Args a(args, {"date"}, {});
    std::puts("{}");
    return 0;
}

}  // namespace lab
