/*
 * Implements the standard controls as private view classes behind small factory functions. Input
 * arrives through `pointer` or `activate`, and the callbacks go to `ctx.perform` instead of being
 * called on the spot. Button and slider keep their press or drag in `ctx.state` under the view's
 * key, while toggle and picker only report the wanted value and show whatever their spec says.
 * Layout has to run before painting and hashing, because `place` fills in members such as
 * `shown_`, `blocks_` and `time_` that both may read. The confirmation dialog is put together from
 * the button and modal defined here.
 */
#include "platform/ui/Controls.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/ui/internal/LayoutViews.h"

namespace qv::view {

namespace {

// A control whose look is a child view rebuilt on every layout pass from its state.
class ControlView : public detail::BuiltView {
public:
    bool interactive() const override { return enabled_; }
};

// `tracking` means a press began here and has not ended; `pressed` also needs the pointer to be
// inside now. Press, drag out, drag back: `tracking` stays true while `pressed` goes true, false,
// true, and a release then fires.
struct ButtonData {
    bool pressed = false;
    bool tracking = false;
    AnimatedValue amount;
};

class ButtonView : public ControlView {
public:
    ButtonView(std::function<void()> action, ButtonLabel label, ButtonSpec spec)
        : action_(std::move(action)), label_(std::move(label)), spec_(spec) {}
    Role role() const override { return Role::button; }
    // The press changes the look on its own: the button is a picture of its own, which the
    // renderer scales and fades while the press spring moves (and which is painted afresh
    // where the press changes what it shows).
    bool isolated() const override { return true; }
    bool selected() const override { return accessibility.selected.value_or(false); }
    // Fires without a pointer press, so neither `tracking` nor the press animation is touched.
    void activate(LayoutContext& ctx) override {
        if (enabled_) ctx.perform(action_);
    }
    void pointer(PointerPhase phase, Point at, LayoutContext& ctx) override {
        ButtonData& d = ctx.state.get<ButtonData>(key());
        const bool inside = contains(frame_, at);
        bool fire = false;
        switch (phase) {
            case PointerPhase::down:
                // Leaves `tracking` false, so the moves and the release that follow this press do
                // nothing either.
                if (!enabled_) return;
                d.tracking = true;
                setPressed(d, true, ctx);
                break;
            case PointerPhase::move:
                if (d.tracking) setPressed(d, inside, ctx);
                break;
            case PointerPhase::up:
                // Must be worked out before `tracking` is cleared on the next line, or no release
                // would ever fire.
                fire = d.tracking && inside && enabled_;
                d.tracking = false;
                setPressed(d, false, ctx);
                break;
            case PointerPhase::cancel:
                d.tracking = false;
                setPressed(d, false, ctx);
                break;
        }
        // Comes after the switch, so the state already says released when the action is handed
        // over.
        if (fire) ctx.perform(action_);
    }

protected:
    AnyView build(LayoutContext& ctx) override {
        ButtonData& d = ctx.state.get<ButtonData>(key());
        // A button disabled in mid-press forgets the press: the later release does not fire, even
        // if the button is enabled again by then.
        if (!enabled_) {
            d.pressed = false;
            d.tracking = false;
        }
        // While the press animation runs, each build asks for the next frame; without this the
        // label would stop at an intermediate amount until something else caused a layout.
        if (!d.amount.done(ctx.now)) ctx.requestFrame(ctx.now);
        return label_(ButtonState{d.pressed, d.amount.value(ctx.now), enabled_});
    }

private:
    // Repeated moves on the same side of the edge return early, so they neither restart the
    // animation nor mark the context as changed.
    void setPressed(ButtonData& d, bool pressed, LayoutContext& ctx) {
        if (d.pressed == pressed) return;
        d.pressed = pressed;
        d.amount.setTarget(pressed ? 1 : 0, ctx.now, spec_.pressAnimation);
        ctx.changed = true;
    }
    std::function<void()> action_;
    ButtonLabel label_;
    ButtonSpec spec_;
};

// While `dragging` is set, `dragValue` takes the place of the spec's value in `place`.
struct SliderData {
    bool dragging = false;
    double dragValue = 0;
};

// The knob's diameter. Half of it is kept free at both ends of the track, in `pointer` and `paint`
// alike, so the knob stays within the frame at 0 and 1.
constexpr double kKnob = 18;

class SliderView : public View {
public:
    explicit SliderView(SliderSpec spec) : spec_(std::move(spec)) {}
    Role role() const override { return Role::slider; }
    bool interactive() const override { return enabled_; }
    bool drawsContent() const override { return true; }
    // Hashes `shown_` and not `spec_.value`, since during a drag the picture follows the pointer.
    void hashContent(ContentHasher& h) const override { h.add(shown_).add(spec_.tint).add(spec_.height); }
    // Dragged, only the slider's own picture is painted again.
    bool isolated() const override { return true; }
    // Rounds to whole percent: 0.256 gives "26%". `place` and `pointer` clamp `shown_` to 0 ... 1,
    // so the longest text is "100%" and fits the buffer.
    std::string value() const override {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%d%%", int(std::lround(shown_ * 100)));
        return buffer;
    }
    void pointer(PointerPhase phase, Point at, LayoutContext& ctx) override {
        SliderData& d = ctx.state.get<SliderData>(key());
        if (phase == PointerPhase::down) d.dragging = true;
        if (!d.dragging) return;
        // A cancelled drag ends without `onEditingEnd`. The next `place` goes back to the spec's
        // value, but changes already reported are not taken back.
        if (phase == PointerPhase::cancel) {
            d.dragging = false;
            ctx.changed = true;
            return;
        }
        // Maps the pointer to the knob's centre. With a frame at x 10 and 218 wide, the span is
        // 200, and a pointer at x 119 gives (119 - 10 - 9) / 200 = 0.5. The minimum of 1 avoids
        // dividing by zero or a negative span in a very narrow frame.
        const double span = std::max(1.0, frame_.width - kKnob);
        const double v = std::clamp((at.x - frame_.x - kKnob / 2) / span, 0.0, 1.0);
        // A press reports even an equal value, because `dragValue` may be left over from an
        // earlier drag while the spec has moved on since.
        if (v != d.dragValue || phase == PointerPhase::down) {
            d.dragValue = v;
            // Set here as well as in `place`, so `value()` is right before the next layout.
            shown_ = v;
            if (spec_.onChange) ctx.perform([onChange = spec_.onChange, v] { onChange(v); });
        }
        ctx.changed = true;
        // Handled after the value update, so the position of the release is reported before the
        // end of editing.
        if (phase == PointerPhase::up) {
            d.dragging = false;
            ctx.perform(spec_.onEditingEnd);
        }
    }

protected:
    Size sizeThatFits(Proposal p, LayoutContext&) override {
        return {p.width && std::isfinite(*p.width) ? *p.width : 160.0, spec_.height};
    }
    void place(Rect, LayoutContext& ctx) override {
        const SliderData& d = ctx.state.get<SliderData>(key());
        // The drag wins over the spec, so the knob does not jump back when the owner is slow to
        // pass on the reported value. A spec value outside 0 ... 1 is clamped here.
        shown_ = std::clamp(d.dragging ? d.dragValue : spec_.value, 0.0, 1.0);
    }
    void paint(DrawContext& ctx) override {
        const double cy = frame_.midY();
        const double x0 = frame_.x + kKnob / 2, x1 = frame_.maxX() - kKnob / 2;
        const Rect track{x0, cy - 2, std::max(0.0, x1 - x0), 4};
        painting::fillPath(ctx.canvas, Shape::capsule().path(track), track, Paint::solid(Color::white(0.16)));
        // The inverse of the mapping in `pointer`: for the same frame x0 is 19 and x1 is 219, so
        // 0.5 puts the knob's centre at 119.
        const double kx = x0 + (x1 - x0) * shown_;
        const Rect filled{x0, cy - 2, kx - x0, 4};
        painting::fillPath(ctx.canvas, Shape::capsule().path(filled), filled, Paint::solid(spec_.tint));
        const Rect knob{kx - kKnob / 2, cy - kKnob / 2, kKnob, kKnob};
        const Path knobPath = Shape::circle().path(knob);
        // Cast before the knob is filled, so the knob covers the part of the shadow beneath it.
        painting::castShadow(ctx.canvas, {Color::black(0.45), 3, {0, 1}}, knobPath, 1);
        painting::fillPath(ctx.canvas, knobPath, knob, Paint::solid(Color::white()));
    }

private:
    SliderSpec spec_;
    double shown_ = 0;
};

// Holds no on/off state of its own: a click reports the opposite of `spec_.isOn`, and the switch
// moves only when a new spec arrives.
class ToggleView : public ControlView {
public:
    explicit ToggleView(ToggleSpec spec) : spec_(std::move(spec)) {}
    Role role() const override { return Role::toggle; }
    std::string value() const override { return spec_.isOn ? "1" : "0"; }
    bool selected() const override { return spec_.isOn; }
    void activate(LayoutContext& ctx) override {
        // The lambda copies the callback and the new value, so it does not refer back to this view
        // when it runs.
        if (enabled_ && spec_.onChange) ctx.perform([onChange = spec_.onChange, on = !spec_.isOn] { onChange(on); });
    }
    void pointer(PointerPhase phase, Point at, LayoutContext& ctx) override {
        if (phase == PointerPhase::up && contains(frame_, at)) activate(ctx);
    }

protected:
    AnyView build(LayoutContext&) override {
        AnyView sw = paintOf(
            {.ideal = {38, 22}},
            [](Canvas& c, Rect r, bool on, Color tint) {
                painting::fillPath(c, Shape::capsule().path(r), r, Paint::solid(on ? tint : Color::white(0.18)));
                // The knob keeps a margin of 2 all round. In a 38 by 22 switch it is 18 across and
                // starts 2 from the left when off, 18 when on.
                const double d = r.height - 4;
                const Rect knob{on ? r.maxX() - 2 - d : r.x + 2, r.y + 2, d, d};
                painting::fillPath(c, Shape::circle().path(knob), knob, Paint::solid(Color::white()));
            },
            spec_.isOn, spec_.tint);
        return hstack({spec_.label, spacer(8), sw.frame(38, 22)}, 8);
    }

private:
    ToggleSpec spec_;
};

class PickerView : public View {
public:
    explicit PickerView(PickerSpec spec) : spec_(std::move(spec)) {}
    Role role() const override { return Role::picker; }
    bool interactive() const override { return enabled_; }
    bool drawsContent() const override { return true; }
    // Covers the inputs of `paint` that come from the spec; a new field that changes the look has
    // to be added here too. `onChange` paints nothing and stays out.
    void hashContent(ContentHasher& h) const override {
        h.add(spec_.segments).add(spec_.selected).add(spec_.tint).add(spec_.font.face).add(spec_.font.size);
    }
    std::string value() const override {
        // A selection outside the segments, such as -1, reads as empty text, and `paint` then
        // highlights no segment.
        return spec_.selected >= 0 && std::size_t(spec_.selected) < spec_.segments.size() ? spec_.segments[std::size_t(spec_.selected)]
                                                                                          : std::string();
    }
    std::string ownText() const override { return value(); }
    void pointer(PointerPhase phase, Point at, LayoutContext& ctx) override {
        // The empty check also protects the arithmetic below: with no segments there is no width
        // to divide by and no valid index to clamp to.
        if (phase != PointerPhase::up || !contains(frame_, at) || spec_.segments.empty()) return;
        const int n = int(spec_.segments.size());
        // With two segments in a frame 180 wide, a release 120 from the left gives 120 / 90 =
        // 1.33, so index 1. The clamp keeps a point on the right edge in the last segment.
        const int index = std::clamp(int((at.x - frame_.x) / (frame_.width / n)), 0, n - 1);
        if (index != spec_.selected && spec_.onChange) ctx.perform([onChange = spec_.onChange, index] { onChange(index); });
    }

protected:
    Size sizeThatFits(Proposal p, LayoutContext&) override {
        return {p.width && std::isfinite(*p.width) ? *p.width : 90.0 * double(spec_.segments.size()), 26};
    }
    // Lays out one block per segment in the same order, which `paint` relies on when it indexes
    // `blocks_` by segment. The 8 taken off the width leaves 4 on each side of a centred text.
    void place(Rect f, LayoutContext& ctx) override {
        blocks_.clear();
        const TextSpec spec{.style = {.font = spec_.font}, .lineLimit = 1, .minimumScale = 0.7};
        const double w = f.width / double(std::max<std::size_t>(1, spec_.segments.size()));
        for (const std::string& s : spec_.segments) blocks_.push_back(ctx.text.layout(s, spec, w - 8));
    }
    void paint(DrawContext& ctx) override {
        Canvas& c = ctx.canvas;
        painting::fillPath(c, Shape::roundedRect(7).path(frame_), frame_, Paint::solid(Color::white(0.08)));
        painting::strokeRim(c, Shape::roundedRect(7), frame_, Paint::solid(Color::white(0.18)), 1);
        const std::size_t n = spec_.segments.size();
        if (n == 0) return;
        const double w = frame_.width / double(n);
        for (std::size_t i = 0; i < n; ++i) {
            const Rect seg{frame_.x + w * double(i), frame_.y, w, frame_.height};
            const bool on = int(i) == spec_.selected;
            if (on) {
                const Rect r = seg.insetBy(2, 2);
                painting::fillPath(c, Shape::roundedRect(5).path(r), r, Paint::solid(spec_.tint.withAlpha(0.85)));
            }
            const TextBlock& b = *blocks_[i];
            painting::drawTextBlock(c, b, {seg.midX() - b.width / 2, seg.midY() - b.height / 2},
                                    Paint::solid(on ? Color::black(0.9) : Color::white(0.85)), {});
        }
    }

private:
    PickerSpec spec_;
    std::vector<SharedTextBlock> blocks_;
};

class SpinnerView : public View {
public:
    SpinnerView(Color tint, double size) : tint_(tint), size_(size) {}
    Role role() const override { return Role::progress; }
    bool drawsContent() const override { return true; }
    // Hashes the leading tick and not the time: frames between two steps look the same and so get
    // the same digest.
    void hashContent(ContentHasher& h) const override { h.add(tint_).add(size_).add(leadTick()); }

protected:
    Size sizeThatFits(Proposal, LayoutContext&) override { return {size_, size_}; }
    void place(Rect, LayoutContext& ctx) override {
        time_ = ctx.now;
        // Each layout asks for the next one, which keeps the spinner turning for as long as it is
        // laid out.
        ctx.requestFrame(ctx.now + 1.0 / 30);
    }
    void paint(DrawContext& ctx) override {
        const int lead = leadTick();
        const Point c{frame_.midX(), frame_.midY()};
        const double r = size_ / 2;
        ctx.canvas.setLineCap(LineCap::round);
        ctx.canvas.setLineWidth(std::max(1.5, size_ / 10));
        for (int i = 0; i < kTicks; ++i) {
            // The quarter turn taken off puts tick 0 at the top instead of at the right.
            const double a = 2 * std::numbers::pi * i / kTicks - std::numbers::pi / 2;
            Path tick;
            tick.addLine({c.x + 0.45 * r * std::cos(a), c.y + 0.45 * r * std::sin(a)},
                         {c.x + 0.95 * r * std::cos(a), c.y + 0.95 * r * std::sin(a)});
            // Steps since the lead passed this tick; adding `kTicks` keeps the remainder from
            // going negative. With lead 1, tick 6 has age 3 and is drawn at 1 - 0.8 * 3 / 8 = 0.7
            // of the tint's alpha; the oldest, age 7, at 0.3.
            const int age = (lead - i + kTicks) % kTicks;
            ctx.canvas.setStrokeColor(tint_.withAlpha(tint_.a * (1.0 - 0.8 * age / kTicks)));
            ctx.canvas.stroke(tick);
        }
    }

private:
    static constexpr int kTicks = 8;
    // Moves on `kTicks` times a second, one full turn: at 2.4 s, floor(19.2) = 19, and 19 % 8 = 3.
    int leadTick() const { return int(std::floor(time_ * kTicks)) % kTicks; }
    Color tint_;
    double size_;
    double time_ = 0;
};

class ModalView : public detail::WrapperView {
public:
    using WrapperView::WrapperView;
    bool isModal() const override { return true; }
    // The dimmed area answers clicks (with nothing), so nothing below gets them.
    bool interactive() const override { return true; }
    bool drawsContent() const override { return true; }

protected:
    // Takes all the space offered, so the dimming covers it; the content's ideal size counts only
    // in a direction with no finite offer.
    Size sizeThatFits(Proposal p, LayoutContext& ctx) override {
        const Size ideal = child_->measure({}, ctx);
        return {p.width && std::isfinite(*p.width) ? *p.width : ideal.width,
                p.height && std::isfinite(*p.height) ? *p.height : ideal.height};
    }
    void place(Rect f, LayoutContext& ctx) override {
        child_->layout(alignIn(f, child_->measure({f.width, f.height}, ctx), {}), ctx);
    }
    void paint(DrawContext& ctx) override {
        // The dimming goes only into the picture that holds this view's own drawing, while the
        // children are passed on in either case. Drawn into a second picture too, it would darken
        // twice.
        if (ctx.ownsContent(*this)) {
            painting::fillPath(ctx.canvas, Shape::rect().path(frame_), frame_, Paint::solid(Color::black(0.45)));
        }
        View::paint(ctx);
    }
};

}  // namespace

AnyView button(std::function<void()> action, ButtonLabel label, ButtonSpec spec) {
    return AnyView(std::make_shared<ButtonView>(std::move(action), std::move(label), spec));
}

AnyView button(std::function<void()> action, AnyView label) {
    // The label ignores the button state, and the default spec has no press animation.
    return AnyView(std::make_shared<ButtonView>(std::move(action), [label](const ButtonState&) { return label; }, ButtonSpec{}));
}

AnyView slider(SliderSpec spec) { return AnyView(std::make_shared<SliderView>(std::move(spec))); }
AnyView toggle(ToggleSpec spec) { return AnyView(std::make_shared<ToggleView>(std::move(spec))); }
AnyView segmentedPicker(PickerSpec spec) { return AnyView(std::make_shared<PickerView>(std::move(spec))); }
AnyView spinner(Color tint, double size) { return AnyView(std::make_shared<SpinnerView>(tint, size)); }
AnyView modal(AnyView content) { return AnyView(std::make_shared<ModalView>(std::move(content))); }

AnyView confirmationDialog(DialogSpec spec) {
    const Color panel{0.07, 0.04, 0.15, 0.97};
    std::vector<AnyView> buttons;
    // Only the first button that is not a cancel button gets Return. For delete, cancel, keep:
    // delete takes Return, cancel takes Escape, keep has no shortcut.
    bool defaultGiven = false;
    for (const DialogButton& b : spec.buttons) {
        const bool cancel = b.kind == DialogButton::Kind::cancel;
        const Color tint = b.kind == DialogButton::Kind::destructive ? Color{1, 0.32, 0.38, 1} : Color::white(0.92);
        // A copy, because the label function runs during later layouts, when `spec` is gone.
        const std::string title = b.title;
        AnyView v = button(b.action, [title, tint](const ButtonState& s) {
            return text(title, TextSpec{.style = {.font = {FontFace::bold, 13}}, .color = tint, .lineLimit = 1})
                .padding(EdgeInsets::symmetric(14, 8))
                .frame({.maxWidth = kInfinity})
                .background(shape(Shape::roundedRect(8),
                                  {.fill = Paint::solid(Color::white(s.pressed ? 0.2 : 0.1)),
                                   .rim = Paint::solid(Color::white(0.18))}));
        });
        v = v.id(b.identifier.empty() ? std::string() : b.identifier).label(b.title);
        if (cancel) v = v.keyboardShortcut(Shortcut::cancelAction);
        else if (!defaultGiven) {
            v = v.keyboardShortcut(Shortcut::defaultAction);
            defaultGiven = true;
        }
        buttons.push_back(v);
    }
    AnyView card = vstack({text(spec.title, TextSpec{.style = {.font = {FontFace::bold, 16}}, .color = Color::white(),
                                                      .alignment = TextAlign::center}),
                           text(spec.message, TextSpec{.style = {.font = {FontFace::medium, 13}}, .color = Color::white(0.75),
                                                        .alignment = TextAlign::center}),
                           hstack(std::move(buttons), 10).padding(EdgeInsets{6, 0, 0, 0})},
                          10)
                       .padding(20)
                       .frame({.width = 340})
                       .background(shape(Shape::roundedRect(14), {.fill = Paint::solid(panel),
                                                                  .rim = Paint::solid(Color::white(0.16))}))
                       .shadow(Color::black(0.6), 24);
    // Identifier, role and label are set on the modal, not on the card inside it.
    return modal(card).id(spec.identifier).role(Role::dialog).label(spec.title);
}

}  // namespace qv::view
