/*
 * Keeps the scene's tree and turns positions in one node into positions in another. A parent holds
 * references to its children and each child points back with a plain pointer, so every change to
 * the tree updates both sides. Points are converted by way of the root, through the transforms of
 * the nodes on the path.
 */
#include "platform/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Bounds.h"
#include "platform/scene/Scene.h"

namespace qv {

Node::~Node() {
    // A child may outlive its parent through a reference held elsewhere; it must not be left
    // pointing at a destroyed node.
    for (auto& child : children_) child->parent_ = nullptr;
}

void Node::addChild(NodeRef child) { insertChild(std::move(child), children_.size()); }

void Node::insertChild(NodeRef child, std::size_t index) {
    // Inserting a node into itself or its own descendant would close a loop, and the walks up to
    // the root would never end. Such calls, and null children, are ignored.
    if (!child || child.get() == this || inParentHierarchy(child.get())) return;
    if (child->parent_ == this) {
        // Moving within the same parent: take it out first so the index counts the others.
        auto it = std::find(children_.begin(), children_.end(), child);
        children_.erase(it);
    } else {
        child->removeFromParent();
    }
    // Limited only after the removal, which may have shortened the list: adding again the first of
    // A, B, C asks for index 3, gets 2, and gives B, C, A.
    index = std::min(index, children_.size());
    child->parent_ = this;
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

void Node::removeFromParent() {
    Node* parent = parent_;
    if (!parent) return;
    parent_ = nullptr;
    auto& siblings = parent->children_;
    // Searching from the back: effects and particles are usually the newest children.
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
        if (it->get() == this) {
            // The parent's reference may be the last one: keep the node alive until we are done.
            NodeRef keep = std::move(*it);
            // A reverse iterator's base lies one element further on, so it is advanced first to
            // erase the node found.
            siblings.erase(std::next(it).base());
            return;
        }
    }
}

void Node::removeAllChildren() {
    for (auto& child : children_) child->parent_ = nullptr;
    children_.clear();
}

NodeRef Node::childNamed(std::string_view wanted) const {
    for (const auto& child : children_) {
        if (child->name == wanted) return child;
    }
    return nullptr;
}

// Null when the topmost node is not a Scene; a Scene without a parent finds itself.
Scene* Node::scene() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Scene*>(n);
}

bool Node::inParentHierarchy(const Node* ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_) {
        if (n == ancestor) return true;
    }
    return false;
}

Transform Node::localTransform() const {
    const double c = std::cos(zRotation);
    const double s = std::sin(zRotation);
    // Scales, then rotates, then moves: with xScale 2 and a quarter turn, (1, 0) becomes (0, 2)
    // plus the position.
    return {c * xScale, s * xScale, -s * yScale, c * yScale, position.x, position.y};
}

Transform Node::rootTransform() const {
    Transform t = localTransform();
    for (const Node* n = parent_; n; n = n->parent_) t = compose(n->localTransform(), t);
    return t;
}

// Meaningful only when both nodes share a root.
Point Node::convertPoint(Point p, const Node& to) const {
    return inverted(to.rootTransform()).apply(rootTransform().apply(p));
}

Rect Node::frame() const { return {position.x, position.y, 0, 0}; }

// The point is in the parent's coordinates, as the frame is, and the edges count as inside.
bool Node::contains(Point p) const {
    const Rect r = frame();
    return p.x >= r.minX() && p.x <= r.maxX() && p.y >= r.minY() && p.y <= r.maxY();
}

Rect Node::boundsOf(double width, double height, double anchorX, double anchorY) const {
    const Transform t = localTransform();
    const double x0 = -anchorX * width, y0 = -anchorY * height;
    const Point corners[4] = {t.apply({x0, y0}), t.apply({x0 + width, y0}), t.apply({x0 + width, y0 + height}),
                              t.apply({x0, y0 + height})};
    // The upright box around the turned corners: 100 by 20 after a quarter turn gives 20 by 100.
    return boundingBox(corners);
}

void Node::appendDraws(const NodeFrame&, DrawList&) const {}

}  // namespace qv
