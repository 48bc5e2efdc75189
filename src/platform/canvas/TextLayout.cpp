/*
 * Sets text with Pango and turns the result into a glyph outline with its measurements. The text
 * is first made valid UTF-8; a bounded single line is then measured unconstrained and, if too
 * wide, shrunk by trial layouts. The final layout gets its width, wrapping and ellipsis from
 * applyFit, and must have them before it is measured or traced. The layouts borrow one cairo
 * context per thread, so calls on different threads share no drawing state here.
 */
#include "platform/canvas/TextLayout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <optional>
#include <cmath>
#include <string>

namespace qv {
namespace {

bool finiteValue(double v) { return std::isfinite(v); }

// A context that lends Pango its font options. Its surface is an unbounded recording
// surface: glyphs that fall outside a bounded surface are left out of a layout's outline.
// Nothing is ever painted on it, so one per thread serves every layout.
struct Scratch {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    Scratch() {
        surface = cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr);
        cr = cairo_create(surface);
    }
    ~Scratch() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
};

// Built at a thread's first call and destroyed when that thread ends; callers borrow the context
// and must not destroy it.
cairo_t* scratchContext() {
    thread_local Scratch scratch;
    return scratch.cr;
}

// Takes over the caller's reference without adding one, so a layout fresh from makeLayout is
// released exactly once.
struct LayoutRef {
    PangoLayout* layout = nullptr;
    explicit LayoutRef(PangoLayout* l) : layout(l) {}
    ~LayoutRef() {
        if (layout) g_object_unref(layout);
    }
    LayoutRef(const LayoutRef&) = delete;
    LayoutRef& operator=(const LayoutRef&) = delete;
};

// Pango counts in 1/1024 units: 12.5 becomes 12800. The clamp keeps the largest result,
// 1,024,000,000, within an int. It does not catch NaN, so callers test for finite values first.
int pangoUnits(double points) {
    const double v = std::clamp(points, -1e6, 1e6) * PANGO_SCALE;
    return int(std::lround(v));
}

const char* faceFamily(FontFace face) { return face == FontFace::monoBold ? "DejaVu Sans Mono" : "Lato"; }

PangoWeight faceWeight(FontFace face) {
    switch (face) {
        case FontFace::regular: return PANGO_WEIGHT_NORMAL;
        case FontFace::medium: return PANGO_WEIGHT_MEDIUM;
        case FontFace::demiBold: return PANGO_WEIGHT_SEMIBOLD;
        case FontFace::bold: return PANGO_WEIGHT_BOLD;
        case FontFace::heavy: return PANGO_WEIGHT_ULTRABOLD;
        case FontFace::monoBold: return PANGO_WEIGHT_BOLD;
    }
    return PANGO_WEIGHT_NORMAL;
}

// A layout of the text at `scale` times the style's size and spacing.
PangoLayout* makeLayout(const std::string& text, const TextStyle& style, double scale) {
    cairo_t* cr = scratchContext();
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    // Without hinting, glyph shapes and advances are not snapped to whole pixels, so widths follow
    // the scale closely. The shrinking search in layoutText counts on that.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    cairo_font_options_destroy(options);
    // The options were changed behind the layout's back; this makes it drop anything computed with
    // the old ones.
    pango_layout_context_changed(layout);

    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, faceFamily(style.font.face));
    pango_font_description_set_weight(d, faceWeight(style.font.face));
    const double size = finiteValue(style.font.size) ? std::clamp(style.font.size * scale, 0.0, 10000.0) : 0.0;
    // An absolute size is in device units, so the screen resolution set in Pango does not alter
    // it.
    pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, d);
    pango_font_description_free(d);

    // The list takes ownership of the attributes inserted, and the layout holds its own reference
    // to the list, so one unref here is enough.
    PangoAttrList* attrs = pango_attr_list_new();
    if (finiteValue(style.kerning) && style.kerning != 0) {
        pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(pangoUnits(style.kerning * scale)));
    }
    if (style.tabularDigits) pango_attr_list_insert(attrs, pango_attr_font_features_new("tnum"));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);

    pango_layout_set_text(layout, text.data(), int(text.size()));
    return layout;
}

// Pango puts letter spacing only between characters; a line also keeps it after its last.
double trailingSpace(const TextStyle& style, double scale) {
    return finiteValue(style.kerning) ? style.kerning * scale : 0.0;
}

// Measures the layout as it stands, so it gives the natural width when no width or ellipsis has
// been set on it.
double lineWidth(PangoLayout* layout, const TextStyle& style, double scale) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return double(logical.width) / PANGO_SCALE + trailingSpace(style, scale);
}

void applyFit(PangoLayout* layout, const TextFit& fit, bool wrap) {
    const bool bounded = finiteValue(fit.maxWidth) && fit.maxWidth >= 0;
    pango_layout_set_alignment(layout, fit.align == TextAlign::center  ? PANGO_ALIGN_CENTER
                                       : fit.align == TextAlign::right ? PANGO_ALIGN_RIGHT
                                                                       : PANGO_ALIGN_LEFT);
    // A layout without a width neither wraps nor ellipsizes; lines then break just where the text
    // itself has breaks.
    if (!bounded) return;
    pango_layout_set_width(layout, std::max(1, pangoUnits(fit.maxWidth)));
    if (wrap) {
        // Breaks between words where possible, and inside a word that is too long for a line by
        // itself.
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        if (fit.maxLines > 0) {
            // Pango reads a negative height as a number of lines and a positive one as a distance:
            // maxLines 3 becomes -3.
            pango_layout_set_height(layout, -fit.maxLines);
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        }
    } else {
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        pango_layout_set_height(layout, -1);
    }
}

