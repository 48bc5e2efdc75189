/*
 * Flattens a scene tree into one list of draw items. A depth-first walk composes each visible
 * node's transform, alpha and depth onto its parent's and passes the result to appendDraws,
 * parents before children. Emitters that have a target are set aside on the way, and their
 * particles are added after the walk. The sort by depth comes last.
 */
#include "platform/scene/DrawList.h"

#include <algorithm>

#include "platform/scene/EmitterNode.h"
#include "platform/scene/Scene.h"

namespace qv {

std::array<Point, 4> anchoredQuad(const Transform& t, double width, double height, double anchorX, double anchorY) {
    const double x0 = -anchorX * width;
    const double y0 = -anchorY * height;
    const double x1 = x0 + width;
    const double y1 = y0 + height;
    return {t.apply({x0, y0}), t.apply({x1, y0}), t.apply({x1, y1}), t.apply({x0, y1})};
}

void DrawList::build(const Scene& scene) {
    items_.clear();
    emitters_.clear();
    order_ = 0;
    NodeFrame root;
    root.toScene = scene.localTransform();
    root.alpha = scene.alpha;
    root.depth = scene.zPosition;
    if (!scene.isHidden) {
        root.order = nextOrder();
        scene.appendDraws(root, *this);
        for (const auto& child : scene.children_) visit(*child, root);
    }

    // Particles living in a target's space are drawn where the target stands.
    for (const Node* node : emitters_) {
        // Only visit fills emitters_, after its dynamic_cast has succeeded, so the static cast
        // holds.
        const auto* emitter = static_cast<const EmitterNode*>(node);
        NodeFrame space;
        NodeRef target = emitter->targetNode();
        if (!target) continue;
        const Node* holder = target.get();
        bool visible = true;
        const Node* top = holder;
        // The climb gathers what visit would have inherited on the way down: alphas 0.5 and 0.5
        // give 0.25, depths 2 and 10 give 12. It ends with top at the root, which tells whether
        // the target belongs to this scene.
        for (const Node* n = holder; n; n = n->parent()) {
            visible = visible && !n->isHidden;
            space.alpha *= n->alpha;
            space.depth += n->zPosition;
            top = n;
        }
        if (!visible || top != &scene) continue;
        space.toScene = holder->rootTransform();
        space.order = nextOrder();
        emitter->appendParticleDraws(space, *this);
    }

    // The comparison ignores order, so equal depths rely on the stable sort to keep the order of
    // adding.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
}

void DrawList::visit(const Node& node, const NodeFrame& parent) {
    if (node.isHidden) return;
    NodeFrame frame;
    frame.toScene = compose(parent.toScene, node.localTransform());
    frame.alpha = parent.alpha * node.alpha;
    frame.depth = parent.depth + node.zPosition;
    frame.order = nextOrder();
    node.appendDraws(frame, *this);
    if (const auto* emitter = dynamic_cast<const EmitterNode*>(&node)) {
        if (emitter->targetNode()) {
            emitters_.push_back(&node);
        } else {
            emitter->appendParticleDraws(frame, *this);
        }
    }
    for (const auto& child : node.children_) visit(*child, frame);
}

}  // namespace qv
