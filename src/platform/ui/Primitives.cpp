// The drawn elements: text, shapes, pictures and custom painters.
#include <cmath>

#include "platform/ui/Views.h"

namespace qv::ui {

namespace {

std::optional<double> finite(std::optional<double> v) {
    if (v && std::isfinite(*v)) return v;
    return std::nullopt;
}

class TextView : public View {
public:
    TextView(std::string string, std::optional<TextStyle> style) : string_(std::move(string)), style_(std::move(style)) {}
    Role role() const override { return Role::text; }
    std::string ownText() const override { return string_; }

protected:
    Size sizeThatFits(Proposal p, LayoutContext& ctx) override {
        return TextLayout::make(ctx.text, string_, resolved(), finite(p.width)).size;
    }
    void place(Rect f, LayoutContext& ctx) override {
        // A hair of slack: the width handed back is the width measured.
        layout_ = TextLayout::make(ctx.text, string_, resolved(), f.width + 1e-6);
    }
    void paint(DrawContext& ctx) override {
        const TextStyle style = resolved();
        const double lineHeight = layout_.metrics.lineHeight;
        const double total = lineHeight * double(layout_.lines.size());
        double y = frame_.y + (frame_.height - total) / 2 + layout_.metrics.ascent;
        for (std::size_t i = 0; i < layout_.lines.size(); ++i) {
            const double w = layout_.lineWidths[i];
            const double x = style.alignment == TextAlign::left     ? frame_.x
                             : style.alignment == TextAlign::center ? frame_.x + (frame_.width - w) / 2
                                                                    : frame_.maxX() - w;
            ctx.text.drawLine(ctx.canvas, layout_.lines[i], style, layout_.scale, {x, y}, frame_, ctx.shadows);
            y += lineHeight;
        }
    }

private:
    TextStyle resolved() const {
        if (style_) return *style_;
        TextStyle s;
        s.font = env_.font.value_or(Font{FontFace::medium, 13});
        s.color = env_.foreground.value_or(Color::white());
        s.kerning = env_.kerning.value_or(0);
        return s;
    }
    std::string string_;
    std::optional<TextStyle> style_;
    TextLayout layout_;
};

class ShapeView : public View {
public:
    ShapeView(Shape shape, ShapeStyle style) : shape_(shape), style_(std::move(style)) {}

protected:
    Size sizeThatFits(Proposal p, LayoutContext&) override { return {p.width.value_or(10), p.height.value_or(10)}; }
    void paint(DrawContext& ctx) override {
        const Path path = shape_.path(frame_);
        if (path.empty()) return;
        for (const Shadow& s : ctx.shadows) {
            painting::castShadow(ctx.canvas, s, [&](Canvas& c) {
                if (style_.fill) {
                    c.setFillColor(Color::black(style_.fill->representative().a));
                    c.fill(path);
                } else if (style_.rim) {
                    painting::strokeRim(c, shape_, frame_, Paint::solid(Color::black(style_.rim->representative().a)),
                                        style_.rimWidth);
                }
            });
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
    explicit ImageView(Bitmap bitmap) : bitmap_(std::move(bitmap)) {}
    Role role() const override { return Role::image; }

protected:
    Size sizeThatFits(Proposal p, LayoutContext&) override {
        return {p.width.value_or(bitmap_.width()), p.height.value_or(bitmap_.height())};
    }
    void paint(DrawContext& ctx) override { painting::drawBitmap(ctx.canvas, bitmap_, frame_); }

private:
    Bitmap bitmap_;
};

class PaintView : public View {
public:
    PaintView(EnvironmentPainter painter, Size ideal) : painter_(std::move(painter)), ideal_(ideal) {}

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
};

}  // namespace

AnyView text(std::string string) { return AnyView(std::make_shared<TextView>(std::move(string), std::nullopt)); }
AnyView text(std::string string, TextStyle style) {
    return AnyView(std::make_shared<TextView>(std::move(string), std::move(style)));
}
AnyView shape(Shape outline, ShapeStyle style) { return AnyView(std::make_shared<ShapeView>(outline, std::move(style))); }
AnyView image(Bitmap bitmap) { return AnyView(std::make_shared<ImageView>(std::move(bitmap))); }
AnyView paint(Painter painter) { return paint(std::move(painter), Size{10, 10}); }
AnyView paint(EnvironmentPainter painter) { return AnyView(std::make_shared<PaintView>(std::move(painter), Size{10, 10})); }
AnyView paint(Painter painter, Size idealSize) {
    return AnyView(std::make_shared<PaintView>(
        [p = std::move(painter)](Canvas& c, Rect r, const Environment&) { p(c, r); }, idealSize));
}

}  // namespace qv::ui
