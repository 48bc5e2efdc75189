#pragma once

#include <string>

namespace qv {

// The faces the game writes with. The original's Avenir Next weights are set in Lato and its
// Menlo Bold in DejaVu Sans Mono Bold.
enum class FontFace { regular, medium, demiBold, bold, heavy, monoBold };

struct Font {
    FontFace face = FontFace::regular;
    double size = 12;  // points in the canvas's user space

    // Maps a face name of the original ("AvenirNext-Bold", "Menlo-Bold", ...) onto ours;
    // an unknown name gives the regular face.
    static FontFace faceNamed(const std::string& name);
};

// Makes the game's font files known to the text system; cheap after the first call.
void registerGameFonts();

enum class TextAlign { left, center, right };

struct TextMetrics {
    double width = 0;
    double ascent = 0;   // above the baseline
    double descent = 0;  // below the baseline, positive
};

}  // namespace qv
