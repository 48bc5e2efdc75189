#include "scene/input/KeyboardMouseInput.h"

#include <cmath>

#include "platform/input/Scancode.h"
#include "scene/input/InputRouter.h"
#include "world/GameWorld.h"

namespace qv {
namespace {

using Type = InputEvent::Type;

bool isShiftKey(std::uint16_t code) { return code == scancode::leftShift || code == scancode::rightShift; }

// The side of the pause button's clickable square, in points at ui scale 1.
constexpr double kPauseButtonSide = 64;
// Seconds without mouse movement after which a held attack or special aims by itself.
constexpr double kMouseIdleSeconds = 3;
// A mouse this close to the player gives no direction.
constexpr double kMouseDeadRadius = 4;

}  // namespace

const std::set<std::uint16_t>& KeyboardMouseInput::gameKeys() {
    using namespace scancode;
    static const std::set<std::uint16_t> keys = {w, up, s, down, a, left, d, right, j,
                                                 k, e, l, space, f, q, p, escape};
    return keys;
}

KeyboardMouseInput::KeyboardMouseInput(Clock clock) : clock_(std::move(clock)) {}

KeyboardMouseInput::~KeyboardMouseInput() { detach(); }

void KeyboardMouseInput::attach(InputMonitors& monitors) {
    if (monitors_ != nullptr) return;
    monitors_ = &monitors;
    monitor_ = monitors.add([this](const InputEvent& event) { return handleEvent(event); });
}

void KeyboardMouseInput::detach() {
    if (monitors_ != nullptr) {
        monitors_->remove(monitor_);
        monitors_ = nullptr;
        monitor_ = 0;
    }
    reset();
}

void KeyboardMouseInput::reset() {
    keys.clear();
    leftMouse = false;
    rightMouse = false;
    shiftDown = false;
    latchDodge = false;
    latchPotion = false;
    latchSpecial = false;
    latchPause = false;
}

// Releases still count while the game is not listening, so that nothing released during a
// pause (or in another window) is still held when play resumes. Nothing is pressed here.
void KeyboardMouseInput::releaseWhileInactive(const InputEvent& event) {
    switch (event.type) {
    case Type::keyUp:
        keys.erase(event.scancode);
        if (isShiftKey(event.scancode)) shiftDown = shiftDown && event.modifiers.shift;
        break;
    case Type::leftMouseUp:
        leftMouse = false;
        break;
    case Type::rightMouseUp:
        rightMouse = false;
        break;
    default:
        break;
    }
}

std::optional<InputEvent> KeyboardMouseInput::handleEvent(const InputEvent& event) {
    // The window losing focus (or being minimised or hidden) means the game will not see the
    // releases of whatever is held: forget it all, whether or not the game is listening.
    if (event.type == Type::focusLost) {
        reset();
        return event;
    }
    std::optional<InputViewInfo> info;
    if (isActive() && view) info = view();
    if (!info || info->windowId != event.windowId) {
        releaseWhileInactive(event);
        return event;
    }

    switch (event.type) {
    case Type::leftMouseDown:
        updateMousePoint(event, *info);
        if (onPauseButton(*info)) {
            latchPause = true;
        } else {
            leftMouse = true;
        }
        return std::nullopt;
    case Type::leftMouseUp:
        leftMouse = false;
        return event;
    case Type::rightMouseDown:
        updateMousePoint(event, *info);
        rightMouse = true;
        latchSpecial = true;
        return std::nullopt;
    case Type::rightMouseUp:
        rightMouse = false;
        return event;
    case Type::mouseMoved:
        updateMousePoint(event, *info);
        return event;
    case Type::keyDown:
    case Type::keyUp:
        break;
    default:
        return event;
    }

    // Shift plays dodge by itself, like a modifier: each change to "some Shift held" counts
    // once, and the key event still goes on to whoever else wants Shift.
    if (isShiftKey(event.scancode)) {
        const bool shift = event.modifiers.shift;
        if (shift && !shiftDown) latchDodge = true;
        shiftDown = shift;
        return event;
    }

    const bool gameKey = gameKeys().count(event.scancode) != 0;
    if (event.type == Type::keyUp) {
        keys.erase(event.scancode);
        if (gameKey) return std::nullopt;
        return event;
    }
    // Ctrl (and the GUI key) combinations are menu shortcuts: Ctrl-D must stay Ctrl-D.
    if (event.modifiers.control || event.modifiers.gui) return event;
    if (!gameKey) return event;
    if (!event.repeat) {
        using namespace scancode;
        switch (event.scancode) {
        case f:
        case q: latchPotion = true; break;
        case e:
        case k: latchSpecial = true; break;
        case p:
        case escape: latchPause = true; break;
        case l:
        case space: latchDodge = true; break;
        default: break;
        }
    }
    keys.insert(event.scancode);
    return std::nullopt;
}

void KeyboardMouseInput::updateMousePoint(const InputEvent& event, const InputViewInfo& info) {
    if (!info.hasScene) return;
    const auto point = info.frame.scenePoint(event.point);
    if (!point) return;
    mouseScenePoint = Vec2{point->x, point->y};
    lastMouseMove = clock_();
}

// The pause button's square, as a rectangle test: its left and bottom edges belong to it.
bool KeyboardMouseInput::onPauseButton(const InputViewInfo& info) const {
    if (!info.pauseButton || !mouseScenePoint) return false;
    const double side = kPauseButtonSide * info.pauseButton->ui;
    const double minX = info.pauseButton->centre.x - side / 2;
    const double minY = info.pauseButton->centre.y - side / 2;
    const Vec2 m = *mouseScenePoint;
    return m.x >= minX && m.x < minX + side && m.y >= minY && m.y < minY + side;
}

InputIntent KeyboardMouseInput::poll(const GameWorld& world, const SceneFit& scene) {
    using namespace scancode;
    InputIntent input;

    const double y = ((held(w) || held(up)) ? 1.0 : 0.0) - ((held(s) || held(down)) ? 1.0 : 0.0);
    const double x = ((held(d) || held(right)) ? 1.0 : 0.0) - ((held(a) || held(left)) ? 1.0 : 0.0);
    const double length = std::sqrt(x * x + y * y);
    if ((std::abs(x) >= 1e-9 || std::abs(y) >= 1e-9) && length > 1e-9) input.move = Vec2{x / length, y / length};

    input.attack = leftMouse || held(j);
    input.special = rightMouse || held(k) || held(e);

    input.specialPressed = latchSpecial;
    input.dodgePressed = latchDodge;
    input.potionPressed = latchPotion;
    input.pausePressed = latchPause;
    latchSpecial = latchDodge = latchPotion = latchPause = false;

    const bool idle = clock_() - lastMouseMove >= kMouseIdleSeconds && !leftMouse && !rightMouse;
    if (!mouseScenePoint || idle) {
        if (input.attack || input.special) InputRouter::aimAtNearest(input, world);
    } else {
        const Vec2 worldPoint = (*mouseScenePoint - scene.worldOrigin) / scene.fitScale;
        const Vec2 v = worldPoint - world.player.pos;
        const double dist = v.length();
        if (dist > kMouseDeadRadius) {
            input.aim = v / dist;
            input.aimDistance = dist;
        }
    }
    return input;
}

}  // namespace qv
