#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "app/ChangeSignal.h"
#include "platform/storage/KeyValueStore.h"
#include "world/RunConfig.h"

namespace qv {

class AudioManager;

// The player's seven lasting settings. They are read from the key-value store once, at
// creation; every change is handed back to the store at once (all seven keys, those changed
// since the last save over what another copy of the game saved, the rest only where missing), which
// saves it off the caller's thread; a volume change is pushed into the audio manager and a
// haptics change into the haptics switch.
class SettingsStore {
public:
    static constexpr double kDefaultMusicVolume = 0.7;
    static constexpr double kDefaultSfxVolume = 0.9;

    // Where changes take effect outside the store; either may be left empty.
    struct Outlets {
        AudioManager* audio = nullptr;
        std::function<void(bool)> setHaptics;
    };

    // Loads the settings (writing nothing back), then pushes the volumes and the haptics
    // switch out.
    SettingsStore(std::unique_ptr<KeyValueStore> defaults, Outlets outlets);
    explicit SettingsStore(std::unique_ptr<KeyValueStore> defaults);
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    double musicVolume() const { return musicVolume_; }
    double sfxVolume() const { return sfxVolume_; }
    bool screenShake() const { return screenShake_; }
    bool haptics() const { return haptics_; }
    bool damageNumbers() const { return damageNumbers_; }
    PlayerClass selectedClass() const { return selectedClass_; }
    TrailStyle selectedTrail() const { return selectedTrail_; }

    // Each setter changes the field, tells the observers and saves all seven settings.
    // Volumes are kept within 0 … 1 (not-a-number leaves the volume as it was).
    void setMusicVolume(double volume);
    void setSfxVolume(double volume);
    // A volume while its slider is dragged: it changes, is heard and takes effect, and is
    // written once, by `save`, when the drag ends (over what the file holds, as a set volume is).
    void dragMusicVolume(double volume);
    void dragSfxVolume(double volume);
    void setScreenShake(bool on);
    void setHaptics(bool on);
    void setDamageNumbers(bool on);
    void setSelectedClass(PlayerClass playerClass);
    void setSelectedTrail(TrailStyle trail);

    // Saves all seven keys: the ones changed since the last save as they are here, the others
    // only where the store lacks a usable value.
    void save();
    // Waits until the saves made so far are on disk (or failed); false when the last failed.
    bool flush() { return defaults_->flush(); }
    // Sets the audio manager's music and then effects volume from the store's values.
    void applyAudio();

    ChangeSignal& changes() { return changes_; }
    const KeyValueStore& defaults() const { return *defaults_; }

private:
    void changed(std::string_view key);

    std::unique_ptr<KeyValueStore> defaults_;
    Outlets outlets_;
    bool loading_ = false;
    ChangeSignal changes_;
    // The keys changed (or dragged) since the last save: it writes them over whatever the
    // file holds now.
    std::set<std::string, std::less<>> unsaved_;

    double musicVolume_ = kDefaultMusicVolume;
    double sfxVolume_ = kDefaultSfxVolume;
    bool screenShake_ = true;
    bool haptics_ = true;
    bool damageNumbers_ = true;
    PlayerClass selectedClass_ = PlayerClass::knight;
    TrailStyle selectedTrail_ = TrailStyle::none;
};

}  // namespace qv
