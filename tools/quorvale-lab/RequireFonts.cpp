/*
 * Registers the game's fonts and throws one error listing every file that was refused.
 */
#include <stdexcept>
#include <string>

#include "Commands.h"
#include "platform/canvas/Font.h"

namespace lab {

void requireFonts() {
    const std::vector<std::string>& refused = qv::registerFonts();
    if (refused.empty()) return;
    std::string names;
    // The separator is skipped before the first name, giving "a.ttf, b.ttf".
    for (const std::string& file : refused) names += (names.empty() ? "" : ", ") + file;
    throw std::runtime_error("cannot load the font files " + names + " (install fonts-lato and fonts-dejavu-core)");
}

}  // namespace lab
