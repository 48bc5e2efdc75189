/*
 * Checks the sizes and positions that stacks, frames, spacers, padding, aspect ratios, grids and
 * geometry readers give their children. A test either measures a view against a proposal or lays a
 * tree out in a window through the harness, then reads the frames back from handles it kept while
 * building the tree. Those handles refer to the same views the tree holds, so they show the final
 * window coordinates. The harness centres a root smaller than its window, which is why many
 * expected positions start from half the leftover space.
 */
#include <gtest/gtest.h>

#include "LayoutHarness.h"

namespace qv::view {
namespace {

using testing::block;
using testing::Harness;

// Compares edge by edge with a small tolerance, so rounding in the centring arithmetic does not
// fail a case and a failure names the edge that is off.
void expectRect(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6);
    EXPECT_NEAR(actual.y, expected.y, 1e-6);
    EXPECT_NEAR(actual.width, expected.width, 1e-6);
    EXPECT_NEAR(actual.height, expected.height, 1e-6);
}

// Both rectangles are in window coordinates, not relative to the stack.
struct StackCase {
    const char* name;
    double spacing;
    HAlign alignment;
    Rect first, second;
};

// With spacing 10 the stack is 20 + 10 + 10 = 40 tall, so it starts at (200 - 40) / 2 = 80 and the
// second block at 80 + 20 + 10 = 110. A spacing of -6 makes it 24 tall: it starts at 88 and the
// second block at 88 + 20 - 6 = 102.
TEST(Layout, VerticalStackSpacingAndAlignment) {
    // Two blocks 40x20 and 60x10 in a stack centred in a 200x200 window: the stack is 60 wide.
    const StackCase cases[] = {
        {"centred", 10, HAlign::center, {80, 80, 40, 20}, {70, 110, 60, 10}},
        {"leading", 10, HAlign::leading, {70, 80, 40, 20}, {70, 110, 60, 10}},
        {"trailing", 10, HAlign::trailing, {90, 80, 40, 20}, {70, 110, 60, 10}},
        {"overlapping", -6, HAlign::center, {80, 88, 40, 20}, {70, 102, 60, 10}},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        AnyView a = block(40, 20), b = block(60, 10);
        h.layout(vstack({a, b}, c.spacing, c.alignment), {200, 200});
        expectRect(a->frame(), c.first);
        expectRect(b->frame(), c.second);
    }
}

// The row is 10 + 4 + 10 = 24 wide, so it starts at x 88, and 20 tall, so it starts at y 90. The
// short block has 10 points to spare, giving it y 90, 95 or 100.
TEST(Layout, HorizontalStackAlignsVertically) {
    const struct {
        VAlign alignment;
        double y;
    } cases[] = {{VAlign::top, 90}, {VAlign::center, 95}, {VAlign::bottom, 100}};
    for (const auto& c : cases) {
        Harness h;
        AnyView tall = block(10, 20), shortBlock = block(10, 10);
        h.layout(hstack({tall, shortBlock}, 4, c.alignment), {200, 200});
        EXPECT_DOUBLE_EQ(tall->frame().x, 88);
        EXPECT_DOUBLE_EQ(shortBlock->frame().x, 102);
        EXPECT_DOUBLE_EQ(shortBlock->frame().y, c.y);
    }
}

// In the last case 220 - 200 leaves only 20, less than the minimum of 30, so the spacer stays at
// 30 and the row is 230 wide.
TEST(Layout, SpacersTakeTheRestButNeverLessThanTheirMinimum) {
    const struct {
        double width, minLength, spacerWidth, secondX;
    } cases[] = {
        {300, 8, 100, 200},  // the rest
        {200, 8, 8, 108},    // nothing left: the minimum, the row overflows
        {220, 30, 30, 130},  // a larger minimum
    };
    for (const auto& c : cases) {
        Harness h;
        AnyView s = spacer(c.minLength), a = block(100, 10), b = block(100, 10);
        AnyView row = hstack({a, s, b}, 0);
        h.layout(row.frame({.maxWidth = kInfinity, .alignment = Alignment::leading()}), {c.width, 50});
        EXPECT_DOUBLE_EQ(s->frame().width, c.spacerWidth) << c.width;
        // The distance between the blocks is compared, not their positions, so the result does not
        // depend on where an overflowing row is placed.
        EXPECT_DOUBLE_EQ(b->frame().x - a->frame().x, c.secondX) << c.width;
    }
}

TEST(Layout, FramesFixMinimiseAndMaximise) {
    // A child of ideal size 30x20 that can grow (a text-like flexible painter) and a rigid one.
    const struct {
        const char* name;
        FrameSpec spec;
        bool flexibleChild;
        Size expected;
    } cases[] = {
        {"fixed", {.width = 50, .height = 60}, false, {50, 60}},
        {"fixed width keeps the child's height", {.width = 50}, false, {50, 20}},
        {"minimum height", {.minHeight = 52}, false, {30, 52}},
        {"minimum below the child", {.minWidth = 10}, false, {30, 20}},
        {"infinite maximum takes the offer", {.maxWidth = kInfinity}, false, {200, 20}},
        {"maximum caps a flexible child", {.maxWidth = 120}, true, {120, 100}},
        {"maximum over a rigid child", {.maxWidth = 120}, false, {120, 20}},
        {"minimum and infinite maximum", {.maxWidth = kInfinity, .minHeight = 40}, false, {200, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        // The painter's 30x20 is only its ideal size: offered 120x100 under the capped width, it
        // fills all of it. The rigid block stays 20 tall in the same frame.
        AnyView child = c.flexibleChild ? paint([](Canvas&, Rect) {}, Size{30, 20}) : block(30, 20);
        EXPECT_EQ(h.measure(child.frame(c.spec), {200, 100}), c.expected);
    }
}

// The outer frame pins the 100x100 one to the window's corner, so the child's coordinates are its
// offsets inside that frame: centred, (100 - 30) / 2 = 35 and (100 - 20) / 2 = 40.
TEST(Layout, FrameAlignsItsChild) {
    const struct {
        Alignment alignment;
        Point at;
    } cases[] = {{Alignment::center(), {35, 40}}, {Alignment::topLeading(), {0, 0}}, {Alignment::trailing(), {70, 40}}};
    for (const auto& c : cases) {
        Harness h;
        AnyView child = block(30, 20);
        h.layout(child.frame({.width = 100, .height = 100, .alignment = c.alignment})
                     .frame({.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = Alignment::topLeading()}),
                 {300, 300});
        EXPECT_DOUBLE_EQ(child->frame().x, c.at.x);
        EXPECT_DOUBLE_EQ(child->frame().y, c.at.y);
    }
}

// The ratio is width over height, and the tighter side decides: 500x500 gives 500 * 0.8 = 400
// wide, 300x1000 gives 300 / 0.8 = 375 tall. A side that is missing or infinite sets no limit.
TEST(Layout, AspectRatioFitsTheOffer) {
    const struct {
        Proposal offer;
        Size expected;
    } cases[] = {
        {{500, 500}, {400, 500}},
        {{300, 1000}, {300, 375}},
        {{std::nullopt, 620}, {496, 620}},
        {{kInfinity, 620}, {496, 620}},
        {{240, std::nullopt}, {240, 300}},
    };
    for (const auto& c : cases) {
        Harness h;
        EXPECT_EQ(h.measure(colorFill(Color::white()).aspectRatio(0.8), c.offer), c.expected);
    }
    // The share-card preview: fitted to 0.8 at a fixed height.
    Harness h;
    AnyView card = colorFill(Color::white()).aspectRatio(0.8);
    h.layout(card.frame({.height = 620}), {1280, 800});
    EXPECT_DOUBLE_EQ(card->frame().width, 496);
    EXPECT_DOUBLE_EQ(card->frame().height, 620);
}

TEST(Layout, ChildrenShareARowsWidthEqually) {
    const struct {
        double width, spacing;
        int count;
    } cases[] = {{420, 10, 3}, {300, 16, 3}, {980, 14, 2}, {100, 0, 4}};
    for (const auto& c : cases) {
        Harness h;
        std::vector<AnyView> children;
        // The handles kept are the stretching frames, not the 5-point blocks inside them, so the
        // widths checked below are the shares.
        for (int i = 0; i < c.count; ++i) children.push_back(block(5, 10).frame({.maxWidth = kInfinity}));
        h.layout(hstack(children, c.spacing).frame({.maxWidth = c.width}), {1000, 100});
        const double share = (c.width - c.spacing * (c.count - 1)) / c.count;
        for (int i = 0; i < c.count; ++i) {
            EXPECT_NEAR(children[std::size_t(i)]->frame().width, share, 1e-9);
            if (i > 0) {
                EXPECT_NEAR(children[std::size_t(i)]->frame().x - children[std::size_t(i - 1)]->frame().maxX(), c.spacing, 1e-9);
            }
        }
    }
}

TEST(Layout, RigidChildrenKeepTheirWidthFlexibleOnesSplitTheRest) {
    Harness h;
    AnyView fixed = block(100, 10), a = block(5, 10).frame({.maxWidth = kInfinity}),
            b = block(5, 10).frame({.maxWidth = kInfinity});
    h.layout(hstack({fixed, a, b}, 0), {300, 50});
    EXPECT_DOUBLE_EQ(fixed->frame().width, 100);
    EXPECT_DOUBLE_EQ(a->frame().width, 100);
    EXPECT_DOUBLE_EQ(b->frame().width, 100);
}

TEST(Layout, PaddingAddsAroundTheChild) {
    Harness h;
    AnyView child = block(30, 20);
    // An empty proposal leaves the child its own size. The insets run top, left, bottom, right: 2
    // + 30 + 4 = 36 wide and 1 + 20 + 3 = 24 tall.
    EXPECT_EQ(h.measure(child.padding(EdgeInsets{1, 2, 3, 4}), {}), (Size{36, 24}));
    h.layout(child.padding(EdgeInsets{1, 2, 3, 4}).frame({.maxWidth = kInfinity, .maxHeight = kInfinity,
                                                          .alignment = Alignment::topLeading()}),
             {100, 100});
    expectRect(child->frame(), {2, 1, 30, 20});
}

TEST(Layout, GeometryReaderHandsDownTheOfferedSize) {
    Harness h;
    Size seen;
    AnyView reader = geometryReader([&](Size s) {
        seen = s;
        return block(10, 10);
    });
    // The rigid block takes 100 of the 400, so the reader is offered the other 300 and the full
    // height.
    h.layout(hstack({block(100, 10), reader}, 0), {400, 300});
    EXPECT_EQ(seen, (Size{300, 300}));
}

TEST(Layout, GridsFillRowByRowInEqualColumns) {
    Harness h;
    std::vector<AnyView> cells;
    // Heights run from 10 to 14, so the rows are 11, 13 and 14 tall, and the fifth cell stands
    // alone in the first column.
    for (int i = 0; i < 5; ++i) cells.push_back(block(10, 10 + i));
    h.layout(lazyVGrid(cells, {.columns = 2, .columnSpacing = 18, .rowSpacing = 6, .cellAlignment = Alignment::topLeading()}).frame({.width = 218}), {218, 200});
    const double top = cells[0]->frame().y;
    EXPECT_DOUBLE_EQ(cells[1]->frame().x - cells[0]->frame().x, 118);  // (218 - 18) / 2 + 18
    EXPECT_DOUBLE_EQ(cells[1]->frame().y, top);
    EXPECT_DOUBLE_EQ(cells[2]->frame().y, top + 11 + 6);  // the first row is as tall as its taller cell
    EXPECT_DOUBLE_EQ(cells[4]->frame().y, top + 11 + 6 + 13 + 6);
    EXPECT_DOUBLE_EQ(cells[4]->frame().x, cells[0]->frame().x);
}

}  // namespace
}  // namespace qv::view
