/*
 * Keeps handlers in the order they were added and passes each event along that chain until one
 * swallows it.
 */
#include "platform/input/InputMonitors.h"

#include <algorithm>

namespace qv {

InputMonitors::Token InputMonitors::add(Handler handler) {
    // Tokens count up and are not handed out again, so an old one cannot remove a later handler.
    const Token token = next_++;
    handlers_.push_back({token, std::move(handler)});
    return token;
}

void InputMonitors::remove(Token token) {
    std::erase_if(handlers_, [token](const Entry& e) { return e.token == token; });
}

std::optional<InputEvent> InputMonitors::dispatch(const InputEvent& event) {
    // Handlers may change the list while it is walked, so the walk follows a copy of the tokens.
    std::vector<Token> order;
    order.reserve(handlers_.size());
    for (const Entry& e : handlers_) order.push_back(e.token);
    std::optional<InputEvent> current = event;
    for (Token token : order) {
        auto it = std::find_if(handlers_.begin(), handlers_.end(), [token](const Entry& e) { return e.token == token; });
        if (it == handlers_.end()) continue;
        // Called through a copy: the handler may remove itself (and so its own storage).
        Handler handler = it->handler;
        // Each handler receives what the previous one returned, which may be an altered event.
        current = handler(*current);
        if (!current) break;
    }
    return current;
}

}  // namespace qv
