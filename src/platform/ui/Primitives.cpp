// The drawn elements: text, shapes, pictures and custom painters.
#include <algorithm>
#include <cmath>

#include "platform/ui/Views.h"

namespace qv::view {

namespace {

// How far past its frame a custom painter may draw (the kit's glows reach about 24 points).
constexpr double kPainterOverflow = 48;

std::optional<double> finite(std::optional<double> v) {
    if (v && std::isfinite(*v)) return v;
    return std::nullopt;
}

class TextView : public View {
public:
    TextView(std::string string, std::optional<TextSpec> spec) : string_(std::move(string)), spec_(std::move(spec)) {}
    Role role() const override { return Role::text; }
    std::string ownText() const override { return string_; }
    bool drawsContent() const override { return true; }
    void hashContent(ContentHasher& h) const override {
        const TextSpec spec = resolved();
        h.add(string_).add(spec.style).add(spec.color).add(spec.fill).add(spec.alignment).add(spec.lineLimit);
        const TextBlock& b = block();
        h.add(spec.minimumScale).add(b.width).add(b.height).add(b.lines).add(b.scale).add(b.truncated);
    }
    // Glyphs may reach past their line box (an overhanging letter, a deep accent), and their
    // edges' smoothing a pixel further.
    double paintOverflow() const override { return overflow_; }

protected:
    Size sizeThatFits(Proposal p, LayoutContext& ctx) override {
        const double width = finite(p.width).value_or(kInfinity);
        SharedTextBlock b = blockFor(width, ctx);
        // A cut line may come out a rounding error wider than the room it was cut for.
        const Size size{std::min(b->width, width), b->height};
        if (measuredPass_ != ctx.pass) measured_.clear();
        measuredPass_ = ctx.pass;
        measured_.push_back({size.width, std::move(b)});
        return size;
    }
    void place(Rect f, LayoutContext& ctx) override {
        // The block measured for this width, if any: laid out again at its own width, a line
        // could break or be cut differently by a rounding error.
        for (const auto& [width, block] : measured_) {
            if (std::abs(width - f.width) <= 1e-6 * std::max(1.0, width)) {
                setBlock(block);
                return;
            }
        }
        setBlock(blockFor(f.width, ctx));
    }
    void paint(DrawContext& ctx) override {
        const TextSpec spec = resolved();
        const TextBlock& b = block();
        const double x = spec.alignment == TextAlign::left     ? frame_.x
                         : spec.alignment == TextAlign::center ? frame_.x + (frame_.width - b.width) / 2
                                                               : frame_.maxX() - b.width;
        const Point at{x, frame_.y + (frame_.height - b.height) / 2};
        painting::drawTextBlock(ctx.canvas, b, at, spec.fill ? *spec.fill : Paint::solid(spec.color), ctx.shadows);
    }

private:
    void setBlock(SharedTextBlock b) {
        block_ = std::move(b);
        const Rect ink = block_->outline.empty() ? Rect{} : block_->outline.controlBounds();
        overflow_ = std::max({0.0, -ink.x, -ink.y, ink.maxX() - block_->width, ink.maxY() - block_->height}) + 1;
    }
    // A text offered at least its natural width is set as it is: the text layout is not
    // stable at exactly that width (it may shrink or cut by a rounding error).
    SharedTextBlock blockFor(double width, LayoutContext& ctx) const {
        const TextSpec spec = resolved();
        SharedTextBlock natural = ctx.text.layout(string_, spec, kInfinity);
        if (width >= natural->width - 1e-3) return natural;
        return ctx.text.layout(string_, spec, width);
    }
    const TextBlock& block() const {
        static const TextBlock kNone;
        return block_ ? *block_ : kNone;
    }
    TextSpec resolved() const {
        if (spec_) return *spec_;
        TextSpec s;
        s.style.font = env_.font.value_or(Font{FontFace::medium, 13});
        s.style.kerning = env_.kerning.value_or(0);
        s.color = env_.foreground.value_or(Color::white());
        return s;
    }
    std::string string_;
    std::optional<TextSpec> spec_;
    SharedTextBlock block_;  // none before the first layout
    double overflow_ = 0;
    std::vector<std::pair<double, SharedTextBlock>> measured_;
    unsigned measuredPass_ = ~0u;
};

class ShapeView : public View {
public:
    ShapeView(Shape shape, ShapeStyle style) : shape_(shape), style_(std::move(style)) {}
    bool drawsContent() const override { return true; }
    void hashContent(ContentHasher& h) const override { h.add(shape_).add(style_); }

protected:
    Size sizeThatFits(Proposal p, LayoutContext&) override { return {p.width.value_or(10), p.height.value_or(10)}; }
    void paint(DrawContext& ctx) override {
        const Path path = shape_.path(frame_);
        if (path.empty()) return;
        for (const Shadow& s : ctx.shadows) {
            if (style_.fill) {
                painting::castShadow(ctx.canvas, s, path, style_.fill->representative().a);
            } else if (style_.rim) {
                const double w = style_.rimWidth;
                painting::castShadow(ctx.canvas, s, shape_.path(frame_.insetBy(w / 2, w / 2)),
                                     style_.rim->representative().a, w);
            }
        }
        if (style_.fill) painting::fillPath(ctx.canvas, path, frame_, *style_.fill);
        if (style_.rim) painting::strokeRim(ctx.canvas, shape_, frame_, *style_.rim, style_.rimWidth);
    }

private:
    Shape shape_;
    ShapeStyle style_;
};

class ImageView : public View {
public:
    explicit ImageView(Bitmap bitmap, Bitmap sharper = {}) : bitmap_(std::move(bitmap)), sharper_(std::move(sharper)) {}
    Role role() const override { return Role::image; }
    bool drawsContent() const override { return true; }
    void hashContent(ContentHasher& h) const override {
        // Pixels never change, and copies of a bitmap share its id.
        h.add(bitmap_.id()).add(bitmap_.width()).add(bitmap_.height()).add(sharper_.id());
    }

protected:
    Size sizeThatFits(Proposal p, LayoutContext&) override {
        return {p.width.value_or(bitmap_.width()), p.height.value_or(bitmap_.height())};
    }
    void paint(DrawContext& ctx) override {
        // The smaller picture while it has a pixel for every pixel drawn.
        const bool enlarged = frame_.width * ctx.scale > bitmap_.width() + 0.5 || frame_.height * ctx.scale > bitmap_.height() + 0.5;
        painting::drawBitmap(ctx.canvas, enlarged && !sharper_.empty() ? sharper_ : bitmap_, frame_);
    }

private:
    Bitmap bitmap_;
    Bitmap sharper_;
};

class PaintView : public View {
public:
    PaintView(EnvironmentPainter painter, Size ideal, double overflow = kPainterOverflow,
              std::optional<std::uint64_t> key = std::nullopt)
        : painter_(std::move(painter)), ideal_(ideal), overflow_(overflow), key_(key) {}
    bool drawsContent() const override { return true; }
    void hashContent(ContentHasher& h) const override {
        // A painter without a key is a new picture every time it is built.
        if (!key_) h.markFresh();
        h.add(key_.value_or(0)).add(env_.font.has_value() ? env_.font->size : 0.0);
        h.add(env_.foreground).add(env_.kerning).add(env_.enabled);
        if (env_.font) h.add(env_.font->face);
    }
    // Painters draw their glows around their frame.
    double paintOverflow() const override { return overflow_; }

protected:
    Size sizeThatFits(Proposal p, LayoutContext&) override {
        return {p.width.value_or(ideal_.width), p.height.value_or(ideal_.height)};
    }
    void paint(DrawContext& ctx) override {
        ctx.canvas.save();
        painter_(ctx.canvas, frame_, env_);
        ctx.canvas.restore();
    }

private:
    EnvironmentPainter painter_;
    Size ideal_;
    double overflow_;
    std::optional<std::uint64_t> key_;  // the digest of what the painter draws from
};

}  // namespace

AnyView text(std::string string) { return AnyView(std::make_shared<TextView>(std::move(string), std::nullopt)); }
AnyView text(std::string string, TextSpec spec) {
    return AnyView(std::make_shared<TextView>(std::move(string), std::move(spec)));
}
AnyView shape(Shape outline, ShapeStyle style) { return AnyView(std::make_shared<ShapeView>(outline, std::move(style))); }
AnyView image(Bitmap bitmap) { return AnyView(std::make_shared<ImageView>(std::move(bitmap))); }
AnyView image(Bitmap bitmap, Bitmap sharper) {
    return AnyView(std::make_shared<ImageView>(std::move(bitmap), std::move(sharper)));
}
AnyView paint(Painter painter) { return paint(std::move(painter), Size{10, 10}); }
AnyView paint(EnvironmentPainter painter) { return AnyView(std::make_shared<PaintView>(std::move(painter), Size{10, 10})); }
AnyView detail::keyedPaint(EnvironmentPainter painter, std::uint64_t key, PainterSpec spec) {
    return AnyView(std::make_shared<PaintView>(std::move(painter), spec.ideal, spec.inside ? 0.0 : kPainterOverflow, key));
}
AnyView paint(Painter painter, Size idealSize) {
    return AnyView(std::make_shared<PaintView>(
        [p = std::move(painter)](Canvas& c, Rect r, const Environment&) { p(c, r); }, idealSize));
}

}  // namespace qv::view
