/*
 * Lays out text with Pango and either fills its glyph outlines or reports on it without drawing.
 * Each method saves the Cairo state, sets the matrix, and only then calls prepareLayout, which
 * builds the layout for that context; the Layout holder releases it when the method returns.
 * drawText turns the layout into a path and gives it to paintCurrentPath, the others read its
 * extents or its first run.
 */
#include "platform/canvas/Canvas.h"

#include <string_view>

#include "platform/canvas/internal/CanvasImpl.h"

namespace qv {

namespace {

// The caller owns the returned description and must free it.
PangoFontDescription* fontDescription(const Font& font) {
    PangoFontDescription* d = pango_font_description_new();
    PangoWeight weight = PANGO_WEIGHT_NORMAL;
    const char* family = "Lato";
    switch (font.face) {
        case FontFace::regular: weight = PANGO_WEIGHT_NORMAL; break;
        case FontFace::medium: weight = PANGO_WEIGHT_MEDIUM; break;
        case FontFace::demiBold: weight = PANGO_WEIGHT_SEMIBOLD; break;
        case FontFace::bold: weight = PANGO_WEIGHT_BOLD; break;
        case FontFace::heavy: weight = PANGO_WEIGHT_ULTRABOLD; break;
        case FontFace::monoBold:
            family = "DejaVu Sans Mono";
            weight = PANGO_WEIGHT_BOLD;
            break;
    }
    pango_font_description_set_family(d, family);
    pango_font_description_set_weight(d, weight);
    // A size that is not finite becomes 0. The upper limit keeps the scaled value within an int:
    // 10000 * 1024 is 10240000.
    const double size = finite(font.size) ? std::clamp(font.size, 0.0, 10000.0) : 0.0;
    pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
    return d;
}

struct Layout {
    PangoLayout* layout = nullptr;
    ~Layout() {
        if (layout) g_object_unref(layout);
    }
};

void prepareLayout(cairo_t* cr, Layout& l, std::string_view text, const Font& font) {
    registerFonts();
    l.layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    // Without hinting, glyph shapes and advances are not rounded to the pixel grid, so widths
    // measured at one scale hold at another.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pango_layout_get_context(l.layout), options);
    cairo_font_options_destroy(options);
    // The layout was made before the font options were set, and has to be told to drop what it
    // derived from the old context.
    pango_layout_context_changed(l.layout);
    PangoFontDescription* d = fontDescription(font);
    pango_layout_set_font_description(l.layout, d);
    pango_font_description_free(d);
    // Text is cut at 1048576 bytes. A cut inside a multi-byte character fails the validation below
    // and ends in a replacement character.
    const int length = int(std::min<std::size_t>(text.size(), 1 << 20));
    if (g_utf8_validate(text.data(), length, nullptr)) {
        pango_layout_set_text(l.layout, text.data(), length);
    } else {
        // Broken UTF-8 is drawn with replacement characters rather than refused.
        gchar* valid = g_utf8_make_valid(text.data(), length);
        // The repaired string is NUL-terminated, hence -1, and Pango keeps its own copy, so it can
        // be freed at once.
        pango_layout_set_text(l.layout, valid, -1);
        g_free(valid);
    }
}

}  // namespace

void Canvas::drawText(std::string_view text, Point at, const Font& font, Color color, TextAlign align) {
    if (impl_->st.singular || text.empty() || !finite(at) || !finite(color) || !(color.a > 0)) return;
    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    cairo_translate(cr, at.x, at.y);
    cairo_scale(cr, 1, -1);  // upright glyphs in a y-up space
    Layout l;
    prepareLayout(cr, l, text, font);
    PangoRectangle logical;
    pango_layout_get_extents(l.layout, nullptr, &logical);
    const double width = double(logical.width) / PANGO_SCALE;
    const double baseline = double(pango_layout_get_baseline(l.layout)) / PANGO_SCALE;
    const double x = align == TextAlign::left ? 0 : align == TextAlign::center ? -width / 2 : -width;
    cairo_new_path(cr);
    // The layout hangs down from its top-left corner, so starting one baseline higher puts the
    // baseline on `at.y`. Centred text 40 wide with a baseline of 9 starts at (-20, -9).
    cairo_move_to(cr, x, -baseline);
    pango_cairo_layout_path(cr, l.layout);
    impl_->paintCurrentPath(false, color);
    cairo_restore(cr);
}

TextMetrics Canvas::measureText(std::string_view text, const Font& font) {
    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    // The identity matrix makes the result independent of the canvas's transform, even a collapsed
    // one.
    cairo_identity_matrix(cr);
    Layout l;
    prepareLayout(cr, l, text, font);
    PangoRectangle logical;
    pango_layout_get_extents(l.layout, nullptr, &logical);
    const double baseline = double(pango_layout_get_baseline(l.layout)) / PANGO_SCALE;
    cairo_restore(cr);
    // The last value is what remains below the baseline: a height of 15 with a baseline of 12
    // gives 3.
    return {double(logical.width) / PANGO_SCALE, baseline, double(logical.height) / PANGO_SCALE - baseline};
}

bool Canvas::monospaced(const Font& font) {
    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    Layout l;
    // A single "0" is laid out just to see which font Pango picks, which may be a fallback for the
    // family asked for. Without a run, face or family the answer stays false.
    prepareLayout(cr, l, "0", font);
    bool mono = false;
    // The face a character is drawn with is the one the text's first run was given.
    if (PangoLayoutLine* line = pango_layout_get_line_readonly(l.layout, 0); line && line->runs) {
        const auto* run = static_cast<const PangoGlyphItem*>(line->runs->data);
        if (PangoFontFace* face = pango_font_get_face(run->item->analysis.font)) {
            PangoFontFamily* family = pango_font_face_get_family(face);
            mono = family && pango_font_family_is_monospace(family);
        }
    }
    cairo_restore(cr);
    return mono;
}

}  // namespace qv
