#include "ui/screens/ScreenKit.h"

#include <algorithm>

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

TextSpec textStyle(FontFace face, double size, Color color, double kerning) {
    return {.style = {.font = {face, size}, .kerning = kerning}, .color = color};
}

TextSpec monoStyle(double size, Color color) {
    return {.style = {.font = {FontFace::monoBold, size}}, .color = color, .lineLimit = 1};
}

ColumnFrame ColumnFrame::forSize(view::Size available) {
    const bool compact = isCompact(available);
    return {.spacing = compact ? 10.0 : 16.0,
            .horizontalPadding = std::max(0.05 * available.width, 20.0),
            .verticalPadding = compact ? 10.0 : 24.0};
}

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
    AnyView back = button(std::move(onBack),
                          [style](const ButtonState& state) {
                              return paint([style, pressed = state.pressed](Canvas& c, Rect r) {
                                  style.paint(c, r, pressed, kit::Icon::chevronLeft);
                              })
                                  .contentKey(view::contentKey(style, state.pressed, kit::Icon::chevronLeft))
                                  .frame(kit::IconButtonStyle::kSide, kit::IconButtonStyle::kSide);
                          })
                       .keyboardShortcut(Shortcut::cancelAction)
                       .id(kit::ScreenHeader::kBackIdentifier)
                       .label(kit::ScreenHeader::kBackLabel);
    AnyView titleText = text(title, {.style = header.titleStyle(), .color = paletteColor(color), .lineLimit = 1})
                            .shadow(paletteColor(color, 0.7), 8);
    return hstack({back, titleText, spacer(0)}, kit::ScreenHeader::kSpacing);
}

AnyView neonPanel(AnyView content, DisplayColor color, double corner) {
    const kit::NeonPanel panel{color, corner};
    return content.background(paint([panel](Canvas& c, Rect r) { panel.paintBehind(c, r); }).contentKey(view::contentKey(panel, 0)))
        .overlay(paint([panel](Canvas& c, Rect r) { panel.paintOver(c, r); }).contentKey(view::contentKey(panel, 1)));
}

AnyView statPill(const std::string& title, const std::string& value, DisplayColor color) {
    const kit::StatPill pill{title, value, color};
    return paint([pill](Canvas& c, Rect r) { pill.paint(c, r); })
        .contentKey(view::contentKey(pill))
        .frame({.height = pill.height(), .maxWidth = kInfinity})
        .label(title)
        .value(value);
}

AnyView neonButton(kit::IconLabel label, kit::NeonButtonStyle style, std::function<void()> action) {
    const std::string title = label.title;
    return button(std::move(action),
                  [style, label](const ButtonState& state) {
                      return paint([style, label, state](Canvas& c, Rect r) {
                          style.paint(c, r, {state.pressAmount, state.enabled}, [&](Canvas& canvas, Rect content, Color ink) {
                              label.paint(canvas, content, style.labelStyle(), ink);
                          });
                      }).contentKey(view::contentKey(style, label, state.pressAmount, state.enabled));
                  },
                  {.pressAnimation = Animation::spring(kit::NeonButtonStyle::kPressSpring.response,
                                                       kit::NeonButtonStyle::kPressSpring.dampingFraction)})
        .frame({.maxWidth = kInfinity, .minHeight = style.height, .maxHeight = style.height})
        .label(title);
}

AnyView classPortrait(PlayerClass playerClass, double size) {
    const kit::ClassPortrait portrait{playerClass, size};
    return paint([portrait](Canvas& c, Rect r) { portrait.paint(c, r); })
        .contentKey(view::contentKey(playerClass, size))
        .frame(size, size);
}

AnyView symbol(kit::Icon icon, double size, Color color) {
    return paint([icon, size, color](Canvas& c, Rect r) { kit::drawIcon(c, icon, {r.midX(), r.midY()}, size, color); })
        .contentKey(view::contentKey(icon, size, color))
        .frame(size, size);
}

AnyView symbolLabel(kit::Icon icon, const std::string& title, const TextSpec& spec) {
    const double size = spec.style.font.size;
    return hstack({symbol(icon, size, spec.color), text(title, spec)}, 0.4 * size);
}

}  // namespace qv::screens
