#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/canvas/Bitmap.h"
#include "platform/ui/View.h"

namespace qv::view {

// A frame around a view. A fixed side (width, height) is offered to the child and taken
// whatever the child answers; minimum and maximum sides clamp what is offered and taken (a
// maximum of kInfinity takes all that is offered). The child sits in the frame by `alignment`.
struct FrameSpec {
    std::optional<double> width;
    std::optional<double> height;
    std::optional<double> minWidth;
    std::optional<double> maxWidth;
    std::optional<double> minHeight;
    std::optional<double> maxHeight;
    Alignment alignment;
};

// A view under construction: a handle on a view with the modifiers that wrap or change it.
// Copies share the view. The builders below make the elements and containers.
class AnyView {
public:
    AnyView();  // an empty view (takes no space)
    explicit AnyView(std::shared_ptr<View> view) : view_(std::move(view)) {}

    View& operator*() const { return *view_; }
    View* operator->() const { return view_.get(); }
    const std::shared_ptr<View>& shared() const { return view_; }

    // Layout.
    AnyView padding(double all) const { return padding(EdgeInsets::all(all)); }
    AnyView padding(EdgeInsets insets) const;
    AnyView frame(const FrameSpec& spec) const;
    AnyView frame(double width, double height, Alignment alignment = {}) const {
        return frame(FrameSpec{.width = width, .height = height, .alignment = alignment});
    }
    // The largest rectangle of `ratio` (width / height) inside what is offered.
    AnyView aspectRatio(double ratio) const;
    // An axis set here is offered as unspecified: the child takes its ideal size there.
    AnyView fixedSize(bool horizontal, bool vertical) const;
    AnyView background(AnyView behind, Alignment alignment = {}) const;
    AnyView overlay(AnyView front, Alignment alignment = {}) const;

    // Effects (on this view: shadows inside, then the scale, then the opacity).
    AnyView opacity(double value) const;
    AnyView scaleEffect(double value) const;
    // Moves the drawing, not the layout (see View::offset).
    AnyView offset(Point by) const;
    // Kept as a picture of its own that the renderer places and fades: for a part that moves
    // or fades while its look stays.
    AnyView ownLayer() const;
    AnyView shadow(Color color, double radius, Point offset = {}) const;
    AnyView clipShape(Shape shape) const;
    AnyView hidden(bool isHidden = true) const;
    // Without: seen as it is, but answers no input (unlike `disabled`, whose look changes).
    AnyView allowsHitTesting(bool allowed) const;

    // Environment for the subtree.
    AnyView font(Font font) const;
    AnyView foreground(Color color) const;
    AnyView kerning(double points) const;
    AnyView disabled(bool isDisabled) const;

    // The element tree.
    AnyView id(std::string identifier) const;
    AnyView label(std::string text) const;
    AnyView role(Role role) const;
    AnyView value(std::string text) const;
    AnyView selected(bool isSelected) const;
    AnyView accessibilityHidden() const;
    // Keeps lasting state under this key instead of the place in the tree.
    AnyView stateKey(std::string key) const;

