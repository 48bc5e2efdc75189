/*
 * Wraps SDL's clipboard calls in standard types, reporting failure as false or as no text.
 */
#include "platform/ui/Clipboard.h"

#include <SDL.h>

namespace qv::view {

bool setClipboardText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

std::optional<std::string> clipboardText() {
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* raw = SDL_GetClipboardText();
    if (!raw) return std::nullopt;
    std::string text(raw);
    // SDL's string belongs to the caller.
    SDL_free(raw);
    return text;
}

}  // namespace qv::view
