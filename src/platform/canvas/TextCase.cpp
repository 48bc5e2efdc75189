/*
 * Raises text byte by byte; the unsigned cast keeps toupper's argument in range.
 */
#include "platform/canvas/TextCase.h"

#include <cctype>

namespace qv {

std::string upperCased(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace qv
