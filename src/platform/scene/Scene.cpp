/*
 * Runs a scene's frames and passes size changes on to its hooks. A frame calls `update` first and
 * then advances the emitters, so one added during the update already moves in that frame. The
 * emitters share the scene's random numbers.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <vector>

#include "platform/scene/EmitterNode.h"

namespace qv {

Scene::Scene(Size size) : size_(size) {}

void Scene::setSize(Size size) {
    if (size == size_) return;
    const Size old = size_;
    size_ = size;
    // The new size is already stored, so the hook sees it in `size()` and gets the old one as
    // argument.
    didChangeSize(old);
}

void Scene::presentIn(Size viewSize) {
    setSize(viewSize);
    didMoveToView();
}

void Scene::runFrame(double currentTime) {
    update(currentTime);
    double dt = 1.0 / 60;
    // A pause from 10.0 to 12.5 counts as 0.1; a clock running backwards counts as 0.
    if (hasFrameTime_) dt = std::clamp(currentTime - lastFrameTime_, 0.0, 0.1);
    lastFrameTime_ = currentTime;
    hasFrameTime_ = true;
    advanceParticles(dt);
}

void Scene::advanceParticles(double dt) {
    // Emitters are gathered first: nothing an emitter does changes the tree, but a walk
    // with an explicit stack stays flat however deep the tree.
    std::vector<Node*> stack{this};
    particlesMoved_ = false;
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        if (auto* emitter = dynamic_cast<EmitterNode*>(node)) {
            const int emitted = emitter->emittedCount();
            // Read before advancing, so a frame in which the last particle ends still counts as
            // movement.
            const bool had = emitter->particleCount() > 0;
            emitter->advanceSimulationTime(dt, random_);
            particlesMoved_ = particlesMoved_ || had || emitter->emittedCount() != emitted;
        }
        // Pushed in reverse so the first child is popped first: emitters draw random numbers in
        // tree order.
        for (auto it = node->children_.rbegin(); it != node->children_.rend(); ++it) stack.push_back(it->get());
    }
}

void Scene::update(double) {}
void Scene::didMoveToView() {}
void Scene::didChangeSize(Size) {}

}  // namespace qv
