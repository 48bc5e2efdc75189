#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/input/GamepadState.h"

union SDL_Event;
struct _SDL_GameController;

namespace qv {

// A controller's raw readings as SDL reports them: six axes (left x, left y, right x, right y,
// left trigger, right trigger; sticks −32768…32767 with y pointing down, triggers 0…32767) and
// its buttons, both by SDL's own index.
struct RawGamepad {
    static constexpr int kAxes = 6;
    static constexpr int kButtons = 21;
    std::array<std::int16_t, kAxes> axes{};
    std::array<bool, kButtons> buttons{};
};

// Our reading of raw values: sticks scaled to −1…1 with y turned to point up, the d-pad as
// −1/0/1 per axis, triggers as presses (see the threshold in the source), START as the menu.
GamepadState gamepadStateFrom(const RawGamepad& raw);

// The game controllers plugged in, opened as they arrive and closed as they leave. The one in
// use is the controller that last had a button pressed or a stick or trigger moved well
// clear of rest; until one has, or when it leaves, it is the first still plugged in.
// Every controller SDL recognises (its controller database, or one SDL maps itself) has the
// full gamepad layout.
class GameControllers {
public:
    // Starts SDL's controller support (its own reference; SDL must be usable on this thread)
    // and opens every controller already plugged in. Without controller support it stays
    // empty.
    GameControllers();
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    // Opens, closes or marks as used; true when the event was about a controller.
    bool handleEvent(const SDL_Event& event);

    // The state of the controller in use, or none when no controller is plugged in.
    std::optional<GamepadState> current() const;
    std::size_t count() const { return pads_.size(); }
    // SDL's instance id of the controller in use.
    std::optional<std::int32_t> currentId() const;

private:
    struct Pad {
        std::int32_t instance;
        _SDL_GameController* handle;
    };

    void open(int deviceIndex);
    void close(std::int32_t instance);
    const Pad* inUse() const;

    bool started_ = false;
    std::vector<Pad> pads_;  // in the order they were opened
    std::optional<std::int32_t> lastUsed_;
};

}  // namespace qv
