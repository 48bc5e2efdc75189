#pragma once

#include "platform/ui/Views.h"

namespace qv::view::testing {

// Lays a view out alone in a window of `size`, as a host does.
struct Harness {
    TextCache text;
    StateStore state;
    unsigned pass = 0;

    void layout(AnyView root, Size size) {
        LayoutContext ctx(text, state, 0);
        ctx.pass = ++pass;
        root->assignKeys("r");
        state.beginPass();
        const Size s = root->measure(Proposal::of(size), ctx);
        root->layout(alignIn({0, 0, size.width, size.height}, s, {}), ctx);
        state.sweep();
    }
    Size measure(AnyView v, Proposal p) {
        LayoutContext ctx(text, state, 0);
        ctx.pass = ++pass;
        return v->measure(p, ctx);
    }
};

// A rigid block of a fixed size.
inline AnyView block(double w, double h) { return colorFill(Color::white()).frame(w, h); }

}  // namespace qv::view::testing
