/*
 * Builds what the window shows for the model's current screen: an accent colour, a moving backdrop
 * in that accent, and the screen's body with its hooks. `screenContent` makes a new screen object
 * on each call and hands its ownership to the closures it returns, so the caller decides how long
 * the screen lives by keeping or dropping them. The backdrop is split into one still picture and
 * many small layers placed anew for each frame. Window focus is passed on to the model here too.
 */
#include "ui/shell/ScreenContent.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "ui/kit/ContentKeys.h"
#include "ui/kit/NeonBackground.h"
#include "ui/kit/ScreenPainting.h"
#include "ui/kit/Wordmark.h"
#include "ui/screens/ClassSelectScreen.h"
#include "ui/screens/HistoryScreen.h"
#include "ui/screens/LeaderboardScreen.h"
#include "ui/screens/ResultsScreen.h"
#include "ui/screens/SettingsScreen.h"
#include "ui/title/TitleView.h"

namespace qv::ui {

using view::AnyView;

DisplayColor screenAccentColor(const AppModel& model) {
    switch (model.screen()) {
        case AppModel::Screen::results:
            // A missing result is coloured like a run that was not won: red. The null check must
            // come first, since the outcome is read through the result.
            return model.lastResult() && model.lastResult()->outcome == RunOutcome::victory ? Palette::goldColor
                                                                                           : Palette::redColor;
        case AppModel::Screen::leaderboard: return Palette::goldColor;
        case AppModel::Screen::history: return Palette::limeColor;
        case AppModel::Screen::settings: return Palette::cyanColor;
        // The title, class selection and game screens share this accent.
        default: return Palette::magentaColor;
    }
}

namespace {

// A horizontal grid line's picture: a band this tall with the line this far down it.
constexpr double kGridLineBand = 5;
// Half of the band's height, so the line has equal room above and below. The offset below takes it
// off again: a line due at y = 100 gets a band from 97.5 to 102.5 and is drawn at 100.
constexpr double kGridLineAt = 2.5;

// The backdrop at `now` over `size`: the still part is painted once for a size, and the grid's
// horizontal lines and the motes are pictures of their own that the renderer moves and fades,
// so a frame of the backdrop paints nothing.
AnyView backdropFrame(const kit::NeonBackground& backdrop, view::Size size, double now) {
    using kit::NeonBackground;
    const double w = size.width, h = size.height;
    std::vector<AnyView> parts;
    // `drawStill` is given a width and height but no position, so the canvas is moved to the
    // rectangle's corner first, and restored so that the shift does not outlast this picture.
    parts.push_back(view::paintOf(
        [](Canvas& canvas, Rect r, const NeonBackground& still) {
            canvas.save();
            canvas.translate(r.x, r.y);
            still.drawStill(canvas, r.width, r.height);
            canvas.restore();
        },
        backdrop));
    // One phase serves all the lines of a frame, so they move together as one grid.
    const double phase = NeonBackground::gridPhase(now, backdrop.reduceMotion);
    for (int k = 0; k < NeonBackground::kGridLines; ++k) {
        const double y = NeonBackground::gridLineY(k, phase, h);
        parts.push_back(view::paintOf({.inside = true},
                                      [](Canvas& canvas, Rect r) {
                                          NeonBackground::drawGridLine(canvas, r.x, r.width, r.y + kGridLineAt);
                                      })
                            .frame(w, kGridLineBand)
                            .offset({0, y - kGridLineAt})
                            .ownLayer());
    }
    for (int i = 0; i < NeonBackground::kMotes; ++i) {
        const NeonBackground::Mote m = NeonBackground::mote(i, w, h, now, backdrop.reduceMotion);
        const double radius = m.radius;
        // Rounding up after adding 1 leaves at least one unit clear around the mote. A radius of
        // 2.3 gives 2 * ceil(3.3) = 8, a box reaching 4 from the centre.
        const double box = 2 * std::ceil(radius + 1);
        // The mote is painted at full strength and its alpha is applied to the layer through
        // `opacity` below. A mote that only fades therefore keeps the same picture; with the alpha
        // in the paint colour, each step of the fade would need another.
        const Color solid{m.color.r, m.color.g, m.color.b, 1};
        parts.push_back(view::paintOf({.inside = true},
                                      [](Canvas& canvas, Rect r, Color colour, double moteRadius) {
                                          NeonBackground::drawMote(canvas, {r.midX(), r.midY()}, moteRadius, colour);
                                      },
                                      solid, radius)
                            .frame(box, box)
                            .offset({m.centre.x - box / 2, m.centre.y - box / 2})
                            .opacity(m.color.a)
                            .ownLayer());
    }
    // The offsets above are measured from the top left corner, so the stack has to align its parts
    // there.
    return view::zstack(std::move(parts), view::Alignment::topLeading());
}

}  // namespace

AnyView screenBackdrop(const AppModel& model, bool reduceMotion) {
    // The game draws itself under the interface.
    if (model.screen() == AppModel::Screen::playing) return view::emptyView();
    const kit::NeonBackground backdrop{screenAccentColor(model), reduceMotion};
    // The backdrop is captured by value, so the callback does not need the model later. Its accent
    // is the one of the moment this view was built.
    return view::timeline(1.0 / kit::NeonBackground::kMaxFramesPerSecond, reduceMotion, [backdrop](double now) {
        return view::geometryReader([backdrop, now](view::Size size) { return backdropFrame(backdrop, size, now); });
    });
}

// `ScreenSwitcher` passes this name to the interface with each new body. Two runs in a row share
// the name "playing"; the switcher tells them apart by session id instead.
std::string screenName(AppModel::Screen screen) {
    switch (screen) {
        case AppModel::Screen::title: return "title";
        case AppModel::Screen::classSelect: return "classSelect";
        case AppModel::Screen::playing: return "playing";
        case AppModel::Screen::results: return "results";
        case AppModel::Screen::history: return "history";
        case AppModel::Screen::settings: return "settings";
        case AppModel::Screen::leaderboard: return "leaderboard";
    }
    return "";
}

namespace {

// A screen object kept alive by the body that draws it.
template <class Screen>
ShownScreen owned(std::shared_ptr<Screen> screen) {
    // Copies of the body share one screen object, which goes when the last of them does. The two
    // hooks stay empty, and the switcher tests a hook before it calls it.
    return {[screen] { return screen->body(); }, {}, {}};
}

}  // namespace

ShownScreen screenContent(AppModel& model, screens::ScreenServices services) {
    using namespace screens;
    switch (model.screen()) {
        // The title has no screen object: its body reads the model by reference on each call, so
        // the model must outlive the body.
        case AppModel::Screen::title: return {[&model] { return TitleView::body(model); }, {}, {}};
        // An empty body stands in for the run's interface; `ScreenSwitcher` replaces it when it
        // was given a `gameBody`.
        case AppModel::Screen::playing: return {[] { return view::emptyView(); }, {}, {}};
        case AppModel::Screen::classSelect: return owned(std::make_shared<ClassSelectScreen>(services));
        case AppModel::Screen::results: return owned(std::make_shared<ResultsScreen>(services));
        case AppModel::Screen::history: return owned(std::make_shared<HistoryScreen>(services));
        case AppModel::Screen::settings: return owned(std::make_shared<SettingsScreen>(services));
        case AppModel::Screen::leaderboard: {
            // The body and both hooks hold the same board, so the hooks act on the very object
            // being drawn and keep it alive until they are dropped.
            auto board = std::make_shared<LeaderboardScreen>(services);
            ShownScreen shown = owned(board);
            shown.appear = [board] { board->appear(); };
            shown.disappear = [board] { board->disappear(); };
            return shown;
        }
    }
    return {[] { return view::emptyView(); }, {}, {}};
}

AnyView smokeRunView() {
    const kit::Wordmark mark{40};
    const kit::Size size = mark.intrinsicSize();
    return view::vstack({view::paintOf([](Canvas& c, Rect r, const kit::Wordmark& m) { m.paint(c, r); }, mark)
                             .frame(size.width, size.height),
                         view::text("Smoke run in progress\u2026",
                                    view::TextSpec::named("AvenirNext-Bold", 14, kit::color(Palette::textDimColor)))},
                        8)
        .frame(view::FrameSpec{.maxWidth = view::kInfinity, .maxHeight = view::kInfinity})
        .background(view::colorFill(kit::color(Palette::backgroundColor)));
}

// Focus coming back refreshes the day on whichever screen is shown, but asks for no resume: a run
// paused here is left to the player.
void followWindowFocus(AppModel& model, bool active) {
    if (!active && model.screen() == AppModel::Screen::playing) model.pause();
    if (active) model.refreshToday();
}

}  // namespace qv::ui
