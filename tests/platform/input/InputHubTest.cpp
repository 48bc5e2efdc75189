#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>

#include "platform/input/InputHub.h"

namespace qv {
namespace {

SDL_Event keyDown(SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = 3;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = code;
    return e;
}

// The window hands every event to the hub once: what a monitor swallows stops there, every
// other event (keys let through, window events that are not input) goes on to the interface.
TEST(InputHub, PassesOnAllButWhatAMonitorSwallowed) {
    InputHub hub;
    int seen = 0;
    hub.monitors.add([&seen](const InputEvent& event) -> std::optional<InputEvent> {
        ++seen;
        if (event.type == InputEvent::Type::keyDown && event.scancode == SDL_SCANCODE_P) return std::nullopt;
        return event;
    });
    EXPECT_FALSE(hub.passesOn(keyDown(SDL_SCANCODE_P)));
    EXPECT_TRUE(hub.passesOn(keyDown(SDL_SCANCODE_RETURN)));
    SDL_Event moved{};
    moved.type = SDL_WINDOWEVENT;
    moved.window.event = SDL_WINDOWEVENT_MOVED;
    EXPECT_TRUE(hub.passesOn(moved));
    EXPECT_EQ(seen, 2);
}

}  // namespace
}  // namespace qv
