#include "app/SettingsStore.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager.h"

namespace qv {
namespace {

// A stored volume: a finite number, kept within 0 … 1 (a hand-edited file may hold anything).
double loadVolume(const KeyValueStore& store, const char* key, double fallback) {
    auto v = store.value(key);
    if (!v || !v->is_number()) return fallback;
    double d = v->get<double>();
    if (!std::isfinite(d)) return fallback;
    return std::clamp(d, 0.0, 1.0);
}

bool loadSwitch(const KeyValueStore& store, const char* key) {
    auto v = store.value(key);
    return v && v->is_boolean() ? v->get<bool>() : true;
}

std::optional<std::string> loadText(const KeyValueStore& store, const char* key) {
    auto v = store.value(key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

void setVolume(double& field, double volume) {
    if (std::isnan(volume)) return;
    field = std::clamp(volume, 0.0, 1.0);
}

}  // namespace

SettingsStore::SettingsStore(std::unique_ptr<KeyValueStore> defaults, Outlets outlets)
    : defaults_(std::move(defaults)), outlets_(std::move(outlets)) {
    loading_ = true;
    musicVolume_ = loadVolume(*defaults_, "musicVolume", kDefaultMusicVolume);
    sfxVolume_ = loadVolume(*defaults_, "sfxVolume", kDefaultSfxVolume);
    screenShake_ = loadSwitch(*defaults_, "screenShake");
    haptics_ = loadSwitch(*defaults_, "haptics");
    damageNumbers_ = loadSwitch(*defaults_, "damageNumbers");
    auto className = loadText(*defaults_, "selectedClass");
    selectedClass_ = className ? playerClassFromRawValue(*className).value_or(PlayerClass::knight) : PlayerClass::knight;
    auto trailName = loadText(*defaults_, "selectedTrail");
    selectedTrail_ = trailName ? trailStyleFromRawValue(*trailName).value_or(TrailStyle::none) : TrailStyle::none;
    loading_ = false;

    applyAudio();
    if (outlets_.setHaptics) outlets_.setHaptics(haptics_);
}

SettingsStore::SettingsStore(std::unique_ptr<KeyValueStore> defaults)
    : SettingsStore(std::move(defaults), Outlets{}) {}

void SettingsStore::changed(std::string_view key) {
    unsaved_.insert(std::string(key));
    changes_.announce();
    save();
}

void SettingsStore::setMusicVolume(double volume) {
    setVolume(musicVolume_, volume);
    changed("musicVolume");
    applyAudio();
}

void SettingsStore::setSfxVolume(double volume) {
    setVolume(sfxVolume_, volume);
    changed("sfxVolume");
    applyAudio();
}

void SettingsStore::dragMusicVolume(double volume) {
    setVolume(musicVolume_, volume);
    unsaved_.insert("musicVolume");
    changes_.announce();
    applyAudio();
}

void SettingsStore::dragSfxVolume(double volume) {
    setVolume(sfxVolume_, volume);
    unsaved_.insert("sfxVolume");
    changes_.announce();
    applyAudio();
}

void SettingsStore::setScreenShake(bool on) {
    screenShake_ = on;
    changed("screenShake");
}

void SettingsStore::setHaptics(bool on) {
    haptics_ = on;
    changed("haptics");
    if (outlets_.setHaptics) outlets_.setHaptics(haptics_);
}

void SettingsStore::setDamageNumbers(bool on) {
    damageNumbers_ = on;
    changed("damageNumbers");
}

void SettingsStore::setSelectedClass(PlayerClass playerClass) {
    selectedClass_ = playerClass;
    changed("selectedClass");
}

void SettingsStore::setSelectedTrail(TrailStyle trail) {
    selectedTrail_ = trail;
    changed("selectedTrail");
}

void SettingsStore::save() {
    if (loading_) return;
    const KeyValueStore::Entries all = {
        {"musicVolume", musicVolume_},
        {"sfxVolume", sfxVolume_},
        {"screenShake", screenShake_},
        {"haptics", haptics_},
        {"damageNumbers", damageNumbers_},
        {"selectedClass", std::string(rawValue(selectedClass_))},
        {"selectedTrail", std::string(rawValue(selectedTrail_))},
    };
    // All seven are written, but only those changed here since the last save overwrite what
    // the file holds now: the others only fill in a missing or unusable value, so that a
    // setting another copy of the game changed meanwhile is kept.
    KeyValueStore::Entries changes, fillIns;
    for (const auto& entry : all) (unsaved_.contains(entry.first) ? changes : fillIns).push_back(entry);
    unsaved_.clear();
    // A failed write is not the player's problem mid-game: the values stay in effect and the
    // next change tries again with all of them (the store says once on stderr why it failed).
    defaults_->set(changes, fillIns);
}

void SettingsStore::applyAudio() {
    if (!outlets_.audio) return;
    outlets_.audio->setMusicVolume(static_cast<float>(musicVolume_));
    outlets_.audio->setSfxVolume(static_cast<float>(sfxVolume_));
}

}  // namespace qv
