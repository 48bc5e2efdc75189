#pragma once

#include <functional>

#include "world/Date.h"

namespace qv {

class AudioManager;
class BackgroundWorker;
class MainQueue;

// What a run's scene uses of the game around it, handed in when the scene is made (the shell
// hands in the context's; tests their own). Each may be absent: no sound player plays
// nothing; without a worker and a queue every room picture is drawn when it is needed, on the
// main thread; without a clock a finished run is dated at the epoch.
struct SceneServices {
    // Plays the run's effects and music.
    AudioManager* sounds = nullptr;
    // The main thread's queue: where room pictures drawn in the background come back.
    MainQueue* queue = nullptr;
    // Draws room pictures: those of the rooms ahead, and in bands beside the main thread the
    // one it needs at once.
    BackgroundWorker* worker = nullptr;
    // The current date, for a finished run's record (the app model's own clock).
    std::function<Date()> now;
};

}  // namespace qv
