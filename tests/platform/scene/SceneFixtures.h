#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/Texture.h"
#include "platform/scene/DrawList.h"
#include "platform/scene/LabelNode.h"
#include "platform/scene/OffscreenTarget.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SpriteNode.h"

namespace qv::test {

// A texture of w x h points (2 pixels a point, as the art layer makes them) drawn by `draw`
// in point coordinates.
inline TextureRef makeTexture(double w, double h, const std::function<void(Canvas&)>& draw) {
    auto canvas = Canvas::create(static_cast<std::int64_t>(w * 2), static_cast<std::int64_t>(h * 2));
    canvas->scale(2, 2);
    draw(*canvas);
    return std::make_shared<const Texture>(std::move(*canvas).takeBitmap(), w, h);
}

inline TextureRef solidTexture(double w, double h, Color c) {
    return makeTexture(w, h, [&](Canvas& k) {
        k.setFillColor(c);
        k.fillRect({0, 0, w, h});
    });
}

inline std::shared_ptr<SpriteNode> sprite(TextureRef t, Size size, Point at) {
    auto s = std::make_shared<SpriteNode>(std::move(t), size);
    s->position = at;
    return s;
}

inline std::shared_ptr<SpriteNode> colourSprite(Color c, Size size, Point at) {
    auto s = std::make_shared<SpriteNode>(c, size);
    s->position = at;
    return s;
}

// A scene of w x h points on a background, drawn at scale 1 into a fresh offscreen target.
struct Stage {
    explicit Stage(Size size, Color background = Color::black())
        : scene(std::make_shared<Scene>(size)),
          target(*OffscreenTarget::create(static_cast<int>(size.width), static_cast<int>(size.height))) {
        scene->backgroundColor = background;
    }
    Bitmap draw() { return target.render(*scene, 1); }

    std::shared_ptr<Scene> scene;
    OffscreenTarget target;
};

// What the renderer is given for a label of this text: its box, as the node measures it.
inline LabelText labelText(const std::string& text, const std::string& font, double size) {
    Scene scene({400, 100});
    scene.addChild(std::make_shared<LabelNode>(text, font, size, Color::white()));
    DrawList list;
    list.build(scene);
    return *list.items().at(0).label;
}

// A pixel probe in scene points (y up) of a frame drawn at scale 1.
inline Bitmap::Rgba probe(const Bitmap& frame, int x, int yUp) { return frame.straightPixel(x, frame.height() - 1 - yUp); }

}  // namespace qv::test
