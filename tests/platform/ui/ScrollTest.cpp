#include <gtest/gtest.h>

#include "LayoutHarness.h"
#include "platform/dispatch/Clock.h"
#include "platform/ui/UiHost.h"

namespace qv::view {
namespace {

using testing::block;
using testing::Harness;

AnyView rows(int count, double height, std::vector<AnyView>* out = nullptr) {
    std::vector<AnyView> list;
    for (int i = 0; i < count; ++i) {
        list.push_back(block(50, height).id("row" + std::to_string(i)));
        if (out) out->push_back(list.back());
    }
    return lazyVStack(list, 0);
}

TEST(Scroll, ContentIsAtLeastAsTallAsTheViewportWhenAsked) {
    const struct {
        int rows;
        bool fill;
        double contentHeight;
    } cases[] = {{10, false, 500}, {10, true, 500}, {2, false, 100}, {2, true, 300}};
    for (const auto& c : cases) {
        Harness h;
        AnyView content = rows(c.rows, 50).frame({.maxWidth = kInfinity, .maxHeight = kInfinity});
        h.layout(scrollView(content, {.contentFillsViewport = c.fill}).frame(200, 300), {400, 400});
        EXPECT_DOUBLE_EQ(content->frame().height, c.contentHeight) << c.rows << " " << c.fill;
    }
}

struct ScrollHost {
    ManualClock clock;
    UiHost host{{.windowPoints = {400, 400}, .clock = clock.clock()}};
    std::vector<AnyView> items;

    ScrollHost() {
        host.setScreen("history", [this] {
            items.clear();
            return scrollView(rows(10, 50, &items)).frame(200, 300).id("list");
        });
        host.update();
    }
    double firstRowY() { return items[0]->frame().y; }
};

TEST(Scroll, WheelAndDragMoveTheContentWithinItsLength) {
    ScrollHost s;
    const double top = s.firstRowY();
    s.host.wheel({200, 200}, 120);
    s.host.update();
    EXPECT_DOUBLE_EQ(s.firstRowY(), top - 120);
    s.host.wheel({200, 200}, 1000);  // 500 of content in 300 of view: at most 200
    s.host.update();
    EXPECT_DOUBLE_EQ(s.firstRowY(), top - 200);
    EXPECT_TRUE(s.host.drag("list", {0, 80}));
    EXPECT_DOUBLE_EQ(s.firstRowY(), top - 120);
    s.host.wheel({5, 5}, -50);  // outside the list
    s.host.update();
    EXPECT_DOUBLE_EQ(s.firstRowY(), top - 120);
}

TEST(Scroll, OnlyRowsInSightAreElements) {
    ScrollHost s;
    EXPECT_TRUE(s.host.find("row0"));
    EXPECT_TRUE(s.host.find("row5"));  // 250 ... 300: the last one in sight
    EXPECT_FALSE(s.host.find("row6"));
    s.host.wheel({200, 200}, 200);
    s.host.update();
    EXPECT_FALSE(s.host.find("row3"));
    EXPECT_TRUE(s.host.find("row9"));
}

TEST(Scroll, TheOffsetOutlivesARebuild) {
    ScrollHost s;
    const double top = s.firstRowY();
    s.host.wheel({200, 200}, 60);
    s.host.update();
    s.host.invalidate();
    s.host.update();
    EXPECT_DOUBLE_EQ(s.firstRowY(), top - 60);
}

// A screen not yet on view answers no input: notches and drags sent while it is prepared move
// nothing on it, and cost no layout of it each.
TEST(Scroll, NotchesAndDragsWhileTheScreenIsPreparedMoveNothingAndLayNothingOut) {
    ManualClock clock;
    // Nothing may be painted in an update's budget: the screen is prepared over several.
    UiHost host{{.windowPoints = {400, 400}, .clock = clock.clock(), .paintBudgetSeconds = 0}};
    std::vector<AnyView> items;
    host.setScreen("before", [] { return testing::block(10, 10); }, false);
    host.update();
    host.setScreen("list", [&items] {
        items.clear();
        return scrollView(rows(10, 50, &items)).frame(200, 300).id("list");
    });
    host.update();
    const auto layouts = host.layoutCount();
    for (int i = 0; i < 4; ++i) host.wheel({200, 200}, 30);
    host.pointer(PointerPhase::down, {200, 200});
    host.pointer(PointerPhase::move, {200, 190});
    host.pointer(PointerPhase::move, {200, 180});
    host.pointer(PointerPhase::up, {200, 180});
    EXPECT_EQ(host.layoutCount(), layouts);
    for (int i = 0; i < 40 && host.elements().empty(); ++i) {
        clock.advance(1.0 / 60);
        host.update();
    }
    ASSERT_FALSE(items.empty());
    EXPECT_DOUBLE_EQ(items[0]->frame().y, 50);
}

// A list 200 x 300 in the middle of a 400 x 400 window (its top at y 50, its bottom at 350),
// with room for glows 16 points past its top and bottom edges. Its first row is drawn 10 points
// above its place (a glow): the outset shows it while the list is at its top.
struct ClippedList {
    ManualClock clock;
    UiHost host{{.windowPoints = {400, 400}, .clock = clock.clock()}};

    ClippedList() {
        host.setScreen("list", [] {
            std::vector<AnyView> list;
            list.push_back(testing::block(50, 50).offset({0, -10}));
            for (int i = 1; i < 10; ++i) list.push_back(testing::block(50, 50));
            return scrollView(lazyVStack(list, 0), {.clipOutset = {16, 0, 16, 0}}).frame(200, 300);
        });
        host.update();
    }
    bool drawnAt(double y) { return host.composite().pixel(200, int(y)) != 0; }
};

TEST(Scroll, ContentScrolledUnderTheTopIsCutAtTheListsTopNotInTheGapAboveIt) {
    const struct {
        const char* what;
        double offset;  // the list scrolled to this
        double y;
        bool drawn;
    } cases[] = {
        {"the first row's glow over the top, at the top", 0, 45, true},
        {"a row scrolled under the top, in the gap above it", 30, 45, false},
        {"a row scrolled under the top, in the list", 30, 55, true},
        {"a row at the bottom, in the list", 0, 345, true},
        {"a row scrolled to the bottom, in the list", 200, 345, true},
        {"the top, scrolled back", 0, 45, true},
    };
    ClippedList l;
    double offset = 0;
    for (const auto& c : cases) {
        if (c.offset != offset) {
            l.host.wheel({200, 200}, c.offset - offset);
            l.host.update();
            offset = c.offset;
        }
        EXPECT_EQ(l.drawnAt(c.y), c.drawn) << c.what;
    }
}

}  // namespace
}  // namespace qv::view
