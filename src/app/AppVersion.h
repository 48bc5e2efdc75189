#pragma once

#include <string>

namespace qv {

// The game's version, set once in the build (the project version and build number).
namespace AppVersion {

// "1.0.0"
std::string shortVersion();
// "1"
std::string buildNumber();
// "Quorvale 1.0.0 (1)", as the screens show it.
std::string displayText();

}  // namespace AppVersion
}  // namespace qv
