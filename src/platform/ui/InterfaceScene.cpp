#include "platform/ui/InterfaceScene.h"

namespace qv::view {

// Drawn over another scene, its background is not drawn: only the layers show.
InterfaceScene::InterfaceScene(UiHost& ui, std::function<double()> pixelScale)
    : ui_(ui), pixelScale_(std::move(pixelScale)) {
    addChild(sprites_.node());
}

double InterfaceScene::currentScale() const {
    const double scale = pixelScale_ ? pixelScale_() : ui_.scale();
    return scale > 0 ? scale : ui_.scale();
}

void InterfaceScene::update(double) {
    // A display of another density changes the pixels, not always the size in points.
    if (const double scale = currentScale(); scale != ui_.scale()) ui_.resize(ui_.windowPoints(), scale);
    const bool changed = ui_.update();
    sprites_.show(ui_.layers(), ui_.windowPoints());
    unchanged_ = !changed && !resized_;
    resized_ = false;
}

void InterfaceScene::didChangeSize(qv::Size) {
    ui_.resize({size().width, size().height}, currentScale());
    resized_ = true;
}

}  // namespace qv::view
