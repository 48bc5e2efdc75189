#pragma once

// What the game's context hands a run's scene, taken from the context the benchmark program
// builds: its sound manager, main queue and worker.

#include "audio/AudioManager.h"
#include "platform/dispatch/BackgroundWorker.h"
#include "platform/dispatch/MainQueue.h"
#include "scene/SceneServices.h"

namespace bench {

inline qv::SceneServices contextServices() {
    return {&qv::AudioManager::shared(), &qv::MainQueue::main(), &qv::BackgroundWorker::shared(), {}};
}

}  // namespace bench
