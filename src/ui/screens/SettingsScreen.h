#pragma once

#include <optional>
#include <string>

#include "platform/ui/Views.h"
#include "ui/kit/Icon.h"
#include "ui/screens/ScreenServices.h"

namespace qv::screens {

// The settings: music and effect volumes, screen shake and damage numbers, the leaderboard
// service's status and the about panel. Every control writes straight into the settings
// store, which saves at once; the screen keeps no state of its own.
class SettingsScreen {
public:
    explicit SettingsScreen(ScreenServices services) : s_(services) {}

    view::AnyView body() const;

    static constexpr double kMaxWidth = 920;
    static constexpr const char* kCredits =
        "Every sprite, room and sound is generated in code. No accounts, no ads, no tracking. Made by Cobblewick Works.";

    // A volume as the slider rows show it: the nearest whole percent, halves away from zero.
    static std::string percentText(double value);
    // "1.0.0 (1)": the short version and the build, each falling back on its own.
    static std::string versionText(const std::optional<std::string>& shortVersion,
                                   const std::optional<std::string>& build);
    // The game's own version line.
    static std::string versionText();

private:
    view::AnyView layout(view::Size available) const;
    view::AnyView sliderGroup(kit::Icon icon, const char* label, const char* identifier, double value,
                              void (SettingsStore::*set)(double)) const;
    view::AnyView toggleRow(kit::Icon icon, const char* label, const char* identifier, bool isOn,
                            void (SettingsStore::*set)(bool)) const;

    ScreenServices s_;
};

}  // namespace qv::screens
