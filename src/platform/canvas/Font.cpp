/*
 * Chooses a face from a font name and hands the game's font files to Fontconfig. registerFonts
 * does the loading on its first call, reports each refused file on stderr and returns the same
 * stored list of refusals from then on.
 */
#include "platform/canvas/Font.h"

#include <fontconfig/fontconfig.h>

#include <cstdio>

namespace qv {

FontFace Font::faceNamed(const std::string& name) {
    if (name == "Menlo-Bold" || name == "Menlo") return FontFace::monoBold;
    if (name.find("Heavy") != std::string::npos || name.find("Black") != std::string::npos) return FontFace::heavy;
    // Must come before the "Bold" test, since "AvenirNext-DemiBold" contains "Bold" as well and
    // would otherwise give the bold face. The search is case-sensitive.
    if (name.find("DemiBold") != std::string::npos) return FontFace::demiBold;
    if (name.find("Bold") != std::string::npos) return FontFace::bold;
    if (name.find("Medium") != std::string::npos) return FontFace::medium;
    return FontFace::regular;
}

const std::vector<std::string>& gameFontFiles() {
    static const std::vector<std::string> files = {
        "/usr/share/fonts/truetype/lato/Lato-Regular.ttf",
        "/usr/share/fonts/truetype/lato/Lato-Medium.ttf",
        "/usr/share/fonts/truetype/lato/Lato-Semibold.ttf",
        "/usr/share/fonts/truetype/lato/Lato-Bold.ttf",
        "/usr/share/fonts/truetype/lato/Lato-Heavy.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
    };
    return files;
}

std::vector<std::string> registerFontFiles(const std::vector<std::string>& files) {
    std::vector<std::string> refused;
    FcConfig* config = FcConfigGetCurrent();
    for (const std::string& file : files) {
        // A refused file is noted and the loop goes on, so one bad file does not keep the others
        // from loading.
        if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()))) refused.push_back(file);
    }
    return refused;
}

const std::vector<std::string>& registerFonts() {
    // A function-local static is initialised once, even when several threads call at the same
    // time.
    static const std::vector<std::string> refused = [] {
        std::vector<std::string> r = registerFontFiles(gameFontFiles());
        for (const std::string& file : r) {
            std::fprintf(stderr, "quorvale: cannot load the font file %s; its text falls back to another face\n",
                         file.c_str());
        }
        return r;
    }();
    return refused;
}

}  // namespace qv
