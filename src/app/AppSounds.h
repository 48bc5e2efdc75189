#pragma once

#include <functional>

#include "audio/SFX.h"

namespace qv {

class AudioManager;

// What the app model asks of the sound player. The shell wires it to the audio manager;
// tests record the calls instead.
struct AppSounds {
    std::function<void(bool)> setEnabled;
    std::function<void()> start;
    std::function<void(SFX, float)> play;
    std::function<void(MusicTrack)> playMusic;

    static AppSounds of(AudioManager& audio);
    // Plays nothing.
    static AppSounds silent();
};

}  // namespace qv
