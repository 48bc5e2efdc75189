#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "audio/AudioManager.h"
#include "platform/canvas/Bitmap.h"
#include "platform/dispatch/BackgroundWorker.h"
#include "platform/dispatch/MainQueue.h"
#include "scene/GameScene.h"
#include "world/Dungeon.h"

namespace qv {

// What the game's context hands a scene: the test program's sound manager, main queue and
// worker (SceneContextEnvironment builds them).
inline SceneServices contextServices() {
    return {&AudioManager::shared(), &MainQueue::main(), &BackgroundWorker::shared(), {}};
}

// A scene over a real dungeon that stands still (no input), with its own background worker
// and main queue so a test decides when background room pictures come back, and a room
// painter that draws a tiny picture (or fails, when the test says so).
struct QuietScene {
    explicit QuietScene(PlayerClass cls = PlayerClass::knight, bool realRooms = false) {
        RunConfig config;
        config.seed = 7;
        config.playerClass = cls;
        scene = std::make_shared<GameScene>(GameWorld(Dungeon::generate(config.seed), config), SceneOptions{},
                                            [](const GameWorld&, GameScene&) { return InputIntent{}; });
        scene->services.worker = &worker;
        scene->services.queue = &queue;
        if (!realRooms) {
            scene->roomPainter = [this](const Room& room, double) -> std::optional<Bitmap> {
                ++painted;
                if (failing && failing(room.id)) return std::nullopt;
                return Bitmap(2, 2, 8, std::vector<std::uint8_t>(16, 0xff));
            };
        }
    }
    ~QuietScene() {
        worker.waitIdle();
        scene.reset();
        queue.drain();
    }
    // Lets every background picture finish and hands the results to the scene.
    void finishBackground() {
        worker.waitIdle();
        queue.drain();
    }
    BackgroundWorker worker{2};
    MainQueue queue;
    std::shared_ptr<GameScene> scene;
    std::function<bool(int)> failing;
    std::atomic<int> painted{0};
};

}  // namespace qv
