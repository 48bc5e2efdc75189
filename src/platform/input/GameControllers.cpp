#include "platform/input/GameControllers.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace qv {
namespace {

static_assert(RawGamepad::kAxes == SDL_CONTROLLER_AXIS_MAX);
static_assert(RawGamepad::kButtons == SDL_CONTROLLER_BUTTON_MAX);

// A trigger counts as pressed from half its pull on (16383 of SDL's 0…32767). That is the
// point at which SDL itself turns an axis into a button press when a controller's mapping binds
// one to the other, so a pad with digital triggers (reported as 0 or full pull) and a pad with
// analog ones behave alike; and a trigger resting slightly off zero, or brushed in passing,
// neither attacks nor fires a special.
constexpr int kTriggerPressed = SDL_JOYSTICK_AXIS_MAX / 2;

// A stick or trigger has to move this far from rest before its controller counts as the one
// in use, so that an idle pad's drift does not take over from the one being played.
constexpr int kUseThreshold = 8000;

double stickValue(std::int16_t v) {
    return std::clamp(double(v) / double(SDL_JOYSTICK_AXIS_MAX), -1.0, 1.0);
}

}  // namespace

GamepadState gamepadStateFrom(const RawGamepad& raw) {
    const auto axis = [&](SDL_GameControllerAxis a) { return raw.axes[std::size_t(a)]; };
    const auto button = [&](SDL_GameControllerButton b) { return raw.buttons[std::size_t(b)]; };
    GamepadState s;
    // SDL's y axes point down; ours point up.
    s.leftStick = {stickValue(axis(SDL_CONTROLLER_AXIS_LEFTX)), -stickValue(axis(SDL_CONTROLLER_AXIS_LEFTY))};
    s.rightStick = {stickValue(axis(SDL_CONTROLLER_AXIS_RIGHTX)), -stickValue(axis(SDL_CONTROLLER_AXIS_RIGHTY))};
    s.dpad.x = (button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) ? 1.0 : 0.0) - (button(SDL_CONTROLLER_BUTTON_DPAD_LEFT) ? 1.0 : 0.0);
    s.dpad.y = (button(SDL_CONTROLLER_BUTTON_DPAD_UP) ? 1.0 : 0.0) - (button(SDL_CONTROLLER_BUTTON_DPAD_DOWN) ? 1.0 : 0.0);
    s.leftTrigger = axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT) >= kTriggerPressed;
    s.rightTrigger = axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) >= kTriggerPressed;
    s.buttonA = button(SDL_CONTROLLER_BUTTON_A);
    s.buttonB = button(SDL_CONTROLLER_BUTTON_B);
    s.buttonX = button(SDL_CONTROLLER_BUTTON_X);
    s.buttonY = button(SDL_CONTROLLER_BUTTON_Y);
    s.leftShoulder = button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    s.rightShoulder = button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    s.menu = button(SDL_CONTROLLER_BUTTON_START);
    return s;
}

GameControllers::GameControllers() {
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
}

GameControllers::~GameControllers() {
    for (const Pad& pad : pads_) SDL_GameControllerClose(pad.handle);
    pads_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GameControllers::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (instance < 0) return;
    // SDL also announces the controllers that were plugged in before we looked.
    if (std::any_of(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instance == instance; })) return;
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (handle == nullptr) return;
    pads_.push_back({instance, handle});
}

void GameControllers::close(std::int32_t instance) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instance == instance; });
    if (it == pads_.end()) return;
    SDL_GameControllerClose(it->handle);
    pads_.erase(it);
    if (lastUsed_ == instance) lastUsed_.reset();
}

bool GameControllers::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        if (started_) open(event.cdevice.which);  // a device index
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        close(event.cdevice.which);  // an instance id
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
        lastUsed_ = event.cbutton.which;
        return true;
    case SDL_CONTROLLERAXISMOTION:
        if (std::abs(int(event.caxis.value)) >= kUseThreshold) lastUsed_ = event.caxis.which;
        return true;
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERDEVICEREMAPPED:
        return true;
    default:
        return false;
    }
}

const GameControllers::Pad* GameControllers::inUse() const {
    if (lastUsed_) {
        for (const Pad& p : pads_) {
            if (p.instance == *lastUsed_) return &p;
        }
    }
    return pads_.empty() ? nullptr : &pads_.front();
}

std::optional<std::int32_t> GameControllers::currentId() const {
    const Pad* pad = inUse();
    if (pad == nullptr) return std::nullopt;
    return pad->instance;
}

std::optional<GamepadState> GameControllers::current() const {
    const Pad* pad = inUse();
    if (pad == nullptr) return std::nullopt;
    RawGamepad raw;
    for (int a = 0; a < RawGamepad::kAxes; ++a) {
        raw.axes[std::size_t(a)] = SDL_GameControllerGetAxis(pad->handle, SDL_GameControllerAxis(a));
    }
    for (int b = 0; b < RawGamepad::kButtons; ++b) {
        raw.buttons[std::size_t(b)] = SDL_GameControllerGetButton(pad->handle, SDL_GameControllerButton(b)) != 0;
    }
    return gamepadStateFrom(raw);
}

}  // namespace qv
