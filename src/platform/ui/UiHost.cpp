#include "platform/ui/UiHost.h"

#include <cmath>
#include <cstdlib>
#include <utility>
#include <nlohmann/json.hpp>

#include "platform/dispatch/Clock.h"


namespace qv::view {

// A view tree with its lasting state and the layer it is drawn into.
struct UiHost::Tree {
    std::string name;
    Body body;
    std::optional<AnyView> root;
    StateStore state;
    bool needsBuild = true;
    bool needsLayout = true;
    bool needsDraw = true;
    double nextFrame = kInfinity;
    AnimatedValue fade{1};
    std::string layerName;
    Compositor compositor;
    std::vector<Layer> layers;  // at full opacity
    double opacity = 1;
    // Painted over several updates before its fade in starts (and the leaving screen's fade
    // out with it).
    bool preparing = false;
    int updatesPreparing = 0;
    // A screen being prepared is first laid out roughly, to find the texts it has not laid
    // out yet; they are laid out a few at a time before its layout.
    bool textsLookedFor = false;
    std::vector<TextCache::Request> textsToLayOut;
    // Laid out for real since it was built (not only roughly, to find its texts).
    bool laidOut = false;
    unsigned pass = 0;  // of its last layout
};

namespace {

// A screen whose pictures keep changing faster than the budget paints them is painted whole
// after this many updates.
constexpr int kMostUpdatesPreparing = 20;

}  // namespace

UiHost::UiHost(Options options) : options_(std::move(options)) {
    if (!options_.clock) options_.clock = steadySeconds;
    if (options_.treeDumpPath) treeDump_ = std::make_unique<TreeDumpFile>(*options_.treeDumpPath, options_.treeDumpWriter);
}

UiHost::~UiHost() = default;

std::optional<std::string> UiHost::treeDumpPathFromEnvironment() {
    const char* path = std::getenv("QUORVALE_UI_TREE");
    if (!path || !*path) return std::nullopt;
    return std::string(path);
}

double UiHost::now() const { return options_.clock(); }

void UiHost::setBackground(Body body) {
    if (background_) redrawsOfGone_ += background_->compositor.paints();
    background_ = std::make_unique<Tree>();
    background_->name = "background";
    background_->body = std::move(body);
    background_->layerName = "background";
}

void UiHost::setScreen(std::string name, Body body, bool animated) {
    auto next = std::make_unique<Tree>();
    next->name = name;
    next->body = std::move(body);
    next->layerName = "screen";
    const double t = now();
    if (animated && screen_) {
        if (screen_->preparing) {
            // Never shown: the screen still showing stays the one that leaves.
            redrawsOfGone_ += screen_->compositor.paints();
            screen_.reset();
        } else {
            // A screen still fading in when it is left fades out from where it stood.
            if (leaving_) redrawsOfGone_ += leaving_->compositor.paints();
            leaving_ = std::move(screen_);
            leaving_->layerName = "leaving";
        }
        next->fade = AnimatedValue(0);
        next->preparing = true;
        starved_ = false;
        screen_ = std::move(next);
        if (!std::isfinite(options_.paintBudgetSeconds)) finishPreparing(t);
    } else {
        for (Tree* t : {leaving_.get(), screen_.get()}) {
            if (t) redrawsOfGone_ += t->compositor.paints();
        }
        leaving_.reset();
        screen_ = std::move(next);
    }
    ++screensShown_;
    screenName_ = std::move(name);
    elementsStale_ = true;
    capturedKey_.clear();
}

bool UiHost::preparing() const { return screen_ && screen_->preparing; }

void UiHost::finishPreparing(double t) {
    const Animation fade = Animation::easeInOutCurve(options_.crossFadeSeconds);
    screen_->preparing = false;
    screen_->fade.setTarget(1, t, fade);
    if (leaving_) leaving_->fade.setTarget(0, t, fade);
}

void UiHost::invalidate() {
    for (Tree* t : {background_.get(), screen_.get()}) {
        if (t) t->needsBuild = true;
    }
}

void UiHost::resize(Size windowPoints, double scale) {
    if (windowPoints == options_.windowPoints && scale == options_.scale) return;
    options_.windowPoints = windowPoints;
    options_.scale = scale;
    for (Tree* t : {background_.get(), screen_.get(), leaving_.get()}) {
        if (t) t->needsLayout = true;
    }
}

void UiHost::lookForTexts(Tree& tree) {
    text_.startRecording();
    layoutTree(tree);
    tree.textsToLayOut = text_.stopRecording();
    tree.textsLookedFor = true;
    tree.laidOut = false;
    // Laid out again, and only then drawn and shown in the element tree, once its texts are.
    tree.needsLayout = true;
    tree.needsDraw = false;
}

std::size_t UiHost::layOutTexts(Tree& tree, PaintBudget budget) {
    std::size_t done = 0;
    for (const TextCache::Request& r : tree.textsToLayOut) {
        if (steadySeconds() >= budget.until && !(budget.atLeastOne && done == 0)) break;
        text_.layout(r.text, r.spec, r.maxWidth);
        ++done;
    }
    tree.textsToLayOut.erase(tree.textsToLayOut.begin(), tree.textsToLayOut.begin() + std::ptrdiff_t(done));
    return done;
}

void UiHost::layoutTree(Tree& tree) {
    tree.textsToLayOut.clear();  // laid out now, whatever was left
    ++layouts_;
    if (tree.needsBuild || !tree.root) {
        tree.root = tree.body ? tree.body() : AnyView();
        (*tree.root)->assignKeys("r");
        tree.needsBuild = false;
    }
    tree.laidOut = true;
    LayoutContext ctx(text_, tree.state, now());
    ctx.pass = ++pass_;
    tree.pass = ctx.pass;
    tree.state.beginPass();
    const Size window = options_.windowPoints;
    View& root = **tree.root;
    // The root is offered the window and centred in it.
    const Size size = root.measure(Proposal::of(window), ctx);
    root.layout(alignIn({0, 0, window.width, window.height}, size, {}), ctx);
    tree.state.sweep();
    tree.nextFrame = ctx.nextFrame;
    tree.needsLayout = false;
    if (&tree == screen_.get()) {
        elementsStale_ = true;
        text_.trim();  // what the screen's texts no longer use
    }
    tree.needsDraw = true;
}

void UiHost::drawTree(Tree& tree, PaintBudget budget) {
    if (!tree.root) {
        tree.layers.clear();
        tree.needsDraw = false;
        return;
    }
    std::vector<Layer> layers = tree.compositor.compose(**tree.root, options_.windowPoints, options_.scale, nextVersion_, budget);
    tree.needsDraw = !tree.compositor.complete();
    // Shown in part, a tree keeps what it showed until it is whole (the backdrop behind a
    // screen being prepared); one about to fade in holds its pictures at no opacity, so that
    // they are made into textures meanwhile.
    if (!tree.needsDraw || tree.preparing || tree.layers.empty()) tree.layers = std::move(layers);
}

PaintBudget UiHost::budgetFor(double updateStart, std::uint64_t paintsBefore) const {
    if (!preparing()) return {};
    if (screen_->updatesPreparing >= kMostUpdatesPreparing) return {};
    return {.until = updateStart + options_.paintBudgetSeconds, .atLeastOne = starved_ && redrawCount() == paintsBefore};
}

std::uint64_t UiHost::redrawCount() const {
    std::uint64_t n = redrawsOfGone_;
    for (const Tree* t : {background_.get(), leaving_.get(), screen_.get()}) {
        if (t) n += t->compositor.paints();
    }
    return n;
}

std::size_t UiHost::pictureBytes() const {
    std::size_t n = 0;
    for (const Tree* t : {background_.get(), leaving_.get(), screen_.get()}) {
        if (t) n += t->compositor.bytesHeld();
    }
    return n;
}

ShadowMaskCache::Stats UiHost::shadowMaskStats() const {
    return screen_ ? screen_->compositor.shadowMasks().stats() : ShadowMaskCache::Stats{};
}

bool UiHost::update() {
    const double t = now();
    const double updateStart = steadySeconds();
    const std::uint64_t paintsBefore = redrawCount();
    bool changed = false;
    if (leaving_ && !preparing() && leaving_->fade.done(t)) {
        redrawsOfGone_ += leaving_->compositor.paints();
        leaving_.reset();
        changed = true;
    }
    nextFrame_ = kInfinity;
    const bool findingTexts = preparing() && !screen_->textsLookedFor;
    if (findingTexts) lookForTexts(*screen_);
    const bool layingOutTexts = !findingTexts && preparing() && !screen_->textsToLayOut.empty();
    const std::size_t textsLaidOut = layingOutTexts ? layOutTexts(*screen_, budgetFor(updateStart, paintsBefore)) : 0;
    // Every tree laid out before any is painted: a new screen's layout counts against the
    // budget of the backdrop's painting as well as its own.
    for (Tree* tree : {background_.get(), leaving_.get(), screen_.get()}) {
        if (!tree) continue;
        if (tree != leaving_.get() && tree->needsBuild) tree->needsLayout = true;
        if (t >= tree->nextFrame) tree->needsLayout = true;
        // A screen being prepared is laid out in an update of its own, once its texts are.
        if (tree == screen_.get() && (findingTexts || layingOutTexts)) continue;
        if (tree->needsLayout) layoutTree(*tree);
    }
    for (Tree* tree : {background_.get(), leaving_.get(), screen_.get()}) {
        if (!tree) continue;
        if (tree == screen_.get() && (findingTexts || layingOutTexts)) continue;
        if (tree->needsDraw) {
            PaintBudget budget = budgetFor(updateStart, paintsBefore);
            if (findingTexts) budget.until = std::min(budget.until, updateStart);  // that frame's work is done
            drawTree(*tree, budget);
            changed = true;
        }
        if (tree->needsDraw) nextFrame_ = t;  // painted in part: the rest next time
    }
    if (preparing()) {
        ++screen_->updatesPreparing;
        // Nothing done for it: the next update does one thing whatever the time.
        starved_ = redrawCount() == paintsBefore && !findingTexts && textsLaidOut == 0;
        if (!screen_->needsLayout && !screen_->needsDraw && !(background_ && background_->needsDraw)) finishPreparing(t);
        nextFrame_ = t;
    }
    for (Tree* tree : {background_.get(), leaving_.get(), screen_.get()}) {
        if (!tree) continue;
        const double opacity = tree->fade.value(t);
        if (opacity != tree->opacity) {
            tree->opacity = opacity;
            changed = true;
        }
        if (!tree->fade.done(t)) nextFrame_ = std::min(nextFrame_, t);
        nextFrame_ = std::min(nextFrame_, tree->nextFrame);
    }
    if (changed || layers_.empty()) {
        layers_.clear();
        for (Tree* tree : {background_.get(), leaving_.get(), screen_.get()}) {
            if (!tree) continue;
            for (const Layer& l : tree->layers) {
                layers_.push_back(l);
                layers_.back().name = l.name.empty() ? tree->layerName : tree->layerName + ":" + l.name;
                layers_.back().opacity *= tree->opacity;
            }
        }
    }
    // The element tree shows what is on view, laid out for real: not a screen's rough first
    // layout, nor a screen still being prepared (it takes no input yet).
    if (!elementsStale_ || (screen_ && (screen_->needsLayout || screen_->preparing))) return changed;
    elementsStale_ = false;
    if (screen_ && screen_->root) {
        elements_ = collectElements(**screen_->root, {0, 0, options_.windowPoints.width, options_.windowPoints.height});
    } else {
        elements_.clear();
    }
    writeTreeIfChanged();
    return changed;
}

Bitmap UiHost::composite() const {
    const double s = options_.scale;
    std::optional<Canvas> canvas = Canvas::create(std::max<std::int64_t>(std::lround(options_.windowPoints.width * s), 1),
                                                  std::max<std::int64_t>(std::lround(options_.windowPoints.height * s), 1));
    if (!canvas) return {};
    painting::beginWindowSpace(*canvas, 1);
    for (const Layer& l : layers_) {
        if (l.bitmap.empty() || !(l.opacity > 0)) continue;
        const Bitmap b = l.opacity >= 1 ? l.bitmap : painting::withOpacity(l.bitmap, l.opacity);
        painting::drawBitmap(*canvas, b, {l.rect.x * s, l.rect.y * s, l.rect.width * s, l.rect.height * s});
    }
    return std::move(*canvas).takeBitmap();
}

Bitmap UiHost::drawnWhole() const {
    const double s = options_.scale;
    std::optional<Canvas> canvas = Canvas::create(std::max<std::int64_t>(std::lround(options_.windowPoints.width * s), 1),
                                                  std::max<std::int64_t>(std::lround(options_.windowPoints.height * s), 1));
    if (!canvas) return {};
    painting::beginWindowSpace(*canvas, s);
    for (const Tree* tree : {background_.get(), leaving_.get(), screen_.get()}) {
        if (!tree || !tree->root || tree->preparing || !(tree->opacity > 0)) continue;
        if (tree->opacity < 1) canvas->beginLayer();
        DrawContext ctx(*canvas, s);
        ctx.isolatedAsPictures = true;
        (**tree->root).draw(ctx);
        if (tree->opacity < 1) canvas->endLayer(tree->opacity);
    }
    return std::move(*canvas).takeBitmap();
}

namespace {

View* findModal(View& v) {
    View* found = nullptr;
    if (v.hidden || !(v.opacity > 0) || !v.hitTesting) return nullptr;
    if (v.isModal()) found = &v;
    v.forEachChild([&](View& child) {
        if (View* m = findModal(child)) found = m;
    });
    return found;
}

View* hitTest(View& v, Point p) {
    if (v.hidden || !(v.opacity > 0) || !v.hitTesting || !v.enabled()) return nullptr;
    const std::optional<Rect> clip = v.childClip();
    View* hit = nullptr;
    if (!clip || contains(*clip, p)) {
        std::vector<View*> children;
        v.forEachChild([&](View& c) { children.push_back(&c); });
        for (auto it = children.rbegin(); it != children.rend() && !hit; ++it) hit = hitTest(**it, p);
    }
    if (hit) return hit;
    return v.interactive() && contains(v.frame(), p) ? &v : nullptr;
}

View* findByKey(View& v, const std::string& key) {
    if (v.key() == key) return &v;
    View* found = nullptr;
    v.forEachChild([&](View& c) {
        if (!found) found = findByKey(c, key);
    });
    return found;
}

View* firstInteractive(View& v) {
    if (v.hidden || !v.enabled()) return nullptr;
    if (v.interactive()) return &v;
    View* found = nullptr;
    v.forEachChild([&](View& c) {
        if (!found) found = firstInteractive(c);
    });
    return found;
}

View* findShortcut(View& v, Shortcut s) {
    if (v.hidden || !(v.opacity > 0) || !v.hitTesting || !v.enabled()) return nullptr;
    if (v.boundShortcut == s) {
        if (View* target = firstInteractive(v)) return target;
    }
    View* found = nullptr;
    v.forEachChild([&](View& c) {
        if (!found) found = findShortcut(c, s);
    });
    return found;
}

void scrollTargets(View& v, Point p, std::vector<View*>& out) {
    if (v.hidden || !(v.opacity > 0) || !v.hitTesting) return;
    if (v.role() == Role::scrollView && contains(v.frame(), p)) out.push_back(&v);
    const std::optional<Rect> clip = v.childClip();
    if (clip && !contains(*clip, p)) return;
    v.forEachChild([&](View& c) { scrollTargets(c, p, out); });
}

}  // namespace

UiHost::Tree* UiHost::topTree() {
    // A screen not yet on view presses nothing: a second click of a double-click that
    // changed the screen lands on no control the player cannot see.
    if (!screen_ || screen_->preparing) return nullptr;
    // Input meets the screen as last laid out, as it is shown: a press or a drag earlier in the
    // same frame moves nothing the input is aimed at, and the layout that follows the input
    // is done once, by the update. A screen whose model changed is built anew first.
    if (!screen_->root || screen_->needsBuild) layoutTree(*screen_);
    return screen_.get();
}

View* UiHost::viewForKey(View& root, const std::string& key) { return findByKey(root, key); }

void UiHost::post(LayoutContext& ctx) {
    for (std::function<void()>& action : ctx.actions) posted_.push_back(std::move(action));
    ctx.actions.clear();
}

LayoutContext UiHost::inputContext(Tree& tree) {
    LayoutContext ctx(text_, tree.state, now());
    // A view that lays its children out again (a scroll view) does so as part of the tree's
    // last layout: what was measured then, for the same proposals, stands.
    ctx.pass = tree.pass;
    return ctx;
}

void UiHost::afterInput(Tree& tree, const LayoutContext& ctx) {
    if (ctx.changed) {
        tree.needsLayout = true;
    } else if (ctx.moved) {
        tree.needsDraw = true;
        if (&tree == screen_.get()) elementsStale_ = true;
    }
}

void UiHost::performPosted() {
    std::vector<std::function<void()>> actions = std::exchange(posted_, {});
    const std::uint64_t screen = screensShown_;
    for (const std::function<void()>& action : actions) {
        if (screensShown_ != screen) break;
        action();
    }
}

void UiHost::dispatchToCaptured(PointerPhase phase, Point at) {
    Tree* tree = topTree();
    if (!tree || capturedKey_.empty()) return;
    View* v = viewForKey(**tree->root, capturedKey_);
    if (phase == PointerPhase::up || phase == PointerPhase::cancel) capturedKey_.clear();
    if (!v) return;
    LayoutContext ctx = inputContext(*tree);
    v->pointer(phase, at, ctx);
    afterInput(*tree, ctx);
    post(ctx);
}

void UiHost::dispatchPointer(PointerPhase phase, Point at) {
    if (phase != PointerPhase::down) {
        dispatchToCaptured(phase, at);
        return;
    }
    Tree* tree = topTree();
    if (!tree) return;
    if (!capturedKey_.empty()) dispatchToCaptured(PointerPhase::cancel, at);
    View& root = **tree->root;
    View* scope = findModal(root);
    View* hit = hitTest(scope ? *scope : root, at);
    if (!hit) return;
    capturedKey_ = hit->key();
    LayoutContext ctx = inputContext(*tree);
    hit->pointer(PointerPhase::down, at, ctx);
    afterInput(*tree, ctx);
    post(ctx);
}

void UiHost::pointer(PointerPhase phase, Point at) {
    dispatchPointer(phase, at);
    performPosted();
}

void UiHost::wheel(Point at, double dy) {
    Tree* tree = topTree();
    if (!tree) return;
    View& root = **tree->root;
    View* scope = findModal(root);
    std::vector<View*> targets;
    scrollTargets(scope ? *scope : root, at, targets);
    LayoutContext ctx = inputContext(*tree);
    // The innermost scroll view that can still move takes the wheel.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if ((*it)->scrollBy(dy, ctx)) break;
    }
    afterInput(*tree, ctx);
}

