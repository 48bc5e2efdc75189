#pragma once

#include "platform/canvas/Color.h"
#include "platform/scene/Node.h"
#include "platform/scene/ParticleRandom.h"

namespace qv {

// The root of a node tree and what a view presents. Scene point (0, 0) is the view's point
// `anchorPoint` × size ((0, 0): the bottom-left corner), y up; the scene's size follows its
// view. A subclass hooks into the frame with `update` and into the view with
// `didMoveToView` and `didChangeSize`.
class Scene : public Node {
public:
    explicit Scene(Size size = {});

    Size size() const { return size_; }
    // Changes the size and tells the scene (`didChangeSize`) when it differs.
    void setSize(Size size);

    Point anchorPoint{0, 0};
    Color backgroundColor = Color::black();

    // A view takes the scene: the scene gets the view's size, then `didMoveToView`.
    void presentIn(Size viewSize);

    // One frame as a view runs it: `update` with the frame's time, then every emitter
    // advanced by the time since the previous frame (1/60 s for the first, at most 0.1 s).
    void runFrame(double currentTime);
    // Advances every emitter of the tree by dt (those driving the scene by hand call this
    // after their own update).
    void advanceParticles(double dt);
    // Whether the last advance moved, emitted or ended a particle.
    bool particlesMoved() const { return particlesMoved_; }

    ParticleRandom& presentationRandom() { return random_; }

    // Whether the last frame left the scene looking as it did before it: a window may keep
    // the picture it shows instead of drawing the same again. Never, unless the scene knows.
    virtual bool unchangedByLastFrame() const { return false; }
    // Whether the scene knows it is soon left (a run whose end is decided): a window keeps the
    // picture of its frames ready for the change of screen, which then holds it as it is.
    virtual bool leftSoon() const { return false; }

protected:
    virtual void update(double currentTime);
    virtual void didMoveToView();
    virtual void didChangeSize(Size oldSize);

private:
    Size size_;
    ParticleRandom random_;
    double lastFrameTime_ = 0;
    bool hasFrameTime_ = false;
    bool particlesMoved_ = false;
};

}  // namespace qv
