/*
 * Turns finger events into the stick and button state that sample() hands to the game as an
 * InputIntent. handleFinger() sends each event to touchBegan(), touchMoved() or touchEnded(),
 * which tie a finger to the stick or to one button until it lifts. Hit tests use the centres and
 * radii stored by layout(), so that must run before touches arrive. update() only adjusts the
 * look, and reset() lets go of all fingers.
 */
#include "scene/hud/TouchControlsNode.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "art/Drawing.h"
#include "art/Sprites.h"

namespace qv {

namespace {

std::shared_ptr<SpriteNode> iconSprite(TextureRef texture, Size size, double rotation = 0, Point at = {}) {
    auto s = std::make_shared<SpriteNode>(std::move(texture), size);
    s->zRotation = rotation;
    s->position = at;
    return s;
}

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

RGB TouchControlsNode::classColour(PlayerClass playerClass) {
    switch (playerClass) {
        case PlayerClass::archer: return Palette::lime;
        case PlayerClass::alchemist: return Palette::magenta;
        case PlayerClass::knight: break;
    }
    return Palette::cyan;
}

TextureRef TouchControlsNode::knobTexture(RGB colour) { return Sprites::touchKnob(Sprites::touchKnobKey(colour), colour); }

TextureRef TouchControlsNode::buttonTexture(RGB colour) {
    return Sprites::touchButton(Sprites::touchButtonKey(colour), colour);
}

// The parts hang under one plain node, so layout() can scale a composed icon such as bow and arrow
// as a whole.
NodeRef TouchControlsNode::buttonIcon(Button button, PlayerClass playerClass) {
    constexpr double pi = std::numbers::pi;
    auto icon = std::make_shared<Node>();
    switch (button) {
        case Button::attack:
            if (playerClass == PlayerClass::knight) {
                icon->addChild(iconSprite(Sprites::sword(), {50, 13}, pi / 4));
            } else if (playerClass == PlayerClass::archer) {
                icon->addChild(iconSprite(Sprites::bow(), {18, 42}, -pi / 4));
                icon->addChild(iconSprite(Sprites::arrow(), {34, 10}, pi / 4));
            } else {
                icon->addChild(iconSprite(Sprites::bomb(), {30, 30}));
            }
            break;
        case Button::special:
            if (playerClass == PlayerClass::knight) {
                icon->addChild(iconSprite(Sprites::shield(), {26, 31}));
            } else if (playerClass == PlayerClass::archer) {
                // The three arrows stand at x -7, 0 and 7, each turned 0.38 radians, about 22
                // degrees, from the next.
                for (int i = -1; i <= 1; ++i) {
                    icon->addChild(iconSprite(Sprites::arrow(), {28, 8}, pi / 2 + 0.38 * i, {7.0 * i, 0}));
                }
            } else {
                icon->addChild(iconSprite(Sprites::flask(), {20, 27}));
            }
            break;
        case Button::dodge: icon->addChild(iconSprite(Sprites::dodgeIcon(), {34, 34})); break;
        case Button::potion: icon->addChild(iconSprite(Sprites::potion("potion", false), {17, 23})); break;
    }
    return icon;
}

TouchControlsNode::TouchControlsNode(PlayerClass cls) : playerClass(cls) {
    base = std::make_shared<SpriteNode>(Sprites::touchBase(), Size{120, 120});
    base->alpha = 0.45;
    knob = std::make_shared<SpriteNode>(knobTexture(classColour(playerClass)), Size{56, 56});
    knob->alpha = 0.6;
    // This is lower than the 100 of HUDNode.
    zPosition = 90;
    addChild(base);
    addChild(knob);
    for (Button b : kAllButtons) {
        const RGB ring = b == Button::attack    ? classColour(playerClass)
                         : b == Button::special ? Palette::violet
                         : b == Button::dodge   ? Palette::cyan
                                                : Palette::red;
        ButtonView& v = buttons[index(b)];
        v.ring = std::make_shared<SpriteNode>(buttonTexture(ring), Size{80, 80});
        v.icon = buttonIcon(b, playerClass);
        v.label = std::make_shared<LabelNode>("", "Menlo-Bold", 13, rgba(Palette::text));
        v.node = std::make_shared<Node>();
        v.node->addChild(v.ring);
        v.node->addChild(v.icon);
        v.node->addChild(v.label);
        v.node->alpha = 0.85;
        addChild(v.node);
    }
}

// Everything scales with ui, while insets count only where they exceed the scaled minimum. At
// scale 1 without insets the stick has radius 58 and rests at (96, 86).
void TouchControlsNode::layout(Size sceneSize, HUDInsets insets, double scale) {
    size = sceneSize;
    ui = scale;
    const double L = std::max(insets.left, 16 * ui);
    const double B = std::max(insets.bottom, 10 * ui);
    const double R = size.width - std::max(insets.right, 16 * ui);
    stickRadius = 58 * ui;
    base->size = {2.1 * stickRadius, 2.1 * stickRadius};
    knob->size = {0.95 * stickRadius, 0.95 * stickRadius};
    restCenter = {stickRadius + L + 22 * ui, stickRadius + B + 18 * ui};
    // A stick in use keeps its centre where the finger landed. Moving it to the resting place
    // would change the direction under a finger that has not moved.
    if (!stickTouch) {
        stickCenter = restCenter;
        placeStick(restCenter);
    }
    struct Place {
        Point centre;
        double radius;
    };
    // The entries are looked up by index(button), so their order must match that of the buttons.
    const std::array<Place, 4> places = {{
        {{R - 62 * ui, B + 66 * ui}, 50 * ui},    // attack
        {{R - 158 * ui, B + 148 * ui}, 34 * ui},  // special
        {{R - 182 * ui, B + 44 * ui}, 34 * ui},   // dodge
        {{R - 66 * ui, B + 182 * ui}, 27 * ui},   // potion
    }};
    for (Button b : kAllButtons) {
        ButtonView& v = buttons[index(b)];
        const Place& p = places[index(b)];
        v.node->position = p.centre;
        v.ring->size = {2 * p.radius, 2 * p.radius};
        // The icons are drawn for a radius of 34, the size of special and dodge at scale 1. The
        // attack button with radius 50 enlarges its icon by about 1.47.
        v.icon->setScale(p.radius / 34);
        v.label->fontSize = (b == Button::potion ? 12 : 13) * ui;
        v.label->position = b == Button::potion ? Point{0.72 * p.radius, -0.72 * p.radius} : Point{0, 0};
        // These copies are what buttonAt() tests against, so they have to change together with the
        // visible position and size.
        v.center = p.centre;
        v.radius = p.radius;
    }
}

// The base goes to stickCenter, so callers set that first; the argument moves only the knob.
void TouchControlsNode::placeStick(Point knobAt) {
    base->position = stickCenter;
    knob->position = knobAt;
}

InputIntent TouchControlsNode::sample(const GameWorld& world) {
    // The presses are copied and cleared, so each is reported by one sample only. A quick tap on
    // dodge, potion or special that ends before the next sample still gets through, because
    // lifting the finger does not clear the latch. Calling sample() twice for one step would lose
    // presses in the second result.
    const std::array<bool, 4> pressed = pressedLatch;
    pressedLatch = {};
    const bool attackHeld = held[index(Button::attack)];
    const bool specialHeld = held[index(Button::special)];

    InputIntent intent;
    intent.move = move;
    // A drag on the attack button decides the direction and skips the search for a target.
    // Otherwise the nearest target is sought only while attack or special is in use, and the aim
    // is left at its default at other times.
    if (aimOverride) {
        intent.aim = *aimOverride;
    } else if (attackHeld || specialHeld || pressed[index(Button::special)]) {
        const Vec2 from = world.player.pos;
        std::optional<Vec2> target;
        double best = 0;
        for (const Enemy& e : world.enemies) {
            // Dead enemies and those still spawning are no targets.
            if (!e.alive || e.spawnTimer > 0) continue;
            const Vec2 d = e.pos - from;
            // Squared distances are enough to find the nearest one; the root is taken once, for
            // the winner.
            const double d2 = d.x * d.x + d.y * d.y;
            if (!target || d2 < best) {
                target = e.pos;
                best = d2;
            }
        }
        // The boss competes on equal terms and is chosen only if no enemy is nearer.
        if (world.boss && world.boss->alive) {
            const Vec2 d = world.boss->pos - from;
            const double d2 = d.x * d.x + d.y * d.y;
            if (!target || d2 < best) {
                target = world.boss->pos;
                best = d2;
            }
        }
        if (target) {
            const Vec2 d = *target - from;
            const double dist = std::sqrt(d.x * d.x + d.y * d.y);
            // A nearest target out of range leaves the aim unset, and no other is tried, since all
            // others are at least as far away.
            if (dist < kAutoAimRange) {
                // A target on the player's own position has no direction, so the aim is the zero
                // vector instead of a division by zero.
                intent.aim = dist <= 1e-9 ? Vec2{} : d / dist;
                intent.aimDistance = dist;
            }
        }
    }
    intent.attack = attackHeld;
    intent.special = specialHeld;
    intent.specialPressed = pressed[index(Button::special)];
    intent.dodgePressed = pressed[index(Button::dodge)];
    intent.potionPressed = pressed[index(Button::potion)];
    intent.pausePressed = false;
    return intent;
}

void TouchControlsNode::update(const Player& player) {
    const bool stickHeld = stickTouch.has_value();
    base->alpha = stickHeld ? 0.55 : 0.28;
    knob->alpha = stickHeld ? 0.85 : 0.4;
    for (Button b : kAllButtons) {
        ButtonView& v = buttons[index(b)];
        v.node->setScale(held[index(b)] ? 0.92 : 1);
        v.ring->alpha = held[index(b)] ? 1 : 0.8;
    }
    // Assigns a text only when it differs, since update() runs again and again with mostly the
    // same values.
    auto setText = [](LabelNode& label, std::string text) {
        if (label.text != text) label.text = std::move(text);
    };
    setText(*buttons[index(Button::attack)].label, "");

    ButtonView& special = buttons[index(Button::special)];
    // The knight is left out, so that icon stays bright whatever the cooldown field holds.
    if (player.playerClass != PlayerClass::knight && player.specialCooldown > 0) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", player.specialCooldown);
        setText(*special.label, text);
        special.icon->alpha = 0.3;
    } else {
        setText(*special.label, "");
        special.icon->alpha = 1;
    }

