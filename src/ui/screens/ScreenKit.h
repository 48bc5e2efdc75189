#pragma once

#include <functional>
#include <string>

#include "art/Palette.h"
#include "platform/canvas/TextCase.h"
#include "platform/ui/Views.h"
#include "ui/kit/Icon.h"
#include "ui/kit/IconLabel.h"
#include "ui/kit/NeonButtonStyle.h"
#include "world/RunConfig.h"

// The neon kit's pieces as views of the interface layer, and the frame every menu screen
// puts its column in.
namespace qv::screens {

using view::AnyView;

// How far the kit's glows reach past their shapes (a pressed button's 16-point blur fades out
// within one and a half times its radius); scroll views leave them this much room.
inline constexpr double kGlowReach = 24;

// A screen shorter than this draws its compact variant.
inline constexpr double kCompactBelow = 520;
inline bool isCompact(view::Size available) { return available.height < kCompactBelow; }

// A palette colour at a reduced opacity.
Color paletteColor(DisplayColor c, double opacity = 1);

// Text in a named face ("AvenirNext-Bold", ...) at a size and colour.
view::TextSpec textStyle(FontFace face, double size, Color color, double kerning = 0);
// The heavy monospaced system face the scores and times use.
view::TextSpec monoStyle(double size, Color color);

// How a menu screen frames its content column for the space it is given.
struct ColumnFrame {
    double spacing = 16;
    double horizontalPadding = 20;
    double verticalPadding = 24;

    static ColumnFrame forSize(view::Size available);
};
// One centred column no wider than `maxWidth`, padded as the frame says and centred in the
// whole available space.
AnyView menuColumn(std::vector<AnyView> children, double maxWidth, view::Size available);

// The header row: the round Back button (Escape answers it) and the title, at the leading edge.
AnyView screenHeader(const std::string& title, DisplayColor color, std::function<void()> onBack);
// A translucent panel with a coloured rim behind `content` (the content's padding is the caller's).
AnyView neonPanel(AnyView content, DisplayColor color, double corner);
// A caption over a value, taking the full width offered.
AnyView statPill(const std::string& title, const std::string& value, DisplayColor color);
AnyView classPortrait(PlayerClass playerClass, double size);
// A wide neon button (it takes the width offered, at the style's height) labelled with an
// icon label; the title names it in the element tree.
AnyView neonButton(kit::IconLabel label, kit::NeonButtonStyle style, std::function<void()> action);
// A symbol drawn as a glyph of `size` points, in a box as wide as the glyph is tall.
AnyView symbol(kit::Icon icon, double size, Color color);
// A label: the symbol in the text's size and colour, then the text.
AnyView symbolLabel(kit::Icon icon, const std::string& title, const view::TextSpec& spec);

}  // namespace qv::screens
