#pragma once

#include <optional>
#include <string>

namespace qv::view {

// The system clipboard's text (through SDL's video subsystem, which must be initialised).
bool setClipboardText(const std::string& text);
std::optional<std::string> clipboardText();

}  // namespace qv::view