// Traces the layout with its top-left corner at (dx, 0). The identity matrix keeps the points in
// layout units. The current path is not part of what cairo_save keeps, so it is cleared by hand on
// both sides.
void appendOutline(Path& out, cairo_t* cr, PangoLayout* layout, double dx) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, dx, 0);
    pango_cairo_layout_path(cr, layout);
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_new_path(cr);
    cairo_restore(cr);
    if (path->status == CAIRO_STATUS_SUCCESS) {
        // Counted first: an outline grown by doubling would be copied over and over, and hold
        // up to twice its size.
        std::size_t count = 0;
        // A figure's first segment counts for two, the move and itself: move, line, line, close
        // gives 2 + 1 + 1 = 4.
        bool moved = false;
        for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
            switch (path->data[i].header.type) {
                case CAIRO_PATH_MOVE_TO: moved = true; break;
                case CAIRO_PATH_LINE_TO:
                case CAIRO_PATH_CURVE_TO:
                    count += moved ? 2 : 1;
                    moved = false;
                    break;
                case CAIRO_PATH_CLOSE_PATH: ++count; break;
            }
        }
        out.reserveMore(count);
        // A move is kept only when a figure follows it (the starting point is a lone move).
        std::optional<Point> pendingMove;
        // Clearing the pending move makes the figure's later segments continue from the current
        // point.
        auto startFigure = [&] {
            if (pendingMove) out.moveTo(*pendingMove);
            pendingMove.reset();
        };
        for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
            const cairo_path_data_t* d = &path->data[i];
            switch (d->header.type) {
                case CAIRO_PATH_MOVE_TO: pendingMove = Point{d[1].point.x, d[1].point.y}; break;
                case CAIRO_PATH_LINE_TO:
                    startFigure();
                    out.lineTo({d[1].point.x, d[1].point.y});
                    break;
                case CAIRO_PATH_CURVE_TO:
                    startFigure();
                    // The end point goes first here, while Cairo stores it last, after the two
                    // control points.
                    out.cubicCurveTo({d[3].point.x, d[3].point.y}, {d[1].point.x, d[1].point.y},
                                     {d[2].point.x, d[2].point.y});
                    break;
                case CAIRO_PATH_CLOSE_PATH: out.close(); break;
            }
        }
    }
    // A failed copy is still an object to be destroyed, so this stands outside the status test.
    cairo_path_destroy(path);
}

// Reads at most 1,048,576 bytes, which keeps the lengths passed on as int in range. A cut through
// the middle of a character leaves a broken sequence, which the second branch turns into a
// replacement character.
std::string validUtf8(std::string_view text) {
    const int length = int(std::min<std::size_t>(text.size(), 1 << 20));
    if (g_utf8_validate(text.data(), length, nullptr)) return std::string(text.substr(0, std::size_t(length)));
    gchar* valid = g_utf8_make_valid(text.data(), length);
    std::string out(valid);
    g_free(valid);
    return out;
}

}  // namespace

TextBlock layoutText(std::string_view rawText, const TextStyle& style, const TextFit& fit) {
    registerFonts();
    const std::string text = validUtf8(rawText);
    const bool wrap = fit.maxLines != 1;
    const bool bounded = finiteValue(fit.maxWidth) && fit.maxWidth >= 0;

    double scale = 1;
    if (!wrap && bounded) {
        // A minimum that is not finite counts as 1, which turns shrinking off.
        const double minimum = finiteValue(fit.minimumScale) ? std::clamp(fit.minimumScale, 0.01, 1.0) : 1.0;
        LayoutRef natural(makeLayout(text, style, 1));
        const double width = lineWidth(natural.layout, style, 1);
        if (width > fit.maxWidth && minimum < 1) {
            // Widths grow almost in proportion to the size; a few steps settle the rest.
            scale = std::max(minimum, fit.maxWidth / width);
            // For a width of 200, a maxWidth of 150 and a minimum of 0.5, the first trial is at
            // 0.75 and the next at 0.7425. The last step is not measured again; the ellipsis
            // catches what is still too wide.
            for (int i = 0; i < 8 && scale > minimum; ++i) {
                LayoutRef trial(makeLayout(text, style, scale));
                if (lineWidth(trial.layout, style, scale) <= fit.maxWidth) break;
                scale = std::max(minimum, scale * 0.99);
            }
        }
    }

    LayoutRef l(makeLayout(text, style, scale));
    TextFit placed = fit;
    // Pango knows nothing of the space after the last character, so it is taken off first:
    // maxWidth 100 with kerning 2 at scale 1 leaves 98. Adding it to the block's width below then
    // stays within maxWidth.
    if (!wrap && bounded) placed.maxWidth = std::max(0.0, fit.maxWidth - trailingSpace(style, scale));
    applyFit(l.layout, placed, wrap);

    TextBlock block;
    block.scale = scale;
    block.lines = pango_layout_get_line_count(l.layout);
    block.truncated = pango_layout_is_ellipsized(l.layout);
    PangoRectangle logical;
    pango_layout_get_extents(l.layout, nullptr, &logical);
    block.width = double(logical.width) / PANGO_SCALE + (text.empty() ? 0.0 : trailingSpace(style, scale));
    block.height = double(logical.height) / PANGO_SCALE;
    block.baseline = double(pango_layout_get_baseline(l.layout)) / PANGO_SCALE;
    // Lines aligned within maxWidth start at logical.x; move them so the block starts at 0.
    appendOutline(block.outline, scratchContext(), l.layout, -double(logical.x) / PANGO_SCALE);
    // Pango reports one line even for empty text; the height and baseline of that line are kept.
    if (text.empty()) block.lines = 0;
    return block;
}

}  // namespace qv
