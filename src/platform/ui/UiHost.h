#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/canvas/Bitmap.h"
#include "platform/dispatch/Clock.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/ElementTree.h"
#include "platform/ui/TreeDumpFile.h"
#include "platform/ui/Views.h"

namespace qv::view {

enum class Key { returnKey, escape, other };

// The interface of one window: the backdrop, the screen (cross-faded when it changes), and
// the input, keyboard shortcuts and element tree that go with them. Screens are declared as
// functions building a view tree; `invalidate` rebuilds them (their model changed). All work
// happens in `update`: it rebuilds, lays out and repaints only the pictures whose content
// changed (see Compositor), so a screen at rest costs nothing there, and a fade, a press or
// an animation moves pictures without painting them.
class UiHost {
public:
    struct Options {
        Size windowPoints{1280, 800};
        double scale = 1;  // window pixels per point
        Clock clock;       // seconds; steadySeconds when empty
        // 0: a screen replaces the one before at once when it is ready, for a host whose
        // window cross-fades pictures of its own (it holds the screen it leaves on view).
        double crossFadeSeconds = 0.22;
        // How long an update may spend painting a screen about to fade in (and the backdrop
        // changing with it). What is left waits for the next update: the screen before stays
        // as it was, the new one starts its fade once it is painted whole, and a change of
        // screen never holds up one frame with all of its painting. Infinite: a screen is
        // painted whole by the update that first shows it (tests, offscreen frames).
        double paintBudgetSeconds = kInfinity;
        // With a path the tree is written there (as JSON, through the storage layer's atomic
        // writer) whenever it changes. A failure is said once on stderr (see treeDumpError).
        std::optional<std::string> treeDumpPath;
        // The thread the tree is written on, so that no frame waits for the disk (see
        // TreeDumpFile); none: in the update.
        StoreWriter* treeDumpWriter = nullptr;
    };
    explicit UiHost(Options options);
    ~UiHost();
    UiHost(const UiHost&) = delete;
    UiHost& operator=(const UiHost&) = delete;

    // The path from QUORVALE_UI_TREE, if set.
    static std::optional<std::string> treeDumpPathFromEnvironment();

    using Body = std::function<AnyView()>;
    // The backdrop behind every screen (rebuilt as its timelines ask).
    void setBackground(Body body);
    // Shows a screen; with `animated` the old one fades out and the new one in (ease-in-out).
    void setScreen(std::string name, Body body, bool animated = true);
    const std::string& screenName() const { return screenName_; }
    // A screen set is being painted and is not yet on view (it takes no input meanwhile).
    bool preparing() const;
    // The model changed: rebuild the screen (and backdrop) at the next update.
    void invalidate();
    void resize(Size windowPoints, double scale);
    Size windowPoints() const { return options_.windowPoints; }
    double scale() const { return options_.scale; }
    double now() const;

    // Rebuilds, lays out and repaints what needs it; true when the layers changed.
    bool update();
    const std::vector<Layer>& layers() const { return layers_; }
    // When the next update has work to do by itself (animations, timelines); infinite at rest.
    double nextFrameTime() const { return nextFrame_; }
    // The layers blended into one picture (offscreen frames, tests, the lab).
    Bitmap composite() const;
    // The same frame drawn straight from the view trees, each in one pass at its opacity,
    // without kept pictures, an isolated view's move and scale done to its picture as the
    // renderer does them: what the composite must show (tests of the compositor).
    Bitmap drawnWhole() const;
    // Counts pictures painted, for tests and benchmarks of what a change costs.
    std::uint64_t redrawCount() const;
    // Counts trees laid out (a screen, the backdrop), for the frame report.
    std::uint64_t layoutCount() const { return layouts_; }
    // Bytes of the pictures kept for the layers.
    std::size_t pictureBytes() const;
    // The shadow masks the screen shown has made and shared (for tests and benchmarks).
    ShadowMaskCache::Stats shadowMaskStats() const;

    // Input in window points, to the screen on view: none while the one set is being prepared.
    // Keys answer true when a shortcut took them. The actions of the
    // controls that the input fires run after it has been dispatched, in order, once nothing
    // of the view tree is held: an action may replace the screen (and the actions after it,
    // which belonged to the screen that left, are dropped).
    void pointer(PointerPhase phase, Point at);
    void wheel(Point at, double dy);
    bool key(Key key);

    // Whether the window has the keyboard focus, as the element tree tells it (rewritten at the
    // next update when it changes).
    void setWindowFocused(bool focused);
    bool windowFocused() const { return windowFocused_; }

    // The element tree as of the last update.
    const std::vector<Element>& elements() const { return elements_; }
    std::optional<Element> find(const std::string& identifier) const;
    std::string treeJson() const;
    // Why the last write of the tree dump that ran failed; none when it succeeded (or there is none).
    std::optional<std::string> treeDumpError() const;
    // While held, no update writes the tree dump (the host is updated on a thread other than
    // the writer's); released, the next update writes the tree as it stands.
    void holdTreeDump(bool held);

    // Test driving, each followed by an update: a click at an element's centre, a drag from
    // its centre by an offset (in steps), a key.
    bool click(const std::string& identifier);
    bool drag(const std::string& identifier, Point by, int steps = 4);
    void clickAt(Point at);

    TextCache& textCache() { return text_; }

private:
    struct Tree;
    Tree* topTree();
    View* viewForKey(View& root, const std::string& key);
    // Only time has moved on since its last layout (`timeOnly`): its settled sizes stand.
    void layoutTree(Tree& tree, bool timeOnly = false);
    void lookForTexts(Tree& tree);
    // Lays out the texts a screen being prepared lacks, as the budget allows; how many.
    std::size_t layOutTexts(Tree& tree, PaintBudget budget);
    void drawTree(Tree& tree, PaintBudget budget);
    // What an update may paint: without bound but while a screen is being prepared.
    PaintBudget budgetFor(double updateStart, std::uint64_t paintsBefore) const;
    void finishPreparing(double t);
    void dispatchToCaptured(PointerPhase phase, Point at);
    void dispatchPointer(PointerPhase phase, Point at);
    // The context input is dispatched with, and what the input's changes ask of the tree.
    LayoutContext inputContext(Tree& tree);
    void afterInput(Tree& tree, const LayoutContext& ctx);
    void post(LayoutContext& ctx);
    void performPosted();
    void writeTreeIfChanged();

    Options options_;
    TextCache text_;
    std::unique_ptr<Tree> background_;
    std::unique_ptr<Tree> screen_;
    std::unique_ptr<Tree> leaving_;
    std::string screenName_;
    std::vector<Layer> layers_;
    std::vector<Element> elements_;
    std::string lastTreeJson_;
    std::unique_ptr<TreeDumpFile> treeDump_;
    std::string capturedKey_;
    // Actions fired by the input being dispatched, waiting for the dispatch to end.
    std::vector<std::function<void()>> posted_;
    std::uint64_t screensShown_ = 0;
    bool elementsStale_ = true;
    bool windowFocused_ = false;
    bool treeDumpHeld_ = false;
    double nextFrame_ = 0;
    std::uint64_t redrawsOfGone_ = 0;  // by trees no longer shown
    std::uint64_t layouts_ = 0;
    std::uint64_t nextVersion_ = 1;
    // The update before painted nothing of the screen being prepared.
    bool starved_ = false;
    unsigned pass_ = 0;
    std::uint64_t epochs_ = 0;
};

}  // namespace qv::view
