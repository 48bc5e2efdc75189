#pragma once

#include <functional>
#include <vector>

#include "platform/ui/Views.h"

// The container and modifier views behind the builders of Views.h.
namespace qv::view::detail {

class EmptyView : public View {
protected:
    Size sizeThatFits(Proposal, LayoutContext&) override { return {}; }
};

// One child, placed inside the view's own rectangle.
class WrapperView : public View {
public:
    explicit WrapperView(AnyView child) : child_(std::move(child)) {}
    void forEachChild(const std::function<void(View&)>& visit) override { visit(*child_); }
    View& child() { return *child_; }

protected:
    AnyView child_;
};

class PaddingView : public WrapperView {
public:
    PaddingView(AnyView child, EdgeInsets insets) : WrapperView(std::move(child)), insets_(insets) {}

protected:
    Size sizeThatFits(Proposal p, LayoutContext& ctx) override;
    void place(Rect frame, LayoutContext& ctx) override;

private:
    EdgeInsets insets_;
};

class FrameView : public WrapperView {
public:
    FrameView(AnyView child, FrameSpec spec) : WrapperView(std::move(child)), spec_(spec) {}

protected:
    Size sizeThatFits(Proposal p, LayoutContext& ctx) override;
    void place(Rect frame, LayoutContext& ctx) override;

private:
    Proposal childProposal(Proposal p) const;
    FrameSpec spec_;
};

class AspectRatioView : public WrapperView {
public:
    AspectRatioView(AnyView child, double ratio) : WrapperView(std::move(child)), ratio_(ratio) {}

protected:
    Size sizeThatFits(Proposal p, LayoutContext& ctx) override;
    void place(Rect frame, LayoutContext& ctx) override;

private:
    double ratio_;
};

class FixedSizeView : public WrapperView {
public:
    FixedSizeView(AnyView child, bool h, bool v) : WrapperView(std::move(child)), h_(h), v_(v) {}

protected:
    Size sizeThatFits(Proposal p, LayoutContext& ctx) override;
    void place(Rect frame, LayoutContext& ctx) override;

private:
    bool h_, v_;
};

// A decoration sized to the content, behind or in front of it.
class DecoratedView : public View {
public:
    DecoratedView(AnyView content, AnyView decoration, Alignment alignment, bool front)
        : content_(std::move(content)), decoration_(std::move(decoration)), alignment_(alignment), front_(front) {}
    void forEachChild(const std::function<void(View&)>& visit) override;

protected:
    Size sizeThatFits(Proposal p, LayoutContext& ctx) override { return content_->measure(p, ctx); }
    void place(Rect frame, LayoutContext& ctx) override;

private:
    AnyView content_, decoration_;
    Alignment alignment_;
    bool front_;
};

enum class Axis { horizontal, vertical };

class SpacerView : public View {
public:
    explicit SpacerView(double minLength) : minLength_(minLength) {}
    bool isSpacer() const override { return true; }
    double minLength() const { return minLength_; }
    std::optional<Axis> axis;

protected:
    Size sizeThatFits(Proposal p, LayoutContext& ctx) override;

private:
    double minLength_;
};

class StackView : public View {
public:
    StackView(Axis axis, std::vector<AnyView> children, double spacing, HAlign h, VAlign v);
    void forEachChild(const std::function<void(View&)>& visit) override {
        for (AnyView& c : children_) visit(*c);
    }

protected:
    Size sizeThatFits(Proposal p, LayoutContext& ctx) override;
    void place(Rect frame, LayoutContext& ctx) override;

private:
    std::vector<Size> childSizes(Proposal p, LayoutContext& ctx);
    Axis axis_;
    std::vector<AnyView> children_;
    double spacing_;
    HAlign h_;
    VAlign v_;
};

// A vertical stack inside a scroll view: only the rows near the part in sight are measured,
// placed, drawn and reported; the others are taken to be as tall as the first row.
class LazyVStackView : public View {
public:
    LazyVStackView(std::vector<AnyView> children, double spacing, HAlign alignment)
        : children_(std::move(children)), spacing_(spacing), alignment_(alignment) {
        for (const AnyView& c : children_) ownLayerAsBuilt_.push_back(c->ownLayer);
    }
    // Before its first placing (when keys are named) every row; after it, the rows placed.
    void forEachChild(const std::function<void(View&)>& visit) override;
    // Its size counts the rows near what the scroll view around it shows.
    bool measuresAnew() const override { return true; }

protected:
    Size sizeThatFits(Proposal p, LayoutContext& ctx) override;
    void place(Rect frame, LayoutContext& ctx) override;

private:
    struct Row {
        std::size_t index;
        double y;  // from the stack's top
        Size size;
    };
    // The rows to lay out and the stack's height.
    std::pair<std::vector<Row>, double> rows(Proposal p, LayoutContext& ctx);
    std::vector<AnyView> children_;
    std::vector<bool> ownLayerAsBuilt_;
    double spacing_;
    HAlign alignment_;
    std::optional<std::vector<std::size_t>> placed_;
};

class ZStackView : public View {
public:
    ZStackView(std::vector<AnyView> children, Alignment alignment)
        : children_(std::move(children)), alignment_(alignment) {}
    void forEachChild(const std::function<void(View&)>& visit) override {
        for (AnyView& c : children_) visit(*c);
    }

protected:
    Size sizeThatFits(Proposal p, LayoutContext& ctx) override;
    void place(Rect frame, LayoutContext& ctx) override;

private:
    std::vector<AnyView> children_;
    Alignment alignment_;
};

class GridView : public View {
public:
    GridView(std::vector<AnyView> children, GridSpec spec) : children_(std::move(children)), spec_(spec) {}
    void forEachChild(const std::function<void(View&)>& visit) override {
        for (AnyView& c : children_) visit(*c);
    }

protected:
    Size sizeThatFits(Proposal p, LayoutContext& ctx) override;
    void place(Rect frame, LayoutContext& ctx) override;

private:
    double columnWidth(double width) const;
    double idealWidth(LayoutContext& ctx);
    std::vector<double> rowHeights(double columnWidth, LayoutContext& ctx);
    std::vector<AnyView> children_;
    GridSpec spec_;
};

// A child built during layout, once a pass, from what the view knows then (the time, its
// lasting state); measured and placed as the view itself is.
class BuiltView : public View {
public:
    void forEachChild(const std::function<void(View&)>& visit) override {
        if (child_) visit(**child_);
    }
    bool measuresAnew() const override { return true; }

protected:
    virtual AnyView build(LayoutContext& ctx) { (void)ctx; return AnyView(); }
    Size sizeThatFits(Proposal p, LayoutContext& ctx) override;
    void place(Rect frame, LayoutContext& ctx) override;
    // Names the child's state under the view's own key and keeps it.
    void adopt(AnyView child);
    std::optional<AnyView> child_;

private:
    unsigned builtPass_ = ~0u;
};

class GeometryReaderView : public BuiltView {
public:
    explicit GeometryReaderView(std::function<AnyView(Size)> content) : content_(std::move(content)) {}

protected:
    Size sizeThatFits(Proposal p, LayoutContext& ctx) override;
    void place(Rect frame, LayoutContext& ctx) override;

private:
    std::function<AnyView(Size)> content_;
    // What the content was built for: a tree is built anew whenever what it shows changes, so
    // until then the same size gives the same content (an animation's frames lay out again).
    std::optional<Size> builtFor_;
};

class TimelineView : public BuiltView {
public:
    TimelineView(double interval, bool paused, std::function<AnyView(double)> content)
        : interval_(interval), paused_(paused), content_(std::move(content)) {}

protected:
    AnyView build(LayoutContext& ctx) override;

private:
    double interval_;
    bool paused_;
    std::function<AnyView(double)> content_;
    std::optional<double> builtAt_;
};

class AnimatedView : public BuiltView {
public:
    AnimatedView(double target, Animation animation, std::function<AnyView(double)> content, std::optional<double> initial)
        : target_(target), animation_(animation), content_(std::move(content)), initial_(initial) {}
    struct State {
        bool started = false;
        AnimatedValue value;
    };

