#pragma once

// The scene graph: a tree of nodes drawn back to front, y up, in points.
//
// A node's position, rotation (zRotation, radians counter-clockwise), scale (xScale, yScale;
// negative flips), alpha and isHidden apply to it and to all its children. Its drawing depth
// is the sum of zPosition along its path from the scene; equal depths keep tree order (a
// parent before its children, siblings in order). Nodes are shared: a parent holds its
// children, and any other owner (a scene field, the effects pool) may hold a node too.
//
// Main thread only.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas/Geometry.h"
#include "platform/scene/SceneGeometry.h"

namespace qv {

class Node;
class Scene;
class DrawList;
struct NodeFrame;

using NodeRef = std::shared_ptr<Node>;

// How a drawing meets what is behind it: covering it, or adding light to it.
enum class BlendMode { normal, additive };

class Node {
public:
    Node() = default;
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    Point position;
    double zRotation = 0;
    double xScale = 1;
    double yScale = 1;
    double alpha = 1;
    bool isHidden = false;
    double zPosition = 0;
    std::string name;

    void setScale(double scale) { xScale = yScale = scale; }

    // Appends a child (taking it from its previous parent first). A node cannot become a
    // child of itself or of one of its own children: such a call does nothing.
    void addChild(NodeRef child);
    // Inserts a child at an index of the child list (clamped to its end).
    void insertChild(NodeRef child, std::size_t index);
    // Leaves the parent; nothing when the node has none.
    void removeFromParent();
    void removeAllChildren();

    const std::vector<NodeRef>& children() const { return children_; }
    Node* parent() const { return parent_; }
    // The first child with the name, or none.
    NodeRef childNamed(std::string_view name) const;
    // The scene at the root of this node's tree, or none while the node is not in one.
    Scene* scene();
    bool inParentHierarchy(const Node* ancestor) const;

    // This node's space to its parent's.
    Transform localTransform() const;
    // This node's space to the root's (the scene's points for a node in a scene).
    Transform rootTransform() const;
    // A point of this node's space in another node's space (both in one tree).
    Point convertPoint(Point p, const Node& to) const;

    // The rectangle the node's own content covers, in its parent's space (axis-aligned around
    // a turned node): empty, at the node's position, for a node that draws nothing itself.
    virtual Rect frame() const;
    // Whether a point of the parent's space falls inside `frame`.
    bool contains(Point pointInParent) const;

    // What the node itself draws (not its children), given where it stands this frame.
    virtual void appendDraws(const NodeFrame& frame, DrawList& out) const;

protected:
    // The frame of a width x height picture anchored at (anchorX, anchorY) in this node.
    Rect boundsOf(double width, double height, double anchorX, double anchorY) const;

    // Scenes look through the whole tree each frame (particles, labels).
    friend class Scene;
    friend class DrawList;

private:
    Node* parent_ = nullptr;
    std::vector<NodeRef> children_;
};

// Where a node stands in one frame: its accumulated transform to the scene, alpha and depth,
// and its place in tree order.
struct NodeFrame {
    Transform toScene;
    double alpha = 1;
    double depth = 0;
    std::size_t order = 0;
};

}  // namespace qv
