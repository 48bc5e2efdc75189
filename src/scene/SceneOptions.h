#pragma once

#include <optional>
#include <string>

namespace qv {

// How a run is presented, filled when the run starts and copied into its scene; later
// changes of the settings reach the next run, not this one.
struct SceneOptions {
    bool screenShake = true;          // events add trauma, and the shake moves the world
    bool damageNumbers = true;        // floating damage numbers
    bool haptics = true;              // checked before the shared haptics switch is touched
    bool showsTouchControls = false;  // set-up builds the on-screen controls
    double roomRenderScale = 2.0;     // pixel scale of the room pictures
    double timeScale = 1;             // simulated time per frame, and the step cap
    std::optional<std::string> hint;  // control help shown by the HUD at the run's start
};

}  // namespace qv
