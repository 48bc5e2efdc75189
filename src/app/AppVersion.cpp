/*
 * Returns the version strings that the build passes in as macros, and refuses to compile without
 * QV_VERSION.
 */
#include "app/AppVersion.h"

#ifndef QV_VERSION
#error "QV_VERSION comes from the project version in the top CMakeLists.txt"
#endif

namespace qv::AppVersion {

std::string shortVersion() { return QV_VERSION; }
std::string buildNumber() { return QV_BUILD_NUMBER; }
std::string displayText() { return "Quorvale " + shortVersion() + " (" + buildNumber() + ")"; }

}  // namespace qv::AppVersion