    // The animation is drawn by the renderer: the content's own opacity, scale and offset
    // are applied to its one picture, which is painted afresh only where its look changes.
    bool isolated() const override { return true; }

protected:
    AnyView build(LayoutContext& ctx) override;

private:
    double target_;
    Animation animation_;
    std::function<AnyView(double)> content_;
    std::optional<double> initial_;
};

// The bar that shows where a scroll view is in its content.
class ScrollIndicatorView : public View {
public:
    bool drawsContent() const override { return true; }

protected:
    Size sizeThatFits(Proposal, LayoutContext&) override { return {}; }
    void paint(DrawContext& ctx) override;
};

class ScrollViewView : public View {
public:
    ScrollViewView(AnyView content, ScrollSpec spec)
        : content_(std::move(content)), indicator_(std::make_shared<ScrollIndicatorView>()), spec_(spec) {}
    void forEachChild(const std::function<void(View&)>& visit) override {
        visit(*content_);
        if (showsIndicator()) visit(*indicator_);
    }
    std::optional<Rect> childClip() const override;
    bool measuresAnew() const override { return true; }
    bool interactive() const override { return true; }
    void pointer(PointerPhase phase, Point at, LayoutContext& ctx) override;
    bool scrollBy(double dy, LayoutContext& ctx) override;
    Role role() const override { return Role::scrollView; }
    double contentHeight() const { return contentHeight_; }
    double offset() const { return offset_; }

    struct State {
        double offset = 0;
        double dragStartOffset = 0;
        double dragStartY = 0;
    };

protected:
    Size sizeThatFits(Proposal p, LayoutContext& ctx) override;
    void place(Rect frame, LayoutContext& ctx) override;

private:
    double maxOffset() const { return std::max(0.0, contentHeight_ - frame_.height); }
    // Scrolls to `offset` and lays the content out there.
    void moveTo(State& st, double offset, LayoutContext& ctx);
    bool showsIndicator() const {
        return spec_.showsIndicators && contentHeight_ > frame_.height && frame_.height > 0;
    }
    AnyView content_;
    std::shared_ptr<ScrollIndicatorView> indicator_;
    ScrollSpec spec_;
    double contentHeight_ = 0;
    double offset_ = 0;
};

}  // namespace qv::view::detail
