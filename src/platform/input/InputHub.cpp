/*
 * Offers each SDL event to the controllers first, then translates what they decline and runs it
 * through the monitors. Both methods dispatch, so an event should go through only one of them.
 */
#include "platform/input/InputHub.h"

#include "platform/input/SdlInput.h"

namespace qv {

std::optional<InputEvent> InputHub::handle(const SDL_Event& event) {
    if (controllers.handleEvent(event)) return std::nullopt;
    const std::optional<InputEvent> input = inputEventFrom(event);
    if (!input) return std::nullopt;
    return monitors.dispatch(*input);
}

bool InputHub::passesOn(const SDL_Event& event) {
    if (controllers.handleEvent(event)) return true;
    const std::optional<InputEvent> input = inputEventFrom(event);
    return !input || monitors.dispatch(*input).has_value();
}

}  // namespace qv
