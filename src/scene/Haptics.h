#pragma once

namespace qv {

// The haptics switch the settings write and the event presentation consults. The game gives no
// haptic feedback on this platform, so the switch drives nothing: it only keeps the player's
// choice where the settings and the scene expect it.
class Haptics {
public:
    bool isEnabled = true;

    static Haptics& shared() {
        static Haptics haptics;
        return haptics;
    }
};

}  // namespace qv
