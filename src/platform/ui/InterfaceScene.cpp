#include "platform/ui/InterfaceScene.h"

namespace qv::view {

// Drawn over another scene, its background is not drawn: only the layers show.
InterfaceScene::InterfaceScene(UiHost& ui) : ui_(ui) { addChild(sprites_.node()); }

void InterfaceScene::update(double) {
    const bool changed = ui_.update();
    sprites_.show(ui_.layers(), ui_.windowPoints());
    unchanged_ = !changed && !resized_;
    resized_ = false;
}

void InterfaceScene::didChangeSize(qv::Size) {
    ui_.resize({size().width, size().height}, ui_.scale());
    resized_ = true;
}

}  // namespace qv::view
