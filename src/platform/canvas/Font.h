#pragma once

#include <string>
#include <vector>

namespace qv {

// The faces the game writes with: five weights of Lato for its text and DejaVu Sans Mono Bold
// for its figures.
enum class FontFace { regular, medium, demiBold, bold, heavy, monoBold };

struct Font {
    FontFace face = FontFace::regular;
    double size = 12;  // points in the canvas's user space

    // Maps a face name as the screens write it ("AvenirNext-Bold", "Menlo-Bold", ...) onto
    // ours; an unknown name gives the regular face.
    static FontFace faceNamed(const std::string& name);
};

enum class TextAlign { left, center, right };

struct TextMetrics {
    double width = 0;
    double ascent = 0;   // above the baseline
    double descent = 0;  // below the baseline, positive
};

// The font files the faces come from.
const std::vector<std::string>& gameFontFiles();

// Registers the game's font files with the text renderer, once per process, and returns the
// files it refused (none when every face is there). Text drawn without one of them would
// silently take another face, so a program that draws text calls this at start and stops
// with a message naming the files; drawing text calls it too and says so on stderr.
const std::vector<std::string>& registerFonts();

// Registers the given font files now; returns those that are missing or hold no font.
std::vector<std::string> registerFontFiles(const std::vector<std::string>& files);

}  // namespace qv
