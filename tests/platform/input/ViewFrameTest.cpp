/*
 * Checks how a view's frame turns window points, with y running down, into scene points, with y
 * running up from the view's lower edge.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/input/ViewFrame.h"

namespace qv {
namespace {

TEST(ViewFrame, WindowPointsBecomeScenePointsWithYUp) {
    const ViewFrame whole{0, 0, 1280, 720};
    EXPECT_EQ(whole.scenePoint({0, 0}), std::optional<ScenePoint>({0, 720}));
    EXPECT_EQ(whole.scenePoint({100, 700}), std::optional<ScenePoint>({100, 20}));
    EXPECT_EQ(whole.scenePoint({1279.5, 719.5}), std::optional<ScenePoint>({1279.5, 0.5}));

    const ViewFrame inset{100, 50, 400, 300};
    EXPECT_EQ(inset.scenePoint({100, 50}), std::optional<ScenePoint>({0, 300}));
    // x is 300 - 100 = 200 and y is 50 + 300 - 200 = 150.
    EXPECT_EQ(inset.scenePoint({300, 200}), std::optional<ScenePoint>({200, 150}));
}

TEST(ViewFrame, PointsOutsideTheViewGiveNothing) {
    const ViewFrame inset{100, 50, 400, 300};
    // The far edges are outside: 500 is 100 + 400 and 350 is 50 + 300. The near edges, 100 and 50,
    // are inside, as the test above shows.
    for (WindowPoint p : {WindowPoint{99.9, 60}, WindowPoint{500, 60}, WindowPoint{200, 49}, WindowPoint{200, 350},
                          WindowPoint{-5, -5}}) {
        EXPECT_FALSE(inset.scenePoint(p).has_value()) << p.x << "," << p.y;
    }
    EXPECT_FALSE(ViewFrame{}.scenePoint({0, 0}).has_value()) << "an empty view holds no point";
}

}  // namespace
}  // namespace qv