    ButtonView& dodge = buttons[index(Button::dodge)];
    dodge.icon->alpha = player.dodgeCooldown > 0 ? 0.35 : 1;
    setText(*dodge.label, "");

    ButtonView& potion = buttons[index(Button::potion)];
    setText(*potion.label, std::to_string(player.potions));
    potion.icon->alpha = player.potions > 0 ? 1 : 0.3;
}

// Forgets the fingers as well as their effects. One that is still down does nothing more until it
// is lifted and put down again, because touchMoved() no longer finds it.
void TouchControlsNode::reset() {
    stickTouch.reset();
    buttonTouches.clear();
    held = {};
    pressedLatch = {};
    move = {};
    aimOverride.reset();
    stickCenter = restCenter;
    placeStick(restCenter);
}

// The rim belongs to the button, and where circles overlap the first in kAllButtons wins.
std::optional<TouchControlsNode::Button> TouchControlsNode::buttonAt(Point at) const {
    for (Button b : kAllButtons) {
        const ButtonView& v = buttons[index(b)];
        if (distance(at, v.center) <= v.radius) return b;
    }
    return std::nullopt;
}

// Returns true for every finger event, even one that hits neither stick nor button, and false for
// other kinds of input.
bool TouchControlsNode::handleFinger(const InputEvent& event, double sceneHeight) {
    if (!event.isFinger()) return false;
    const Point at{event.point.x, sceneHeight - event.point.y};  // the scene's y grows upward
    switch (event.type) {
    case InputEvent::Type::fingerDown: touchBegan(event.finger, at); break;
    case InputEvent::Type::fingerMoved: touchMoved(event.finger, at); break;
    // Finger events other than down and moved all end the touch, so a finger cannot stay bound
    // after its last event.
    default: touchEnded(event.finger); break;
    }
    return true;
}

void TouchControlsNode::touchBegan(TouchID id, Point at) {
    // A second down event for a finger already in use is ignored, so it cannot take another
    // control or latch a press twice.
    if (stickTouch == id || buttonTouches.contains(id)) return;
    // Buttons are tested before the stick, so one that reaches into the left half of a narrow
    // scene still works.
    if (const auto b = buttonAt(at)) {
        // The finger keeps this button until it lifts, even when it slides off the circle.
        buttonTouches[id] = *b;
        held[index(*b)] = true;
        pressedLatch[index(*b)] = true;
        if (*b == Button::attack) {
            // The drag is measured from where the finger landed, not from the button's centre, so
            // a touch near the rim does not aim by itself.
            attackTouchStart = at;
            aimOverride.reset();
        }
        return;
    }
    // The stick floats: a touch anywhere in the left half takes it where it lands.
    if (!stickTouch && at.x < size.width / 2) {
        stickTouch = id;
        stickCenter = at;
        move = {};
        placeStick(at);
    }
}

void TouchControlsNode::touchMoved(TouchID id, Point at) {
    if (stickTouch == id) {
        double dx = at.x - stickCenter.x;
        double dy = at.y - stickCenter.y;
        const double length = std::hypot(dx, dy);
        // Longer drags are scaled back to the rim with their direction kept. At radius 58 an
        // offset of (87, 0) becomes (58, 0) and move becomes (1, 0).
        if (stickRadius > 0 && length > stickRadius) {
            dx *= stickRadius / length;
            dy *= stickRadius / length;
        }
        placeStick({stickCenter.x + dx, stickCenter.y + dy});
        // Inside the dead zone there is no movement although the knob follows the finger. Beyond
        // it, move starts at the actual deflection and not at zero. The radius test avoids
        // dividing by zero.
        move = stickRadius > 0 && length >= kDeadZone * stickRadius ? Vec2{dx / stickRadius, dy / stickRadius}
                                                                   : Vec2{};
        return;
    }
    const auto it = buttonTouches.find(id);
    // Only the attack button reacts to dragging; fingers on other buttons or on none end here.
    if (it == buttonTouches.end() || it->second != Button::attack) return;
    const double dx = at.x - attackTouchStart.x;
    const double dy = at.y - attackTouchStart.y;
    const double length = std::hypot(dx, dy);
    // Far enough out, the drag gives a unit vector as the aim. Sliding back under the threshold
    // drops it, and sample() seeks a target again.
    if (length > kAimDrag * view(Button::attack).radius) aimOverride = Vec2{dx / length, dy / length};
    else aimOverride.reset();
}

void TouchControlsNode::touchEnded(TouchID id) {
    if (stickTouch == id) {
        stickTouch.reset();
        move = {};
        // The centre returns to its resting place before placeStick(), which reads it to position
        // the base.
        stickCenter = restCenter;
        placeStick(restCenter);
        return;
    }
    const auto it = buttonTouches.find(id);
    if (it == buttonTouches.end()) return;
    // The button is copied first, because erasing the entry makes the iterator invalid.
    const Button b = it->second;
    buttonTouches.erase(it);
    // Only the held state ends here. The latched press stays for the next sample().
    held[index(b)] = false;
    if (b == Button::attack) aimOverride.reset();
}

}  // namespace qv
