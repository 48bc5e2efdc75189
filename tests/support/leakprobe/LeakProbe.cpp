// The program the leak test runs (tests/platform/canvas/LeakReportTest.cpp) under the
// sanitised build's leak checker with the suppressions of cmake/lsan.supp.
//
// It draws and measures text through the canvas as the game does, so that Fontconfig, Pango,
// HarfBuzz and GLib set up what they keep for the life of the process; that must not be
// reported. Given "layout" it also leaks a Pango layout of its own making, which must be.

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstring>

#include "platform/canvas/Canvas.h"

namespace {

// Out of line, so that the report names it.
[[gnu::noinline]] void leakOneLayout() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_layout_set_text(layout, "never freed", -1);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    // `layout` is dropped here without g_object_unref.
}

}  // namespace

int main(int argc, char** argv) {
    auto canvas = qv::Canvas::create(96, 32);
    if (!canvas) return 2;
    for (qv::FontFace face : {qv::FontFace::bold, qv::FontFace::heavy, qv::FontFace::monoBold}) {
        canvas->drawText("Quorvale 1.0", {4, 10}, qv::Font{face, 14}, qv::Color::black());
        (void)canvas->measureText("ROOM 3", qv::Font{face, 11});
    }
    if (argc > 1 && std::strcmp(argv[1], "layout") == 0) leakOneLayout();
    return 0;
}