bool UiHost::key(Key key) {
    if (key == Key::other) return false;
    Tree* tree = topTree();
    if (!tree) return false;
    View& root = **tree->root;
    View* scope = findModal(root);
    View* target = findShortcut(scope ? *scope : root, key == Key::returnKey ? Shortcut::defaultAction : Shortcut::cancelAction);
    if (!target) return scope != nullptr;  // a modal keeps the keys from the screen below
    LayoutContext ctx(text_, tree->state, now());
    target->activate(ctx);
    post(ctx);
    performPosted();
    return true;
}

void UiHost::setWindowFocused(bool focused) {
    if (focused == windowFocused_) return;
    windowFocused_ = focused;
    elementsStale_ = true;
}

std::optional<Element> UiHost::find(const std::string& identifier) const {
    for (const Element& e : elements_) {
        if (e.identifier == identifier) return e;
    }
    return std::nullopt;
}

std::string UiHost::treeJson() const {
    return elementTreeJson(screenName_, options_.windowPoints, options_.scale, windowFocused_, elements_).dump();
}

void UiHost::writeTreeIfChanged() {
    if (!treeDump_) return;
    std::string json = treeJson();
    if (json == lastTreeJson_) return;
    lastTreeJson_ = json;
    treeDump_->write(std::move(json));
}

std::optional<std::string> UiHost::treeDumpError() const {
    return treeDump_ ? treeDump_->error() : std::nullopt;
}

bool UiHost::click(const std::string& identifier) {
    update();
    const std::optional<Element> e = find(identifier);
    if (!e) return false;
    clickAt(e->center());
    return true;
}

void UiHost::clickAt(Point at) {
    pointer(PointerPhase::down, at);
    pointer(PointerPhase::up, at);
    update();
}

bool UiHost::drag(const std::string& identifier, Point by, int steps) {
    update();
    const std::optional<Element> e = find(identifier);
    if (!e) return false;
    const Point from = e->center();
    pointer(PointerPhase::down, from);
    for (int i = 1; i <= std::max(1, steps); ++i) {
        pointer(PointerPhase::move, {from.x + by.x * i / steps, from.y + by.y * i / steps});
    }
    pointer(PointerPhase::up, {from.x + by.x, from.y + by.y});
    update();
    return true;
}

}  // namespace qv::view
