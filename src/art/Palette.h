#pragma once

// The game's named colours, as header-only constants.

#include <cstdint>

namespace qv {

// A colour without alpha: each place that paints with it supplies its own opacity.
// Components are byte / 255 kept at full double precision (texture names print them).
struct RGB {
    double r = 0;
    double g = 0;
    double b = 0;

    static constexpr RGB fromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return RGB{r / 255.0, g / 255.0, b / 255.0};
    }

    // Exact comparison: two colours made from different bytes never compare equal.
    friend constexpr bool operator==(const RGB&, const RGB&) = default;
};

// A colour as the screens use it: an sRGB colour with its opacity.
struct DisplayColor {
    RGB rgb;
    double opacity = 1.0;

    friend constexpr bool operator==(const DisplayColor&, const DisplayColor&) = default;
};

namespace Palette {

inline constexpr RGB background = RGB::fromBytes(7, 2, 26);
inline constexpr RGB backgroundRaised = RGB::fromBytes(18, 8, 48);
inline constexpr RGB panel = RGB::fromBytes(27, 15, 61);
inline constexpr RGB floorDark = RGB::fromBytes(21, 11, 46);
inline constexpr RGB floorLight = RGB::fromBytes(26, 15, 56);
inline constexpr RGB wallDark = RGB::fromBytes(42, 22, 86);
inline constexpr RGB wallLight = RGB::fromBytes(59, 33, 117);
inline constexpr RGB cyan = RGB::fromBytes(34, 240, 255);
inline constexpr RGB magenta = RGB::fromBytes(255, 43, 214);
inline constexpr RGB violet = RGB::fromBytes(141, 85, 255);
inline constexpr RGB gold = RGB::fromBytes(255, 200, 61);
inline constexpr RGB lime = RGB::fromBytes(124, 255, 79);
inline constexpr RGB red = RGB::fromBytes(255, 61, 90);
inline constexpr RGB orange = RGB::fromBytes(255, 138, 43);
inline constexpr RGB blue = RGB::fromBytes(61, 165, 255);
inline constexpr RGB text = RGB::fromBytes(244, 241, 255);
inline constexpr RGB textDim = RGB::fromBytes(140, 154, 191);
inline constexpr RGB shadow = RGB::fromBytes(13, 6, 32);
inline constexpr RGB mint = RGB::fromBytes(109, 255, 138);

// The colours the screens use directly, fully opaque. The room colours, blue and mint
// have none: only pictures and the game scene use them.
inline constexpr DisplayColor cyanColor{cyan};
inline constexpr DisplayColor magentaColor{magenta};
inline constexpr DisplayColor goldColor{gold};
inline constexpr DisplayColor limeColor{lime};
inline constexpr DisplayColor redColor{red};
inline constexpr DisplayColor violetColor{violet};
inline constexpr DisplayColor backgroundColor{background};
inline constexpr DisplayColor panelColor{panel};
inline constexpr DisplayColor textColor{text};
inline constexpr DisplayColor textDimColor{textDim};
inline constexpr DisplayColor shadowColor{shadow};
inline constexpr DisplayColor orangeColor{orange};

}  // namespace Palette

}  // namespace qv
