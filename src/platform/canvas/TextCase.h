#pragma once

#include <string>
#include <string_view>

namespace qv {

// The text in capitals, as titles, class names and banners are shown: ASCII letters are
// raised, every other byte (the UTF-8 of "·" and the like) is kept as it is.
std::string upperCased(std::string_view text);

}  // namespace qv
