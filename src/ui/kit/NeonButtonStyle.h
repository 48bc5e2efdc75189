#pragma once

#include <functional>
#include <string_view>

#include "ui/kit/ScreenPainting.h"

namespace qv::kit {

// How a spring animates a change: response in seconds and damping fraction.
struct SpringSpec {
    double response = 0.5;
    double dampingFraction = 0.825;
};

// The wide buttons of the screens: a solid gradient (`filled`) or a dark fill with a rim in
// `color`, a glow that grows while pressed, drawn at 45 % opacity while disabled.
struct NeonButtonStyle {
    DisplayColor color;
    bool filled = true;
    double height = 56;  // the button's minimum height

    struct State {
        double pressed = 0;  // 0 at rest ... 1 pressed; the press spring moves it
        bool enabled = true;
    };

    static constexpr double kHorizontalPadding = 22;
    static constexpr double kDisabledOpacity = 0.45;
    static constexpr double kPressedScale = 0.96;
    static constexpr SpringSpec kPressSpring{0.25, 0.6};
    static constexpr double kMinimumTitleScale = 0.6;

    TextStyle labelStyle() const;
    Color foreground() const;
    double cornerRadius() const { return 0.3 * height; }
    // The height of a button around a label of `labelHeight`; the width is what is offered.
    double frameHeight(double labelHeight) const;

    // The button's scale about its centre at a press of `pressed` (past 1 while the spring
    // overshoots).
    static double scaleFor(double pressed) { return 1 + (kPressedScale - 1) * pressed; }

    // Draws the button filling `rect`; `label` paints the caller's label centred in the
    // padded content box in the foreground colour.
    using LabelPainter = std::function<void(Canvas&, Rect content, Color foreground)>;
    void paint(Canvas& canvas, Rect rect, State state, const LabelPainter& label) const;
    // As paint, but at full size whatever the press: for a caller that scales the picture.
    void paintUnscaled(Canvas& canvas, Rect rect, State state, const LabelPainter& label) const;
    // The two parts of an enabled button's unscaled look, glow under body: only the glow
    // changes with the press, so a caller may keep the body while the glow is painted afresh.
    void paintGlow(Canvas& canvas, Rect rect, double pressed) const;
    void paintBody(Canvas& canvas, Rect rect, const LabelPainter& label) const;
    // A button whose label is one line of text.
    void paint(Canvas& canvas, Rect rect, State state, std::string_view title) const;
};

}  // namespace qv::kit
