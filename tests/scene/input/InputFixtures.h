#pragma once

// A world standing in a plain start room with the player at a known point and no one else,
// for the input readers to aim in; and the view a reader sees at 1280 × 720 points.

#include <cstdint>
#include <optional>

#include "platform/input/InputEvent.h"
#include "platform/input/Scancode.h"
#include "scene/input/KeyboardMouseInput.h"
#include "world/GameWorld.h"
#include "world/WorldFixtures.h"

namespace qv::inputtest {

inline constexpr Vec2 kPlayer{480, 288};

inline GameWorld emptyWorld(PlayerClass cls = PlayerClass::knight) {
    GameWorld world(fixture::twoRooms(), fixture::config(7, cls));
    world.enemies.clear();
    world.boss.reset();
    world.player.pos = kPlayer;
    return world;
}

inline Enemy enemyAt(Vec2 pos, std::int64_t id = 1) {
    Enemy e;
    e.id = id;
    e.pos = pos;
    e.alive = true;
    e.spawnTimer = 0;
    return e;
}

inline constexpr std::uint32_t kWindow = 1;

// A 1280 × 720 scene fills the window; the world is 1.25 × larger, its origin at (40, 0).
inline constexpr SceneFit kFit{{40, 0}, 1.25};

// The window point over a world point, with the fit above.
inline WindowPoint windowPointOver(Vec2 world) {
    return {40 + world.x * 1.25, 720 - world.y * 1.25};
}

inline InputViewInfo gameView() {
    InputViewInfo info;
    info.windowId = kWindow;
    info.frame = {0, 0, 1280, 720};
    info.hasScene = true;
    info.pauseButton = InputViewInfo::PauseButton{{1240, 680}, 1.0};
    return info;
}

inline InputEvent keyDown(std::uint16_t code, Modifiers mods = {}, bool repeat = false) {
    return InputEvent::key(InputEvent::Type::keyDown, code, mods, repeat, kWindow);
}
inline InputEvent keyUp(std::uint16_t code, Modifiers mods = {}) {
    return InputEvent::key(InputEvent::Type::keyUp, code, mods, false, kWindow);
}
inline InputEvent mouse(InputEvent::Type type, WindowPoint at) { return InputEvent::mouse(type, at, kWindow); }

inline constexpr Modifiers kShift{.shift = true};
inline constexpr Modifiers kCtrl{.control = true};

}  // namespace qv::inputtest
