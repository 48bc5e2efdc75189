#include "platform/ui/UiHost.h"

#include <cmath>
#include <utility>

#include "platform/dispatch/Clock.h"
#include "platform/ui/internal/UiHostTree.h"


namespace qv::view {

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

void UiHost::layoutTree(Tree& tree, bool timeOnly) {
    tree.textsToLayOut.clear();  // laid out now, whatever was left
    ++layouts_;
    // A tree built, resized, touched or laid out roughly (its texts looked for) measures afresh.
    if (!timeOnly || tree.preparing || !tree.laidOut || tree.needsBuild || !tree.root) tree.epoch = ++epochs_;
    if (tree.needsBuild || !tree.root) {
        tree.root = tree.body ? tree.body() : AnyView();
        (*tree.root)->assignKeys("r");
        tree.needsBuild = false;
    }
    tree.laidOut = true;
    LayoutContext ctx(text_, tree.state, now());
    ctx.pass = ++pass_;
    ctx.epoch = tree.epoch;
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
        const bool timeOnly = !tree->needsLayout && !tree->needsBuild;
        if (tree != leaving_.get() && tree->needsBuild) tree->needsLayout = true;
        if (t >= tree->nextFrame) tree->needsLayout = true;
        // A screen being prepared is laid out in an update of its own, once its texts are.
        if (tree == screen_.get() && (findingTexts || layingOutTexts)) continue;
        if (tree->needsLayout) layoutTree(*tree, timeOnly);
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

}  // namespace qv::view
