#include "platform/ui/UiHost.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/internal/UiHostTree.h"

namespace qv::view {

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
    ctx.epoch = tree.epoch;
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

}  // namespace qv::view
