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

}  // namespace
}  // namespace qv::view
