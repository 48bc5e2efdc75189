/*
 * Builds what the window shows for the model's current screen: the accent colour, the moving
 * backdrop and the interface in front. Each function reads the model anew when called, so a change
 * appears once the interface is built again. During play both backdrop and content are empty,
 * leaving the run's scene uncovered. The title has a view of its own, while the other menus share
 * one plain page with a way back.
 */
#include "ui/shell/RootView.h"

#include "platform/ui/Controls.h"
#include "ui/kit/NeonBackground.h"
#include "ui/kit/NeonButtonStyle.h"
#include "ui/kit/Paint.h"
#include "ui/kit/Wordmark.h"
#include "ui/title/TitleView.h"

namespace qv::ui {

using view::AnyView;

DisplayColor RootView::accentColor(const AppModel& model) {
    switch (model.screen()) {
        case AppModel::Screen::results:
            // Gold needs a recorded victory; any other outcome, or no result at all, gives red.
            return model.lastResult() && model.lastResult()->outcome == RunOutcome::victory ? Palette::goldColor
                                                                                           : Palette::redColor;
        case AppModel::Screen::leaderboard: return Palette::goldColor;
        case AppModel::Screen::history: return Palette::limeColor;
        case AppModel::Screen::settings: return Palette::cyanColor;
        // Title, class choice and play share this colour.
        default: return Palette::magentaColor;
    }
}

AnyView RootView::background(const AppModel& model, bool reduceMotion) {
    // The game draws itself under the interface.
    if (model.screen() == AppModel::Screen::playing) return view::emptyView();
    // The colour is fixed into the backdrop here and copied into the closures below, so drawing a
    // frame does not read the model.
    const kit::NeonBackground backdrop{accentColor(model), reduceMotion};
    // The frame cap is turned into an interval: a cap of 30 would give 1/30, about 0.033 s.
    return view::timeline(1.0 / kit::NeonBackground::kMaxFramesPerSecond, reduceMotion, [backdrop](double now) {
        return view::paint([backdrop, now](Canvas& canvas, Rect r) {
            // `drawFrame` gets only a width and a height, so the canvas is first moved to the
            // rectangle's corner. The restore keeps that shift from reaching whatever is painted
            // next.
            canvas.save();
            canvas.translate(r.x, r.y);
            backdrop.drawFrame(canvas, r.width, r.height, now);
            canvas.restore();
        });
    });
}

std::string RootView::screenName(AppModel::Screen screen) {
    switch (screen) {
        case AppModel::Screen::title: return "title";
        case AppModel::Screen::classSelect: return "classSelect";
        case AppModel::Screen::playing: return "playing";
        case AppModel::Screen::results: return "results";
        case AppModel::Screen::history: return "history";
        case AppModel::Screen::settings: return "settings";
        case AppModel::Screen::leaderboard: return "leaderboard";
    }
    // A value outside the named screens gives an empty name.
    return "";
}

namespace {

// Stands in for the screens still to come: their name and a way back to the title.
AnyView comingScreen(AppModel& model, const std::string& title) {
    const kit::NeonButtonStyle style{Palette::cyanColor, false, 52};
    // The press comes long after this function has returned, so the model is held by reference and
    // must outlive the interface.
    AnyView back = view::button([&model] { model.backToTitle(); },
                                [style](const view::ButtonState& state) {
                                    return view::paint([style, state](Canvas& c, Rect r) {
                                        // Runs after the enclosing calls have ended, which is why
                                        // `style` and `state` are captured by copy.
                                        style.paint(c, r, {state.pressAmount, state.enabled}, "BACK");
                                    });
                                })
                       .frame(view::FrameSpec{.width = 240, .height = 52})
                       .keyboardShortcut(view::Shortcut::cancelAction)
                       .id("back");
    return view::vstack({view::text(title, view::TextSpec::named("AvenirNext-Heavy", 28, kit::color(Palette::textColor))),
                         back},
                        24);
}

}  // namespace

AnyView RootView::screenContent(AppModel& model) {
    switch (model.screen()) {
        case AppModel::Screen::title: return TitleView::body(model);
        // The pause menu is not made here; `GameContainer::body` supplies the interface over a
        // run.
        case AppModel::Screen::playing: return view::emptyView();
        case AppModel::Screen::classSelect: return comingScreen(model, "CHOOSE YOUR HERO");
        case AppModel::Screen::results: return comingScreen(model, "RUN OVER");
        case AppModel::Screen::history: return comingScreen(model, "HISTORY");
        case AppModel::Screen::settings: return comingScreen(model, "SETTINGS");
        case AppModel::Screen::leaderboard: return comingScreen(model, "LEADERBOARD");
    }
    return view::emptyView();
}

// The order of the modifiers matters: the frame first stretches to all the room offered, then the
// background fills that larger area. The other way round, the colour would lie only behind the
// wordmark and its text.
AnyView RootView::smokeRunView() {
    const kit::Wordmark mark{40};
    // A painted closure does not tell the stack how large the mark is, so its measured size is set
    // as the frame.
    const kit::Size size = mark.intrinsicSize();
    return view::vstack({view::paint([mark](Canvas& c, Rect r) { mark.paint(c, r); }).frame(size.width, size.height),
                         view::text("Smoke run in progress\u2026",
                                    view::TextSpec::named("AvenirNext-Bold", 14, kit::color(Palette::textDimColor)))},
                        8)
        .frame(view::FrameSpec{.maxWidth = view::kInfinity, .maxHeight = view::kInfinity})
        .background(view::colorFill(kit::color(Palette::backgroundColor)));
}

void RootView::handleFocus(AppModel& model, bool active) {
    // Only play is paused; losing focus on a menu changes nothing.
    if (!active && model.screen() == AppModel::Screen::playing) model.pause();
    // Coming back does not resume the run: a game paused by the loss of focus stays paused until
    // something else resumes it.
    if (active) model.refreshToday();
}

}  // namespace qv::ui
