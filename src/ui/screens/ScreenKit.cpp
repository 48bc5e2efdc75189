/*
 * Turns the neon kit's painters into views the menu screens can lay out. The painted helpers
 * follow one path: they build a small kit value from their arguments, hand it to paintOf with a
 * function that captures nothing, then give the result a frame and, where needed, a label for the
 * element tree. The layout helpers, menuColumn and screenHeader, arrange finished views instead.
 * No state is kept between calls; what varies while a button is held comes in through its
 * ButtonState.
 */
#include "ui/screens/ScreenKit.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Controls.h"
#include "ui/kit/ClassPortrait.h"
#include "ui/kit/ContentKeys.h"
#include "ui/kit/IconButtonStyle.h"
#include "ui/kit/NeonPanel.h"
#include "ui/kit/ScreenHeader.h"
#include "ui/kit/ScreenPainting.h"
#include "ui/kit/StatPill.h"

namespace qv::screens {

using namespace view;

Color paletteColor(DisplayColor c, double opacity) { return kit::color(c, opacity); }

// Sets no line limit, unlike monoStyle, so longer passages can wrap.
TextSpec textStyle(FontFace face, double size, Color color, double kerning) {
    return {.style = {.font = {face, size}, .kerning = kerning}, .color = color};
}

TextSpec monoStyle(double size, Color color) {
    return {.style = {.font = {FontFace::monoBold, size}}, .color = color, .lineLimit = 1};
}

// The side padding is a twentieth of the width but at least 20 points, the floor holding up to a
// width of 400. At 800 by 500 the screen is compact: spacing 10, sides 40, top and bottom 10. A
// height of exactly 520 still counts as full size.
ColumnFrame ColumnFrame::forSize(view::Size available) {
    const bool compact = isCompact(available);
    return {.spacing = compact ? 10.0 : 16.0,
            .horizontalPadding = std::max(0.05 * available.width, 20.0),
            .verticalPadding = compact ? 10.0 : 24.0};
}

// The order of the modifiers matters: the width cap sits inside the padding, so `maxWidth` limits
// the content alone. With a cap of 920, a 1000-point screen leaves 900 after two paddings of 50,
// while a 1200-point one leaves 1080 and the cap applies. The outer frame then claims the whole
// space, which is what centres the column.
AnyView menuColumn(std::vector<AnyView> children, double maxWidth, view::Size available) {
    const ColumnFrame f = ColumnFrame::forSize(available);
    return vstack(std::move(children), f.spacing)
        .frame({.maxWidth = maxWidth, .maxHeight = kInfinity})
        .padding(EdgeInsets::symmetric(f.horizontalPadding, f.verticalPadding))
        .frame({.maxWidth = kInfinity, .maxHeight = kInfinity});
}

AnyView screenHeader(const std::string& title, DisplayColor color, std::function<void()> onBack) {
    const kit::ScreenHeader header{title, color};
    const kit::IconButtonStyle style{color};
    // The style is captured by copy because the builder is called for later button states, after
    // this function has returned.
    AnyView back = button(std::move(onBack),
                          [style](const ButtonState& state) {
                              return paintOf([](Canvas& c, Rect r, const kit::IconButtonStyle& s,
                                                bool pressed) { s.paint(c, r, pressed, kit::Icon::chevronLeft); },
                                             style, state.pressed)
                                  .frame(kit::IconButtonStyle::kSide, kit::IconButtonStyle::kSide);
                          })
                       .keyboardShortcut(Shortcut::cancelAction)
                       .id(kit::ScreenHeader::kBackIdentifier)
                       .label(kit::ScreenHeader::kBackLabel);
    AnyView titleText = text(title, {.style = header.titleStyle(), .color = paletteColor(color), .lineLimit = 1})
                            .shadow(paletteColor(color, 0.7), 8);
    // The spacer takes up the width left over, which holds the button and title at the leading
    // edge.
    return hstack({back, titleText, spacer(0)}, kit::ScreenHeader::kSpacing);
}

// One panel value paints both beneath and above the content, so the two passes agree on colour and
// corner.
AnyView neonPanel(AnyView content, DisplayColor color, double corner) {
    const kit::NeonPanel panel{color, corner};
    return content.background(paintOf([](Canvas& c, Rect r, const kit::NeonPanel& p) { p.paintBehind(c, r); }, panel))
        .overlay(paintOf([](Canvas& c, Rect r, const kit::NeonPanel& p) { p.paintOver(c, r); }, panel));
}

// The caption and value are painted rather than built as text views, so they are also given as
// label and value for the element tree to carry.
AnyView statPill(const std::string& title, const std::string& value, DisplayColor color) {
    const kit::StatPill pill{title, value, color};
    return paintOf([](Canvas& c, Rect r, const kit::StatPill& p) { p.paint(c, r); }, pill)
        .frame({.height = pill.height(), .maxWidth = kInfinity})
        .label(title)
        .value(value);
}

// Draws in one of two ways: a single picture while the press is settled or the button is disabled,
// and two separate layers while the press is moving.
AnyView neonButton(kit::IconLabel label, kit::NeonButtonStyle style, std::function<void()> action) {
    const std::string title = label.title;
    return button(std::move(action),
                  [style, label](const ButtonState& state) {
                      // The press scales the button's one look; only its glow changes.
                      const double scale = kit::NeonButtonStyle::scaleFor(state.pressAmount);
                      const double pressed = state.pressAmount;
                      // The exact comparisons are meant: just the two resting ends count as
                      // settled. An overshoot such as 1.04 goes on to the layered drawing below.
                      if (!state.enabled || pressed == 0 || pressed == 1) {
                          const kit::NeonButtonStyle::State look{pressed, state.enabled};
                          return paintOf(
                                     [](Canvas& c, Rect r, const kit::NeonButtonStyle& s, const kit::IconLabel& l,
                                        const kit::NeonButtonStyle::State& at) {
                                         s.paintUnscaled(c, r, at, [&](Canvas& canvas, Rect content, Color ink) {
                                             l.paint(canvas, content, s.labelStyle(), ink);
                                         });
                                     },
                                     style, label, look)
                              .scaleEffect(scale);
                      }
                      // While the spring moves (its overshoot included) the button's scale
                      // follows it every frame, the body (rim, fill, label) is a picture of its
                      // own, and so is the glow beneath it, painted at a few steps of the way.
                      constexpr double kGlowSteps = 6;
                      // Clamped first, then rounded to sixths, so the glow has seven possible
                      // looks. A press of 0.4 gives 2.4, rounds to 2 and paints at 0.33; an
                      // overshoot of 1.04 paints as 1. The scale uses the unclamped amount and so
                      // still overshoots.
                      const double step = std::round(std::clamp(pressed, 0.0, 1.0) * kGlowSteps) / kGlowSteps;
                      AnyView glow = paintOf([](Canvas& c, Rect r, const kit::NeonButtonStyle& s,
                                                double at) { s.paintGlow(c, r, at); },
                                             style, step);
                      AnyView body = paintOf(
                          [](Canvas& c, Rect r, const kit::NeonButtonStyle& s, const kit::IconLabel& l) {
                              s.paintBody(c, r, [&](Canvas& canvas, Rect content, Color ink) {
                                  l.paint(canvas, content, s.labelStyle(), ink);
                              });
                          },
                          style, label);
                      // The glow comes first to lie beneath the body, and the scale is applied to
                      // the stack so both grow and shrink together.
                      return zstack({glow.ownLayer(), body.ownLayer()}).scaleEffect(scale);
                  },
                  {.pressAnimation = Animation::spring(kit::NeonButtonStyle::kPressSpring.response,
                                                       kit::NeonButtonStyle::kPressSpring.dampingFraction)})
        .frame({.maxWidth = kInfinity, .minHeight = style.height, .maxHeight = style.height})
        .label(title);
}

AnyView classPortrait(PlayerClass playerClass, double size) {
    const kit::ClassPortrait portrait{playerClass, size};
    return paintOf([](Canvas& c, Rect r, const kit::ClassPortrait& p) { p.paint(c, r); }, portrait)
        .frame(size, size);
}

AnyView symbol(kit::Icon icon, double size, Color color) {
    return paintOf([](Canvas& c, Rect r, kit::Icon i, double s, Color ink) { kit::drawIcon(c, i, {r.midX(), r.midY()}, s, ink); },
                   icon, size, color)
        .frame(size, size);
}

// The symbol's size and the gap both follow the font, so the label keeps its proportions: 13-point
// text gets a 13-point symbol and a gap of 5.2.
AnyView symbolLabel(kit::Icon icon, const std::string& title, const TextSpec& spec) {
    const double size = spec.style.font.size;
    return hstack({symbol(icon, size, spec.color), text(title, spec)}, 0.4 * size);
}

}  // namespace qv::screens
