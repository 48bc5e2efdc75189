/*
 * Fills the four functions with calls to one audio manager or with empty bodies.
 */
#include "app/AppSounds.h"

#include "audio/AudioManager.h"

namespace qv {

// The functions hold `audio` by reference, so it must outlive every copy of them.
AppSounds AppSounds::of(AudioManager& audio) {
    return {[&audio](bool on) { audio.setEnabled(on); }, [&audio] { audio.start(); },
            [&audio](SFX sfx, float volume) { audio.play(sfx, volume); },
            [&audio](MusicTrack track) { audio.playMusic(track); }};
}

AppSounds AppSounds::silent() {
    return {[](bool) {}, [] {}, [](SFX, float) {}, [](MusicTrack) {}};
}

}  // namespace qv
