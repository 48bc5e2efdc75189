#pragma once

#include "art/ArtContext.h"
#include "audio/AudioContext.h"
#include "platform/dispatch/DispatchContext.h"
#include "platform/storage/StoreWriter.h"
#include "scene/SceneServices.h"

namespace qv {

struct GameContextOptions {
    DispatchOptions dispatch;
    AudioOptions audio;
};

// The owner of every long-lived object of the game, one layer after another in the order
// they depend on each other: the main queue and the worker, the sound, the pictures, the thread
// the stores save their files on (which finishes every save queued before it goes). Members
// are torn down in reverse, each layer stopping its own threads and devices first, and all
// of it before SDL quits. While it lives, the art and audio layers' own accessors
// (MainQueue::main(), BackgroundWorker::shared(), AudioManager::shared(),
// Sprites::textureCache()) reach its members; only one lives at a time. The layers above
// never call them: they are handed what they use (sceneServices, the model's services).
//
// A layer built later adds its own owner class as a member below those it uses.
class GameContext {
public:
    explicit GameContext(GameContextOptions options = {});
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    DispatchContext& dispatch() { return dispatch_; }
    AudioContext& audio() { return audio_; }
    ArtContext& art() { return art_; }
    StoreWriter& storeWriter() { return storeWriter_; }

    // What a run's scene is handed from here: the sound manager, the main queue and the
    // worker, with the clock given.
    SceneServices sceneServices(std::function<Date()> now = {});

private:
    DispatchContext dispatch_;
    AudioContext audio_;
    ArtContext art_;
    StoreWriter storeWriter_;
};

}  // namespace qv
