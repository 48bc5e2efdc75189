/*
 * Builds the tree of HUD sprites and labels, places it for a scene size and formats the texts
 * shown in it. The constructor gives the children provisional sizes, and layout() then sets the
 * real sizes and positions from the scale and insets it stores, so it has to run before the
 * display is usable. The flasks are the exception: they are created during updates and placed
 * through placePotions(), which layout() shares. Later changes come from update(), while
 * showBanner() restarts the banner on demand.
 */
#include "scene/hud/HUDNode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "art/Drawing.h"
#include "art/Sprites.h"

namespace qv {

namespace {

std::shared_ptr<LabelNode> hudLabel(std::string text, const char* font, double size, RGB colour,
                                    LabelHorizontalAlignment alignment) {
    return std::make_shared<LabelNode>(std::move(text), font, size, rgba(colour), alignment);
}

// The knight's case leaves the switch for the final return, so a value outside the enum also gets
// a name.
const char* specialName(PlayerClass playerClass) {
    switch (playerClass) {
        case PlayerClass::archer: return "MULTISHOT";
        case PlayerClass::alchemist: return "ACID FLASK";
        case PlayerClass::knight: break;
    }
    return "SHIELD";
}

}  // namespace

HUDNode::HUDNode(PlayerClass cls, std::string title, bool touch, std::optional<std::string> hint)
    : playerClass(cls), runTitle(std::move(title)), showsTouchControls(touch) {
    using Align = LabelHorizontalAlignment;
    // The timer is in the same units as the dt passed to update(). Without a hint it starts at 0,
    // and updateHint() then returns at once.
    hintTimer = hint ? 14 : 0;
    zPosition = 100;

    // The loop runs over the addresses of the members because it has to assign the pointers
    // themselves. Both overlays start invisible, and updateOverlays() raises their alpha.
    for (auto* overlay : {&hurtOverlay, &lowHealthOverlay}) {
        *overlay = std::make_shared<SpriteNode>(Sprites::vignette());
        (*overlay)->color = rgba(Palette::red);
        (*overlay)->colorBlendFactor = 1;
        (*overlay)->alpha = 0;
        (*overlay)->anchorPoint = {0, 0};
        (*overlay)->zPosition = -5;
        addChild(*overlay);
    }
    // Each heart stands for two hit points, as updateHearts() divides them, so the row can show up
    // to 6.
    for (int i = 0; i < kHearts; ++i) {
        auto heart = std::make_shared<SpriteNode>(Sprites::heart("heart-full", 30, 28, 1), Size{30, 27});
        hearts.push_back(heart);
        addChild(heart);
    }
    keyIcon = std::make_shared<SpriteNode>(Sprites::key("key-dim", true), Size{36, 20});
    addChild(keyIcon);
    timerPlate = std::make_shared<SpriteNode>(Sprites::hudPlate(), Size{168, 58});
    timerPlate->zPosition = -1;
    addChild(timerPlate);

    timerLabel = hudLabel("00:00.00", "Menlo-Bold", 22, Palette::text, Align::center);
    titleLabel = hudLabel(runTitle, "AvenirNext-Heavy", 11, Palette::cyan, Align::center);
    roomLabel = hudLabel("", "AvenirNext-Heavy", 11, Palette::textDim, Align::center);
    scoreLabel = hudLabel("0", "Menlo-Bold", 20, Palette::gold, Align::right);
    scoreCaption = hudLabel("SCORE", "AvenirNext-Heavy", 10, Palette::textDim, Align::right);
    coinLabel = hudLabel("0", "Menlo-Bold", 14, Palette::gold, Align::right);
    for (const auto& label : {timerLabel, titleLabel, roomLabel, scoreLabel, scoreCaption, coinLabel}) addChild(label);

    coinIcon = std::make_shared<SpriteNode>(Sprites::coin(), Size{16, 16});
    addChild(coinIcon);
    pauseButton = std::make_shared<SpriteNode>(Sprites::pauseIcon(), Size{40, 40});
    pauseButton->name = "pause";
    addChild(pauseButton);
    minimap = std::make_shared<SpriteNode>(Color::clear(), Size{110, 110});
    addChild(minimap);

    bossBar = std::make_shared<BossBarNode>();
    banner = std::make_shared<BannerNode>();
    specialMeter = std::make_shared<SpecialMeterNode>();
    addChild(bossBar);
    addChild(banner);
    addChild(specialMeter);
    // The knight's special has no cooldown to show, and with touch controls the special button
    // displays the cooldown itself.
    specialMeter->isHidden = playerClass == PlayerClass::knight || showsTouchControls;
    specialMeter->label->text = specialName(playerClass);

    hintLabel = std::make_shared<LabelNode>(hint.value_or(""), "AvenirNext-Heavy", 13, rgba(Palette::text, 0.85));
    hintLabel->isHidden = !hint;
    addChild(hintLabel);

    // The size is provisional until layout() stretches the sprite over the scene. At 50 it lies
    // above the two red overlays at -5.
    fadeOverlay = std::make_shared<SpriteNode>(rgba(Palette::background), Size{10, 10});
    fadeOverlay->alpha = 0;
    fadeOverlay->anchorPoint = {0, 0};
    fadeOverlay->zPosition = 50;
    addChild(fadeOverlay);
}

// The smaller ratio decides, so the interface fits in both directions. A scene of 960 by 576 gives
// min(1.152, 1.067) = 1.067; 1920 by 1080 gives 2.13, held at 1.45.
double HUDNode::uiScale(Size s) { return std::clamp(std::min(s.height / 500, s.width / 900), 0.72, 1.45); }

// Gives the height of the top row, the left and right edges for content and the bottom margin. An
// inset counts only where it exceeds the scaled minimum. A scene of 900 by 500 without insets has
// scale 1, so row is 500 - 6 - 26 = 468, left 34, right 864 and bottom 8.
HUDNode::Margins HUDNode::margins() const {
    const double w = size.width;
    const double h = size.height;
    const double T = std::max(insets.top, 6 * ui);
    const double L = std::max(insets.left, 14 * ui);
    const double R = std::max(insets.right, 14 * ui);
    const double B = std::max(insets.bottom, 8 * ui);
    return {h - T - 26 * ui, L + 20 * ui, w - R - 22 * ui, B};
}

void HUDNode::layout(Size sceneSize, Insets safeInsets) {
    // Size, insets and scale must be stored before margins() is called, because it reads all
    // three. Every position is worked out afresh from them, so layout() can be repeated for each
    // new scene size.
    size = sceneSize;
    insets = safeInsets;
    ui = uiScale(size);
    const double w = size.width;
    const double h = size.height;
    const double T = std::max(insets.top, 6 * ui);
    const auto [row, left, right, B] = margins();

    for (const auto& overlay : {hurtOverlay, lowHealthOverlay, fadeOverlay}) overlay->size = {w, h};

    for (std::size_t i = 0; i < hearts.size(); ++i) {
        hearts[i]->size = {30 * ui, 27 * ui};
        hearts[i]->position = {left + 34 * ui * double(i), row};
    }
    placePotions();
    keyIcon->size = {36 * ui, 20 * ui};
    keyIcon->position = {left + 116 * ui, row};
    timerPlate->size = {168 * ui, 58 * ui};
    timerPlate->position = {w / 2, row - 14 * ui};
    timerLabel->fontSize = 22 * ui;
    timerLabel->position = {w / 2, row + 2 * ui};
    titleLabel->fontSize = 10.5 * ui;
    titleLabel->position = {w / 2, row - 19 * ui};
    roomLabel->fontSize = 10 * ui;
    roomLabel->position = {w / 2, row - 33 * ui};
    pauseButton->size = {40 * ui, 40 * ui};
    pauseButton->position = {right - 2 * ui, row};
    scoreLabel->fontSize = 20 * ui;
    scoreLabel->position = {right - 34 * ui, row + 4 * ui};
    scoreCaption->fontSize = 9 * ui;
    scoreCaption->position = {right - 34 * ui, row - 13 * ui};
    coinLabel->fontSize = 14 * ui;
    coinLabel->position = {right - 126 * ui, row + 3 * ui};
    coinIcon->size = {16 * ui, 16 * ui};
    // Only the height is set here. The horizontal place depends on the measured width of the coin
    // label, so placeCoinIcon() follows once the label has its font size and position.
    coinIcon->position.y = row + 3 * ui;
    placeCoinIcon();
    minimap->size = {92 * ui, 92 * ui};
    minimap->position = {right - 28 * ui, row - 78 * ui};

    bossBar->layout(std::min(520 * ui, w / 2), ui);
    // With touch controls the bar hangs below the timer plate instead of standing at the bottom.
    // At 900 by 500 without insets that is y 418, just under the plate's lower edge at 425,
    // against y 38 otherwise.
    bossBar->position = showsTouchControls ? Point{w / 2, h - T - 76 * ui} : Point{w / 2, B + 30 * ui};
    banner->layout(ui);
    banner->restingPosition = {w / 2, 0.62 * h};
    banner->position = banner->restingPosition;
    specialMeter->layout(ui);
    specialMeter->position = {left + 52 * ui, B + 22 * ui};
    hintLabel->fontSize = 12.5 * ui;
    hintLabel->position = {w / 2, B + 22 * ui};

    // The stored picture was drawn for the old size; an empty signature makes the next
    // updateMinimap() draw a new one.
    minimapSignature.clear();
}

// Called from layout() and whenever updatePotions() changes the row, so new flasks get the current
// scale. At scale 1 with left at 34 the flasks stand at x 30, 51, 72 and so on.
void HUDNode::placePotions() {
    const auto m = margins();
    for (std::size_t i = 0; i < potions.size(); ++i) {
        potions[i]->size = {17 * ui, 23 * ui};
        potions[i]->position = {m.left - 4 * ui + 21 * ui * double(i), m.row - 32 * ui};
    }
}

// The label is right-aligned, so its left edge is its x minus its width. This must run again after
// each change of the text or the font size, or the icon would overlap the number or drift away
// from it.
void HUDNode::placeCoinIcon() { coinIcon->position.x = coinLabel->position.x - coinLabel->frame().width - 14 * ui; }

// There is no queue: a new banner overwrites the one on show and starts again from age 0. Without
// a subtitle that label is emptied and hidden.
void HUDNode::showBanner(const std::string& title, const std::optional<std::string>& subtitle, RGB color,
                         double hold) {
    banner->title->text = title;
    banner->shadow->text = title;
    banner->title->fontColor = rgba(color, 1);
    banner->subtitle->text = subtitle.value_or("");
    banner->subtitle->isHidden = !subtitle;
    banner->strip->color = rgba(color, 1);
    banner->strip->colorBlendFactor = 1;
    banner->hold = hold;
    banner->age = 0;
    banner->active = true;
    banner->isHidden = false;
    // An update with no time passed lets the banner apply its new state now instead of on the next
    // frame.
    banner->update(0);
}

std::string HUDNode::formatTime(double seconds) {
    // Not a number reads as zero; a time past any real run is held at a size that converts.
    double s = std::isnan(seconds) ? 0 : std::clamp(seconds, 0.0, 1e12);
    const double whole = std::floor(s);
    const auto total = static_cast<long long>(whole);
    const long long minutes = total / 60;
    const long long secs = total % 60;
    // Truncation keeps the hundredths below 100: 59.999 reads 00:59.99, where rounding would give
    // a third digit. A time of 75.5 reads 01:15.50.
    const auto hundredths = static_cast<long long>((s - whole) * 100);
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld.%02lld", minutes, secs, hundredths);
    return text;
}

std::string HUDNode::formatScore(std::int64_t value) {
    // Digits of the magnitude in unsigned arithmetic, so the most negative value has one too.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in front of a digit when the digits left, this one included, are a multiple
        // of three: 12345 gets it before the 3 and reads 12,345. Testing i > 0 prevents a leading
        // comma in 123456.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Room ids count from 0 and the text from 1, so a start room with id 0 reads "ROOM 1 · ENTRANCE".
std::string HUDNode::roomText(const Room& room) {
    const char* kind = "COMBAT";
    switch (room.kind) {
        case RoomKind::start: kind = "ENTRANCE"; break;
        case RoomKind::combat: kind = "COMBAT"; break;
        case RoomKind::treasure: kind = "TREASURY"; break;
        case RoomKind::key: kind = "KEY VAULT"; break;
        case RoomKind::boss: kind = "BOSS"; break;
    }
    return "ROOM " + std::to_string(room.id + 1) + " \u00B7 " + kind;
}

}  // namespace qv
