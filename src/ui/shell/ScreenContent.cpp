#include "ui/shell/ScreenContent.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include "ui/kit/ContentKeys.h"
#include "ui/kit/NeonBackground.h"
#include "ui/kit/Paint.h"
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
            return model.lastResult() && model.lastResult()->outcome == RunOutcome::victory ? Palette::goldColor
                                                                                           : Palette::redColor;
        case AppModel::Screen::leaderboard: return Palette::goldColor;
        case AppModel::Screen::history: return Palette::limeColor;
        case AppModel::Screen::settings: return Palette::cyanColor;
        default: return Palette::magentaColor;
    }
}

namespace {

// `part` with its top-left corner at `at` (window points) in the backdrop's top-left stack.
AnyView placed(AnyView part, Point at) { return part.padding(view::EdgeInsets{at.y, at.x, 0, 0}); }

// One frame of the backdrop as pictures: the still parts in one, kept while the accent and
// the window stay, and every grid line and mote in a small one of its own, placed on whole
// points (the same pixels wherever it stands) and faded by the renderer; lines and motes
// alike share their pictures. So a frame of the moving backdrop paints and uploads nothing.
AnyView backdropFrame(const kit::NeonBackground& backdrop, view::Size size, double now) {
    const double w = size.width, h = size.height;
    std::vector<AnyView> parts;
    parts.push_back(view::paint([backdrop](Canvas& canvas, Rect r) {
                        canvas.save();
                        canvas.translate(r.x, r.y);
                        backdrop.drawStill(canvas, r.width, r.height);
                        canvas.restore();
                    })
                        .contentKey(view::contentKey(backdrop.accent, std::string_view("still")))
                        .frame(w, h));
    const double phase = kit::NeonBackground::gridPhase(now, backdrop.reduceMotion);
    for (int k = 0; k < kit::NeonBackground::kGridLines; ++k) {
        // The row the one-point line covers most.
        const double top = std::round(kit::NeonBackground::gridLineY(k, phase, h) - 0.5);
        parts.push_back(placed(view::colorFill(kit::NeonBackground::gridColor()).frame(w, 1).ownPicture(), {0, top}));
    }
    for (int i = 0; i < kit::NeonBackground::kMotes; ++i) {
        const kit::NeonBackground::Mote m = kit::NeonBackground::mote(i, w, h, now, backdrop.reduceMotion);
        // Sizes in half points, so that motes of a colour share a few pictures.
        const double radius = std::max(0.5, std::round(2 * m.radius) / 2);
        const double box = std::ceil(radius) + 1;
        Color opaque = m.color;
        opaque.a = 1;
        AnyView dot = view::shape(view::Shape::circle(), {.fill = view::Paint::solid(opaque)})
                          .frame(2 * radius, 2 * radius)
                          .frame(2 * box, 2 * box)
                          .ownPicture()
                          .opacity(m.color.a);
        parts.push_back(placed(dot, {std::round(m.centre.x) - box, std::round(m.centre.y) - box}));
    }
    return view::zstack(std::move(parts), view::Alignment::topLeading());
}

}  // namespace

AnyView screenBackdrop(const AppModel& model, bool reduceMotion) {
    // The game draws itself under the interface.
    if (model.screen() == AppModel::Screen::playing) return view::emptyView();
    const kit::NeonBackground backdrop{screenAccentColor(model), reduceMotion};
    return view::timeline(1.0 / kit::NeonBackground::kMaxFramesPerSecond, reduceMotion, [backdrop](double now) {
        return view::geometryReader([backdrop, now](view::Size size) { return backdropFrame(backdrop, size, now); });
    });
}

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
    return {[screen] { return screen->body(); }, {}, {}};
}

}  // namespace

ShownScreen screenContent(AppModel& model, screens::ScreenServices services) {
    using namespace screens;
    switch (model.screen()) {
        case AppModel::Screen::title: return {[&model] { return TitleView::body(model); }, {}, {}};
        case AppModel::Screen::playing: return {[] { return view::emptyView(); }, {}, {}};
        case AppModel::Screen::classSelect: return owned(std::make_shared<ClassSelectScreen>(services));
        case AppModel::Screen::results: return owned(std::make_shared<ResultsScreen>(services));
        case AppModel::Screen::history: return owned(std::make_shared<HistoryScreen>(services));
        case AppModel::Screen::settings: return owned(std::make_shared<SettingsScreen>(services));
        case AppModel::Screen::leaderboard: {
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
    return view::vstack({view::paint([mark](Canvas& c, Rect r) { mark.paint(c, r); })
                             .contentKey(view::contentKey("wordmark", mark.size))
                             .frame(size.width, size.height),
                         view::text("Smoke run in progress\u2026",
                                    view::TextSpec::named("AvenirNext-Bold", 14, kit::color(Palette::textDimColor)))},
                        8)
        .frame(view::FrameSpec{.maxWidth = view::kInfinity, .maxHeight = view::kInfinity})
        .background(view::colorFill(kit::color(Palette::backgroundColor)));
}

void followWindowFocus(AppModel& model, bool active) {
    if (!active && model.screen() == AppModel::Screen::playing) model.pause();
    if (active) model.refreshToday();
}

}  // namespace qv::ui
