#pragma once

#include <functional>

#include "platform/scene/Scene.h"
#include "platform/ui/LayerSprites.h"
#include "platform/ui/UiHost.h"

namespace qv::view {

// A scene that shows nothing but an interface's layers: the window presents it alone for the
// menus, or draws it over a run's scene (the pause menu over the game). Each frame updates the
// interface; a new size, and a new pixel scale (the window moved to a display of another
// density), reach it.
class InterfaceScene : public Scene {
public:
    // `pixelScale` says the window's pixels per point as they are now; none: the interface
    // keeps the scale it has.
    explicit InterfaceScene(UiHost& ui, std::function<double()> pixelScale = {});

    const LayerSprites& sprites() const { return sprites_; }
    // The interface at rest: its last update changed no layer and the size stayed.
    bool unchangedByLastFrame() const override { return unchanged_; }

protected:
    void update(double currentTime) override;
    void didChangeSize(qv::Size oldSize) override;

private:
    double currentScale() const;

    UiHost& ui_;
    std::function<double()> pixelScale_;
    LayerSprites sprites_;
    bool unchanged_ = false;
    bool resized_ = false;
};

}  // namespace qv::view
