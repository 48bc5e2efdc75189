#pragma once

// The on-screen controls: a stick in the lower left corner and four round buttons (attack,
// special, dodge, potion) in the lower right, fed by touches and read once per world step as
// an input record that the scene merges before the game controller and the keyboard.
//
// Touches are named by an identity (SDL's finger id); `touchBegan`, `touchMoved` and
// `touchEnded` are the only writers of the touch state besides `sample` (which clears the
// press latches) and `reset` (which forgets everything). Normal runs never build this node.
//
// Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "art/Palette.h"
#include "platform/scene/LabelNode.h"
#include "platform/scene/SpriteNode.h"
#include "platform/input/InputEvent.h"
#include "scene/hud/HUDInsets.h"
#include "scene/input/TouchInputSource.h"
#include "world/Entities.h"
#include "world/GameWorld.h"
#include "world/RunConfig.h"

namespace qv {

class TouchControlsNode : public Node, public TouchInputSource {
public:
    enum class Button { attack, special, dodge, potion };
    static constexpr std::array<Button, 4> kAllButtons = {Button::attack, Button::special, Button::dodge,
                                                          Button::potion};
    using TouchID = std::int64_t;

    // The stick ignores offsets inside this fraction of its travel.
    static constexpr double kDeadZone = 0.12;
    // An attack touch dragged further than this fraction of the button's radius aims.
    static constexpr double kAimDrag = 0.35;
    // Auto-aim reaches this far.
    static constexpr double kAutoAimRange = 640;

    struct ButtonView {
        NodeRef node;
        std::shared_ptr<SpriteNode> ring;
        NodeRef icon;
        std::shared_ptr<LabelNode> label;
        Point center;
        double radius = 40;
    };

    explicit TouchControlsNode(PlayerClass playerClass);

    const PlayerClass playerClass;
    std::shared_ptr<SpriteNode> base;
    std::shared_ptr<SpriteNode> knob;
    std::array<ButtonView, 4> buttons;
    double ui = 1;
    Size size{960, 576};
    Point restCenter;
    Point stickCenter;
    double stickRadius = 56;
    std::optional<TouchID> stickTouch;
    std::map<TouchID, Button> buttonTouches;
    Point attackTouchStart;
    Vec2 move;
    std::optional<Vec2> aimOverride;
    std::array<bool, 4> held{};
    std::array<bool, 4> pressedLatch{};

    void layout(Size sceneSize, HUDInsets insets, double ui);
    // The input of one world step; clears the press latches.
    InputIntent sample(const GameWorld& world) override;
    void update(const Player& player);
    void reset();

    // ---- Touches, in scene points ----
    void touchBegan(TouchID id, Point at);
    void touchMoved(TouchID id, Point at);
    void touchEnded(TouchID id);

    // A finger event of the window the scene fills (window points, y down) as a touch in
    // scene points; false for any other event.
    bool handleFinger(const InputEvent& event, double sceneHeight);

    // The button whose circle holds the point, if any.
    std::optional<Button> buttonAt(Point at) const;
    const ButtonView& view(Button b) const { return buttons[index(b)]; }
    static std::size_t index(Button b) { return static_cast<std::size_t>(b); }

    static RGB classColour(PlayerClass playerClass);
    static TextureRef knobTexture(RGB colour);
    static TextureRef buttonTexture(RGB colour);
    static NodeRef buttonIcon(Button button, PlayerClass playerClass);

private:
    void placeStick(Point knobAt);
};

}  // namespace qv
