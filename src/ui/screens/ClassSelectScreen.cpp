/*
 * Builds the screen where a player picks a class and a trail and starts a run. Each layout reads
 * the pending mode and the current choice from the shared services and derives every highlight
 * from them. A tap writes to the settings store, and the start button reads the choice back from
 * there, so the store is the only link between the cards, the swatches and the run. The space
 * offered decides between a compact and a full arrangement, which differ in sizes and in how many
 * abilities a card lists.
 */
#include "ui/screens/ClassSelectScreen.h"

#include <algorithm>
#include <cmath>

#include "art/WorldColours.h"
#include "platform/ui/Controls.h"
#include "ui/kit/ClassPortrait.h"
#include "ui/kit/ContentKeys.h"
#include "ui/kit/Icon.h"
#include "ui/kit/NeonButtonStyle.h"
#include "ui/kit/ScreenPainting.h"
#include "ui/screens/ScreenKit.h"

namespace qv::screens {

using namespace view;

namespace {

// The order must match the stats array of a class card, since the two are paired by index.
constexpr const char* kStatTitles[] = {"POWER", "RANGE", "SPEED", "DEFENSE"};
constexpr TrailStyle kTrails[] = {TrailStyle::none, TrailStyle::ember, TrailStyle::aurora, TrailStyle::prism};

TextSpec twoLines(TextSpec spec) {
    spec.lineLimit = 2;
    return spec;
}

// Lights the bars whose index is below the value: a value of 3 fills bars 0, 1 and 2 with the
// class colour and leaves 3 and 4 dark. A value above 5 would light the same five bars as 5. The
// title has a fixed width, so the bars of stacked rows start at the same x.
AnyView statRow(const char* title, int value, Color classColour) {
    std::vector<AnyView> bars;
    for (int i = 0; i < 5; ++i) {
        const Color fill = i < value ? classColour : paletteColor(Palette::shadowColor);
        bars.push_back(shape(Shape::roundedRect(2), {.fill = Paint::solid(fill)}).frame({.height = 5, .maxWidth = kInfinity}));
    }
    return hstack({text(title, textStyle(FontFace::bold, 8.5, paletteColor(Palette::textDimColor), 1))
                       .frame({.width = 52, .alignment = Alignment::leading()}),
                   hstack(std::move(bars), 3)},
                  6);
}

AnyView abilityRow(const ClassSelectScreen::Ability& a) {
    return vstack({text(std::string(a.kind) + " · " + upperCased(a.name), textStyle(FontFace::bold, 9.5, paletteColor(Palette::cyanColor), 0.8)),
                   text(a.detail, twoLines(textStyle(FontFace::medium, 10.5, paletteColor(Palette::textColor, 0.7)))).fixedSize(false, true)},
                  1, HAlign::leading);
}

}  // namespace

// The table is built on the first call and lives until the program ends, so references to its
// cards stay valid between layouts. The order within the arrays carries meaning: stats are matched
// to their titles by index, and the compact card picks its one ability by index.
const std::array<ClassSelectScreen::ClassCard, 3>& ClassSelectScreen::cards() {
    static const std::array<ClassCard, 3> table{{
        {PlayerClass::knight, "Sword and shield. Wade in, block, punish.", {5, 1, 3, 5},
         {{{"ATTACK", "Sword Combo", "3-hit arc combo; the finisher sends enemies flying"},
           {"SPECIAL", "Shield", "Hold to block and reflect shots back"},
           {"PASSIVE", "Bulwark", "Slashes cut enemy shots out of the air"}}}},
        {PlayerClass::archer, "Fast and fragile. Kite, pierce, volley.", {3, 5, 5, 2},
         {{{"ATTACK", "Bow Shot", "Rapid arrows across the room"},
           {"SPECIAL", "Multishot", "Fan of 5 piercing arrows"},
           {"PASSIVE", "Fleet Foot", "Fastest runner in the dungeon"}}}},
        {PlayerClass::alchemist, "Bombs and potions. Control the floor.", {4, 3, 3, 3},
         {{{"ATTACK", "Lob Bomb", "Arcing bomb, splash damage and knockback"},
           {"SPECIAL", "Acid Flask", "Poison cloud that melts and slows"},
           {"PASSIVE", "Potion Master", "Starts with 2 potions; potions heal 2 hearts"}}}},
    }};
    return table;
}

// The number comes from today's daily information, not from the pending mode, which only decides
// between the two titles.
std::string ClassSelectScreen::headerTitle(const RunMode& pendingMode, const DailyInfo& today) {
    return pendingMode.isDaily() ? "DAILY DUNGEON #" + std::to_string(today.dayNumber) : "PRACTICE RUN";
}

// Stacks its layers from back to front: the dark disc, then the colour ring or the sign, then the
// rim. A trail without colours takes the sign, so the ring code can rely on at least one colour.
AnyView ClassSelectScreen::trailSwatch(TrailStyle trail, bool selected, double size) {
    const auto palette = colors(trail);
    std::vector<AnyView> layers{shape(Shape::circle(), {.fill = Paint::solid(paletteColor(Palette::shadowColor))})};
    if (palette.empty()) {
        const double symbol = 0.36 * size;
        layers.push_back(paintOf(
            [](Canvas& c, Rect r, double side) {
                kit::drawIcon(c, kit::Icon::noSign, {r.midX(), r.midY()}, side, paletteColor(Palette::textDimColor));
            },
            symbol));
    } else {
        std::vector<Color> ring;
        for (const RGB& rgb : palette) ring.push_back({rgb.r, rgb.g, rgb.b, 1});
        // Repeating the first colour gives a palette of three colours four evenly spaced stops,
        // with the same colour at both ends of the turn.
        ring.push_back(ring.front());  // the ring closes without a seam
        layers.push_back(shape(Shape::circle(), {.fill = Paint::angular(Gradient::evenlySpaced(ring), UnitPoint::center(), 0)})
                             .padding(0.16 * size));
    }
    layers.push_back(shape(Shape::circle(), {.rim = Paint::solid(selected ? Color::white() : paletteColor(Palette::violetColor, 0.5)),
                                             .rimWidth = selected ? 2.5 : 1.5}));
    AnyView swatch = zstack(std::move(layers)).frame(size, size);
    return selected ? swatch.shadow(Color::white(0.5), 6) : swatch;
}

// Builds the card in two parts: content that does not depend on the selection, and an animated
// look that adds the frame and the scale around it. Keep selection-dependent drawing out of the
// content, because the animation reuses that one view for each of its values.
AnyView ClassSelectScreen::card(const ClassCard& c, bool selected, bool compact) const {
    const Color colour = paletteColor(kit::classColor(c.playerClass));
    std::vector<AnyView> rows{
        hstack({classPortrait(c.playerClass, compact ? 50 : 72),
                text(upperCased(kit::classDisplayName(c.playerClass)), textStyle(FontFace::heavy, compact ? 18 : 24, colour))},
               10),
        text(c.tagline, twoLines(textStyle(FontFace::medium, compact ? 11 : 13, paletteColor(Palette::textColor, 0.85))))
            .fixedSize(false, true)};
    for (std::size_t i = 0; i < 4; ++i) rows.push_back(statRow(kStatTitles[i], c.stats[i], colour));
    // A compact card drops the first and third abilities and keeps only the one at index 1, the
    // special.
    if (!compact) rows.push_back(abilityRow(c.abilities[0]));
    rows.push_back(abilityRow(c.abilities[1]));
    if (!compact) rows.push_back(abilityRow(c.abilities[2]));
    AnyView content = vstack(std::move(rows), compact ? 5 : 9, HAlign::leading)
                          .padding(compact ? 10 : 16)
                          .frame({.maxWidth = kInfinity, .alignment = Alignment::topLeading()});
    const DisplayColor dc = kit::classColor(c.playerClass);
    // The value runs from 0 for an unselected card to 1 for the selected one, and the spring may
    // carry it beyond. The frame's fill goes from 0.72 to 0.95 opacity, its rim from 1.5 to 3
    // points wide, and its glow starts from nothing.
    AnyView look = animated(selected ? 1 : 0, Animation::spring(0.3, 0.7), [content, dc](double s) {
        const auto frame = [dc](double at) {
            return shape(Shape::roundedRect(18), {.fill = Paint::solid(paletteColor(Palette::panelColor, 0.72 + 0.23 * at)),
                                                  .rim = Paint::solid(paletteColor(dc, 0.3 + 0.7 * at)),
                                                  .rimWidth = 1.5 + 1.5 * at})
                .shadow(paletteColor(dc, 0.6 * at), 16);
        };
        // An unselected card rests at 97 percent of its size and a selected one at full size.
        const double scale = 0.97 + 0.03 * s;
        // At rest the card is one picture.
        if (s == 0 || s == 1) return content.background(frame(s)).scaleEffect(scale);
        // While the spring moves (its overshoot included) the card's scale follows it every
        // frame, its content (which the selection leaves as it is) is a picture of its own, and
        // its frame, a picture of its own too, is painted at a few steps of the way.
        const double step = std::round(s * kSelectionLookSteps) / kSelectionLookSteps;
        // Scale and frame use different values here. At 0.4 the scale is 0.982, while the frame is
        // drawn at round(2.4) / 6, one third of the way. An overshoot to 1.1 rounds to 7 / 6, so
        // the frame overshoots too.
        return content.frame(FrameSpec{}).ownLayer().background(frame(step).frame(FrameSpec{}).ownLayer()).scaleEffect(scale);
    });
    // The tap handler captures the two services by reference and the class by value, so it does
    // not depend on this screen object, but both services must outlive the view.
    SettingsStore& settings = s_.settings;
    ScreenNavigator& nav = s_.navigator;
    const PlayerClass cls = c.playerClass;
    return button(
               [&settings, &nav, cls] {
                   nav.playSound(SFX::uiTap);
                   settings.setSelectedClass(cls);  // saved with it
               },
               look)
        .id("classCard." + std::string(rawValue(cls)))
        .label(kit::classDisplayName(cls))
        .selected(selected);
}

// Nothing about the choice is cached here: the selected card, the selected swatch and the start
// button's colour are worked out again from the store on every call.
AnyView ClassSelectScreen::layout(view::Size available) const {
    const bool compact = isCompact(available);
    SettingsStore& settings = s_.settings;
    ScreenNavigator& nav = s_.navigator;
    const RunMode mode = nav.pendingMode();
    const DisplayColor headerColour = mode.isDaily() ? Palette::goldColor : Palette::cyanColor;

    std::vector<AnyView> cardViews;
    for (const ClassCard& c : cards()) cardViews.push_back(card(c, c.playerClass == settings.selectedClass(), compact));

    std::vector<AnyView> trailGroup{text("TRAIL", textStyle(FontFace::bold, 11, paletteColor(Palette::textDimColor), 1.2))};
    for (TrailStyle trail : kTrails) {
        trailGroup.push_back(button(
                                 [&settings, &nav, trail] {
                                     nav.playSound(SFX::uiTap);
                                     settings.setSelectedTrail(trail);  // saved with it
                                 },
                                 trailSwatch(trail, trail == settings.selectedTrail(), compact ? 34 : 42))
                                 .id("trail." + std::string(rawValue(trail)))
                                 .label(std::string(displayName(trail))));
    }

    // The heights 48 and 58 appear both in this style and in the button's frame below, so change
    // them together.
    const kit::NeonButtonStyle style{kit::classColor(settings.selectedClass()), true, compact ? 48.0 : 58.0};
    // The class and trail are read when the button is pressed, not when the view is built, so the
    // run starts with what the store holds at that moment.
    AnyView start = neonButton({"START RUN", kit::Icon::play}, style,
                               [&settings, &nav] { nav.startRun(settings.selectedClass(), settings.selectedTrail()); })
                        .frame(compact ? 220 : 280, compact ? 48 : 58)
                        .keyboardShortcut(Shortcut::defaultAction)
                        .id("startRun");

    const ColumnFrame f = ColumnFrame::forSize(available);
    // The header is capped like the rows under it, so its back button lines up with the cards.
    return vstack({screenHeader(headerTitle(mode, nav.today()), headerColour, [&nav] { nav.backToTitle(); })
                       .frame({.maxWidth = kMaxRowWidth}),
                   hstack(std::move(cardViews), compact ? 10 : 16).frame({.maxWidth = kMaxRowWidth}),
                   hstack({hstack(std::move(trailGroup), 8), spacer(8), start}, 14).frame({.maxWidth = kMaxRowWidth})},
                  compact ? 10 : 18)
        .padding(EdgeInsets::symmetric(f.horizontalPadding, f.verticalPadding))
        .frame({.maxWidth = kInfinity, .maxHeight = kInfinity});
}

// The closure keeps a plain pointer to this screen, so the screen must outlive the view it
// returns.
AnyView ClassSelectScreen::body() const {
    return geometryReader([this](view::Size available) { return layout(available); });
}

}  // namespace qv::screens
