#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "world/Entities.h"

namespace qv {

// One step's input as one line of compact JSON, so a whole run's input can be kept and
// played back (the replay of a run must repeat it exactly). Reals round-trip exactly.
// {"a":[ax,ay],"d":aimDistance?,"m":[mx,my],"b":"ASsdpP"} where each letter is a held or
// pressed button: A attack, S special, s specialPressed, d dodge, p potion, P pause.
std::string toJsonLine(const InputIntent& input);
std::optional<InputIntent> inputFromJsonLine(std::string_view line, std::string* error = nullptr);

}  // namespace qv