    // Return or Escape presses the first interactive view in this subtree.
    AnyView keyboardShortcut(Shortcut shortcut) const;
    // The whole rectangle answers a click (released inside) with `action`.
    AnyView onTap(std::function<void()> action) const;

private:
    AnyView modified(const std::function<void(View&)>& change) const;
    std::shared_ptr<View> view_;
};

// Containers. Stack spacing may be negative (children overlap).
AnyView vstack(std::vector<AnyView> children, double spacing = 8, HAlign alignment = HAlign::center);
AnyView hstack(std::vector<AnyView> children, double spacing = 8, VAlign alignment = VAlign::center);
AnyView zstack(std::vector<AnyView> children, Alignment alignment = {});
// As vstack, but only the rows in sight are drawn and reported.
AnyView lazyVStack(std::vector<AnyView> children, double spacing = 8, HAlign alignment = HAlign::center);

struct GridSpec {
    int columns = 1;
    double columnSpacing = 8;
    double rowSpacing = 8;
    double minColumnWidth = 10;
    Alignment cellAlignment = Alignment::leading();
};
// A lazy grid filled row by row; columns share the width equally.
AnyView lazyVGrid(std::vector<AnyView> children, GridSpec spec);

// Flexible space along its stack's axis, never shorter than `minLength`.
AnyView spacer(double minLength = 8);
AnyView emptyView();

// Offers its whole proposal to `content`, built with that size at layout time.
AnyView geometryReader(std::function<AnyView(Size)> content);

// Rebuilt with the interface clock's time at most every `interval` seconds while not paused.
AnyView timeline(double interval, bool paused, std::function<AnyView(double now)> content);

// A value animated on the interface clock: `content` is rebuilt with the value as it moves
// to `target` (an opacity, a scale). The first time the view appears it starts at `initial`
// (an insertion transition), or at the target when none is given.
AnyView animated(double target, Animation animation, std::function<AnyView(double value)> content,
                 std::optional<double> initial = std::nullopt);

struct ScrollSpec {
    bool showsIndicators = true;
    // The content is offered at least the viewport's height (short content fills the view).
    bool contentFillsViewport = false;
    // The view is as tall as its content, up to the height offered (a short list does not
    // stretch its panel).
    bool hugsContent = false;
    // How far past the view's edges its content is still drawn: room for the glows of rows
    // and buttons that fill the view's width, which a clip at the edge would cut off flat.
    EdgeInsets clipOutset{};
};
AnyView scrollView(AnyView content, ScrollSpec spec = {});

// Elements.
// Text. Without a spec: font, colour and kerning from the environment, wrapped as needed.
AnyView text(std::string string);
AnyView text(std::string string, TextSpec spec);
AnyView shape(Shape outline, ShapeStyle style);
inline AnyView colorFill(Color color) { return shape(Shape::rect(), {.fill = Paint::solid(color)}); }
// A picture stretched over whatever frame it gets (resizable).
AnyView image(Bitmap bitmap);
// As image(bitmap), drawn from `sharper` where `bitmap` has fewer pixels than it covers.
AnyView image(Bitmap bitmap, Bitmap sharper);
// A custom painter: flexible, drawn in window points (top-left origin, y down) into its frame.
using Painter = std::function<void(Canvas&, Rect)>;
using EnvironmentPainter = std::function<void(Canvas&, Rect, const Environment&)>;
AnyView paint(Painter painter);
AnyView paint(EnvironmentPainter painter);
// A custom painter with an ideal size (taken when the proposal leaves a side unspecified).
AnyView paint(Painter painter, Size idealSize);

// How a painter of values sits in the layout.
struct PainterSpec {
    Size ideal{10, 10};  // taken where the proposal leaves a side unspecified
    bool inside = false;  // draws only inside its frame (no glow past it)
};

namespace detail {
AnyView keyedPaint(EnvironmentPainter painter, std::uint64_t key, PainterSpec spec);
}

// A custom painter that draws from `values` alone, `draw(canvas, frame, values...)`: its
// picture is kept while the values stay, and painted afresh when one changes. The key is the
// digest of the very values the painter is handed (and of the painter's type), and the painter
// captures nothing, so nothing it draws from can be left out of the key.
template <class Draw, class... Values>
    requires std::is_empty_v<Draw> && std::invocable<const Draw&, Canvas&, Rect, const Values&...>
AnyView paintOf(PainterSpec spec, Draw draw, Values... values) {
    const std::uint64_t key = contentKey(std::string_view(typeid(Draw).name()), values...);
    return detail::keyedPaint([draw, values...](Canvas& canvas, Rect frame, const Environment&) { draw(canvas, frame, values...); },
                              key, spec);
}
template <class Draw, class... Values>
    requires std::is_empty_v<Draw> && std::invocable<const Draw&, Canvas&, Rect, const Values&...>
AnyView paintOf(Draw draw, Values... values) {
    return paintOf(PainterSpec{}, draw, std::move(values)...);
}

}  // namespace qv::view
