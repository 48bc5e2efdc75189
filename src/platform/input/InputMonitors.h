#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/input/InputEvent.h"

namespace qv {

// The window's input events pass through these handlers before any view or menu sees them.
// A handler returns the event to pass it on, or nothing to swallow it. The frame loop owns
// one and dispatches every translated event through it; readers add and remove themselves.
class InputMonitors {
public:
    using Handler = std::function<std::optional<InputEvent>(const InputEvent&)>;
    using Token = std::uint64_t;

    Token add(Handler handler);
    // Unknown tokens are ignored, so removing twice is harmless.
    void remove(Token token);
    std::size_t size() const { return handlers_.size(); }

    // Runs the event through the handlers in the order they were added, stopping at the first
    // that swallows it; returns what is left for the views and menus. A handler may add or
    // remove handlers while it runs: the ones removed are not called, the ones added wait for
    // the next event.
    std::optional<InputEvent> dispatch(const InputEvent& event);

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    Token next_ = 1;
};

}  // namespace qv
