/*
 * Builds small node trees and checks what DrawList makes of them: the draw order, inherited alpha
 * and hiding, and the corners of each item in scene space. Other tests look at the tree itself:
 * moving and removing children, lookup by name, converting points between nodes and the frames of
 * nodes. A draw list is filled by build from the scene as it stands, so a test that changes a node
 * builds again before it looks.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "SceneFixtures.h"
#include "platform/scene/DrawList.h"
#include "platform/scene/Node.h"

namespace qv {
namespace {

using test::colourSprite;

// Red channel as a tag: each sprite's colour says which one it is.
std::vector<int> drawnTags(const Scene& scene) {
    DrawList list;
    list.build(scene);
    std::vector<int> tags;
    // Rounding undoes the division by 100 in tagged. A product such as 0.29 * 100 falls just below
    // the whole number, and a cast alone would turn it into 28.
    for (const auto& item : list.items()) tags.push_back(static_cast<int>(std::lround(item.color.r * 100)));
    return tags;
}

std::shared_ptr<SpriteNode> tagged(int tag, double z) {
    auto s = colourSprite({tag / 100.0, 0, 0, 1}, {4, 4}, {});
    s->zPosition = z;
    return s;
}

TEST(DrawOrder, DepthIsTheSumOfZAlongThePathAndTiesKeepTreeOrder) {
    Scene scene({100, 100});
    auto layer = std::make_shared<Node>();
    layer->zPosition = 10;
    auto low = std::make_shared<Node>();
    low->zPosition = -20;
    scene.addChild(layer);
    scene.addChild(low);
    layer->addChild(tagged(1, 0));    // depth 10
    layer->addChild(tagged(2, -5));   // depth 5
    layer->addChild(tagged(3, 0));    // depth 10, after 1
    low->addChild(tagged(4, 25));     // depth 5, after 2 in tree order
    low->addChild(tagged(5, 0));      // depth -20
    scene.addChild(tagged(6, 10));    // depth 10, after 1 and 3
    auto parent = tagged(7, 1);       // depth 1, before its child of equal depth
    parent->addChild(tagged(8, 0));
    scene.addChild(parent);
    // By depth: -20 holds 5, 1 holds 7 and 8, 5 holds 2 and 4, 10 holds 1, 3 and 6. Equals keep
    // the order of a walk that visits a parent before its children, so sorting may not reorder
    // them.
    EXPECT_EQ(drawnTags(scene), (std::vector<int>{5, 7, 8, 2, 4, 1, 3, 6}));
}

TEST(DrawOrder, InsertAtZeroDrawsFirstAmongEquals) {
    Scene scene({100, 100});
    scene.addChild(tagged(1, 0));
    // Both sprites have depth 0, so their places in the child list alone decide.
    scene.insertChild(tagged(2, 0), 0);
    EXPECT_EQ(drawnTags(scene), (std::vector<int>{2, 1}));
}

TEST(NodeTree, AddingMovesAChildAndRemovingLeavesTheTree) {
    auto a = std::make_shared<Node>();
    auto b = std::make_shared<Node>();
    auto child = std::make_shared<Node>();
    a->addChild(child);
    // The child is still under a here. addChild takes it out of its old parent first, so that it
    // is not in two child lists at once.
    b->addChild(child);
    EXPECT_TRUE(a->children().empty());
    ASSERT_EQ(b->children().size(), 1u);
    EXPECT_EQ(child->parent(), b.get());
    child->removeFromParent();
    EXPECT_TRUE(b->children().empty());
    EXPECT_EQ(child->parent(), nullptr);
    child->removeFromParent();  // no parent: nothing
    // A node cannot go under itself or its own child.
    a->addChild(b);
    // b is already under a, so this would close a loop that a walk up or down the tree could not
    // leave. The call changes nothing.
    b->addChild(a);
    EXPECT_EQ(a->parent(), nullptr);
    a->addChild(a);
    // The one child is b; the two refused calls added nothing.
    EXPECT_EQ(a->children().size(), 1u);
}

TEST(NodeTree, NamedChildAndSceneLookup) {
    Scene scene({10, 10});
    auto n = std::make_shared<Node>();
    n->name = "pause";
    auto inner = std::make_shared<Node>();
    n->addChild(inner);
    scene.addChild(n);
    EXPECT_EQ(scene.childNamed("pause"), n);
    EXPECT_EQ(scene.childNamed("none"), nullptr);
    // inner was put under n before n had a scene, so joining and leaving a scene must count for
    // the whole subtree and not just for the node that is moved.
    EXPECT_EQ(inner->scene(), &scene);
    n->removeFromParent();
    EXPECT_EQ(inner->scene(), nullptr);
}

TEST(Inheritance, AlphaMultipliesDownTheTreeAndHiddenHidesTheSubtree) {
    Scene scene({100, 100});
    auto outer = std::make_shared<Node>();
    outer->alpha = 0.5;
    auto sprite = colourSprite({1, 1, 1, 0.8}, {4, 4}, {});
    sprite->alpha = 0.5;
    outer->addChild(sprite);
    scene.addChild(outer);
    DrawList list;
    list.build(scene);
    ASSERT_EQ(list.items().size(), 1u);
    // 0.8 comes from the colour, one 0.5 from the sprite's own alpha and the other from its
    // parent: 0.2 in all.
    EXPECT_DOUBLE_EQ(list.items()[0].color.a, 0.8 * 0.5 * 0.5);

    outer->isHidden = true;
    // The same list is used again, so build has to drop the earlier items; one left over would
    // show here.
    list.build(scene);
    EXPECT_TRUE(list.items().empty());
    outer->isHidden = false;
    sprite->isHidden = true;
    list.build(scene);
    EXPECT_TRUE(list.items().empty());
}

TEST(Transforms, PositionScaleRotationAndFlipsPlaceTheCorners) {
    Scene scene({200, 200});
    auto parent = std::make_shared<Node>();
    parent->position = {100, 50};
    parent->setScale(2);
    auto s = colourSprite(Color::white(), {10, 4}, {5, 0});
    // The parent puts the sprite's position at {100 + 2 * 5, 50} = {110, 50}. With the anchor in
    // its lower left corner, the 10 x 4 sprite reaches 20 to the right and 8 up from there.
    s->anchorPoint = {0, 0};
    parent->addChild(s);
    scene.addChild(parent);

    struct Case {
        double rotation, xScale, yScale;
        Point bottomLeft, bottomRight, topLeft;
    };
    const double q = std::numbers::pi / 2;
    const Case cases[] = {
        {0, 1, 1, {110, 50}, {130, 50}, {110, 58}},
        {q, 1, 1, {110, 50}, {110, 70}, {102, 50}},      // counter-clockwise: +x turns to +y
        {0, -1, 1, {110, 50}, {90, 50}, {110, 58}},      // a negative x scale mirrors
        {0, 1, -1, {110, 50}, {130, 50}, {110, 42}},
    };
    for (const Case& c : cases) {
        s->zRotation = c.rotation;
        s->xScale = c.xScale;
        s->yScale = c.yScale;
        DrawList list;
        list.build(scene);
        ASSERT_EQ(list.items().size(), 1u);
        // Index 0 is the sprite's own bottom left, 1 its bottom right, 3 its top left. A turn or
        // flip moves the points but not their indices, so corner 0 need not be the lowest on
        // screen.
        const auto& k = list.items()[0].corners;
        // The tolerance is needed because pi / 2 is rounded: its cosine is not quite zero.
        EXPECT_NEAR(k[0].x, c.bottomLeft.x, 1e-9) << c.rotation << " " << c.xScale;
        EXPECT_NEAR(k[0].y, c.bottomLeft.y, 1e-9);
        EXPECT_NEAR(k[1].x, c.bottomRight.x, 1e-9);
        EXPECT_NEAR(k[1].y, c.bottomRight.y, 1e-9);
        EXPECT_NEAR(k[3].x, c.topLeft.x, 1e-9);
        EXPECT_NEAR(k[3].y, c.topLeft.y, 1e-9);
    }
}

TEST(Transforms, ConvertPointBetweenNodes) {
    Scene scene({100, 100});
    auto a = std::make_shared<Node>();
    a->position = {10, 20};
    a->setScale(2);
    auto b = std::make_shared<Node>();
    b->position = {-5, 5};
    scene.addChild(a);
    scene.addChild(b);
    // {1, 1} in a is {10 + 2, 20 + 2} = {12, 22} in the scene; less b's position {-5, 5} that is
    // {17, 17}.
    const Point p = a->convertPoint({1, 1}, *b);
    EXPECT_DOUBLE_EQ(p.x, 17);
    EXPECT_DOUBLE_EQ(p.y, 17);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST(NodeFrameRect, SpritesAndLabelsCoverTheirContentInTheParentsSpace) {
    auto s = test::colourSprite(Color::white(), {40, 20}, {100, 50});
    // The sprite is centred on its position, so it spans 100 - 20 = 80 to 120 across and 40 to 60
    // up. The points below lie just inside and just outside.
    EXPECT_DOUBLE_EQ(s->frame().x, 80);
    EXPECT_DOUBLE_EQ(s->frame().width, 40);
    EXPECT_TRUE(s->contains({119, 59}));
    EXPECT_FALSE(s->contains({121, 50}));
    s->zRotation = std::numbers::pi / 2;
    s->setScale(2);
    // Doubled, the sprite is 80 x 40 along its own axes. The frame is the upright box around it
    // after a quarter turn: 40 wide, 80 high.
    EXPECT_NEAR(s->frame().width, 40, 1e-9);
    EXPECT_NEAR(s->frame().height, 80, 1e-9);
    auto container = std::make_shared<Node>();
    container->position = {3, 4};
    EXPECT_EQ(container->frame().width, 0);
}

}  // namespace
}  // namespace qv
