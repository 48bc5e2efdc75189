#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "SceneFixtures.h"
#include "platform/scene/DrawList.h"
#include "platform/scene/LabelNode.h"
#include "platform/scene/DrawList.h"
#include "platform/scene/SceneRenderer.h"

namespace qv {
namespace {

TEST(Label, WidthIsMeasuredAndFollowsTextAndSize) {
    LabelNode label("", "Menlo-Bold", 20, Color::white());
    EXPECT_EQ(label.width(), 0);
    label.text = "00";
    const double two = label.width();
    label.text = "0000";
    const double four = label.width();
    EXPECT_GT(two, 10);
    EXPECT_NEAR(four, 2 * two, 0.5);  // a monospaced face
    label.fontSize = 40;
    EXPECT_NEAR(label.width(), 2 * four, 1);
}

// A text changing in place keeps the box a fresh measure gives it, in a monospaced face as in
// any other (where it is measured again).
TEST(Label, ATextChangedInPlaceHasTheBoxOfTheSameTextMeasuredAfresh) {
    struct Case {
        const char* font;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"Menlo-Bold", {"00:00.00", "01:26.44", "59:59.99", "1:2", "12:34.56", "WWWWWWWW", "iiiiiiii"}},
        {"AvenirNext-Heavy", {"111", "WWW", "i.i", "-17", "-42!"}},
    };
    for (const Case& c : cases) {
        LabelNode label("", c.font, 31.3, Color::white());
        for (const std::string& text : c.texts) {
            label.text = text;
            const LabelNode fresh(text, c.font, 31.3, Color::white());
            SCOPED_TRACE(text);
            EXPECT_EQ(label.width(), fresh.width());
            EXPECT_EQ(label.height(), fresh.height());
        }
    }
}

TEST(Label, AlignmentPlacesTheNamedEdgeAtThePosition) {
    Scene scene({400, 100});
    auto label = std::make_shared<LabelNode>("SCORE", "AvenirNext-Heavy", 20, Color::white());
    label->position = {200, 50};
    scene.addChild(label);
    struct Case {
        LabelHorizontalAlignment mode;
        double left;
    };
    const double w = label->width();
    const Case cases[] = {{LabelHorizontalAlignment::left, 200},
                          {LabelHorizontalAlignment::center, 200 - w / 2},
                          {LabelHorizontalAlignment::right, 200 - w}};
    for (const Case& c : cases) {
        label->horizontalAlignmentMode = c.mode;
        DrawList list;
        list.build(scene);
        ASSERT_EQ(list.items().size(), 1u);
        const auto& k = list.items()[0].corners;
        EXPECT_NEAR(k[0].x + LabelNode::kPadding, c.left, 1e-9);
        EXPECT_NEAR((k[0].y + k[3].y) / 2, 50, 1e-9);  // vertically centred
        EXPECT_NEAR(label->frame().x, c.left, 1e-9);
        EXPECT_NEAR(label->frame().width, w, 1e-9);
    }
}

TEST(Label, DrawnInItsColourOnlyWhereTheTextIs) {
    test::Stage stage({200, 60});
    auto label = std::make_shared<LabelNode>("IIIIIIII", "AvenirNext-Heavy", 40, Color{1, 0.8, 0, 1});
    label->position = {100, 30};
    stage.scene->addChild(label);
    const Bitmap frame = stage.draw();
    int lit = 0;
    for (int x = 0; x < 200; ++x) {
        const auto p = test::probe(frame, x, 30);
        if (p.r > 200) {
            ++lit;
            EXPECT_NEAR(p.g, p.r * 0.8, 4);  // edges are partly covered: the same hue, dimmer
            EXPECT_LT(p.b, 10);
        }
    }
    EXPECT_GT(lit, 20);
    EXPECT_EQ(test::probe(frame, 5, 30).r, 0);
}

TEST(Label, TextIsRenderedOnceAndTheCacheIsBounded) {
    test::Stage stage({200, 60});
    auto label = std::make_shared<LabelNode>("00:00.00", "Menlo-Bold", 22, Color::white());
    label->position = {100, 30};
    stage.scene->addChild(label);
    stage.draw();
    EXPECT_EQ(stage.target.lastStats().labelRenders, 1);
    label->fontColor = {1, 0, 0, 0.5};  // a tint, not a new text
    stage.draw();
    EXPECT_EQ(stage.target.lastStats().labelRenders, 0);
    // A timer: a new text every frame, many more than the cache's bytes hold.
    auto timer = std::make_shared<LabelNode>("", "Menlo-Bold", 60, Color::white());
    timer->position = {100, 30};
    stage.scene->addChild(timer);
    std::size_t mostKept = 0;
    for (int i = 0; i < 400; ++i) {
        timer->text = "00:" + std::to_string(1000 + i);
        stage.draw();
        EXPECT_EQ(stage.target.lastStats().labelRenders, 1);
        EXPECT_LE(stage.target.renderer().labelCacheBytes(), SceneRenderer::kLabelCacheBytes);
        mostKept = std::max(mostKept, stage.target.renderer().labelCacheCount());
    }
    // The timer's texts went as they were gone; the label drawn all along stayed.
    EXPECT_LE(mostKept, 2u);
    stage.draw();
    EXPECT_EQ(stage.target.lastStats().labelRenders, 0);
    // A label shown for longer than a frame or two is kept while it is away.
    label->isHidden = true;
    for (int i = 0; i < 5; ++i) stage.draw();
    label->isHidden = false;
    stage.draw();
    EXPECT_EQ(stage.target.lastStats().labelRenders, 0);
}


// While it lives, SDL's allocations of `bytes` or more fail (a texture's pixels: the renderer
// is out of memory); the smaller ones go through.
class SdlOutOfMemory {
public:
    explicit SdlOutOfMemory(std::size_t bytes) {
        SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
        limit_ = bytes;
        SDL_SetMemoryFunctions(failingMalloc, failingCalloc, failingRealloc, free_);
    }
    ~SdlOutOfMemory() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
    SdlOutOfMemory(const SdlOutOfMemory&) = delete;
    SdlOutOfMemory& operator=(const SdlOutOfMemory&) = delete;

private:
    static void* failingMalloc(std::size_t size) { return size >= limit_ ? nullptr : malloc_(size); }
    static void* failingCalloc(std::size_t n, std::size_t size) { return n * size >= limit_ ? nullptr : calloc_(n, size); }
    static void* failingRealloc(void* p, std::size_t size) { return size >= limit_ ? nullptr : realloc_(p, size); }
    static inline SDL_malloc_func malloc_ = nullptr;
    static inline SDL_calloc_func calloc_ = nullptr;
    static inline SDL_realloc_func realloc_ = nullptr;
    static inline SDL_free_func free_ = nullptr;
    static inline std::size_t limit_ = 0;
};

// A label whose texture could not be made shows once it can be: the failure is not kept.
TEST(Label, ALabelWhoseTextureCouldNotBeMadeIsTriedAgain) {
    test::Stage stage({300, 100});
    auto label = std::make_shared<LabelNode>("88:88", "Menlo-Bold", 60, Color::white());
    label->position = {150, 50};
    stage.scene->addChild(label);
    const auto lit = [](const Bitmap& frame) {
        int n = 0;
        for (int x = 0; x < frame.width(); ++x) n += test::probe(frame, x, 50).r > 200;
        return n;
    };
    {
        const SdlOutOfMemory out(16 * 1024);
        EXPECT_EQ(lit(stage.draw()), 0);
    }
    EXPECT_GT(lit(stage.draw()), 20);
}

}  // namespace
}  // namespace qv
