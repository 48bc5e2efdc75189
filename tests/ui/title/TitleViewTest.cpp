/*
 * Checks the title screen from two sides: its texts are computed straight from a model and a date,
 * and its body is laid out in a UI host whose controls are then found, clicked and keyed. make()
 * has to run before a test reads the model. Time comes from two sources moved by hand: `date`
 * drives the day and the countdown, `uiClock` the host's frames, so either can stand still while
 * the other runs.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "../../app/AppModelFixture.h"
#include "platform/canvas/PngEncoder.h"
#include "platform/ui/UiHost.h"
#include "ui/title/TitleView.h"

namespace qv::ui {
namespace {

class TitleViewTest : public ::testing::Test, public AppModelFixture {
protected:
    // The screen's builder reads the fixture's model through `this`, so call make() first and
    // don't let the host outlive the fixture. The update at the end lays the screen out once, so
    // find() and click() work on the returned host.
    std::unique_ptr<view::UiHost> show(double w, double h) {
        auto host = std::make_unique<view::UiHost>(view::UiHost::Options{.windowPoints = {w, h}, .clock = uiClock.clock()});
        host->setScreen("title", [this] { return TitleView::body(*model); }, false);
        host->update();
        return host;
    }
    ManualClock uiClock;
};

TEST_F(TitleViewTest, TextsOfAnEmptyHistory) {
    date = utc("2026-12-20T23:59:59Z");
    make();
    const TitleView::Texts t = TitleView::texts(*model, date);
    EXPECT_EQ(t.header, "DAILY DUNGEON #11");
    EXPECT_EQ(t.countdown, "New dungeon in 00:00:01");
    EXPECT_EQ(t.bestToday, "\u2014");
    EXPECT_EQ(t.allTime, "\u2014");
    EXPECT_EQ(t.streak, "0d");
}

TEST_F(TitleViewTest, PillsFromTheHistory) {
    make();
    const RunMode today = RunMode::daily(11, "2026-12-20");
    // A run that scored 0 still counts as played today: best today reads "0" and the streak one
    // day, while the all-time pill keeps its dash until some run scores above 0.
    model->history().add(result(today, 0));
    TitleView::Texts t = TitleView::texts(*model, date);
    EXPECT_EQ(t.bestToday, "0");
    EXPECT_EQ(t.allTime, "\u2014") << "every run scored 0";
    EXPECT_EQ(t.streak, "1d");
    // The practice run raises only the all-time best. Today's best comes from the daily runs,
    // hence 2,500 beside 12,345.
    model->history().add(result(RunMode::practice(), 12345));
    model->history().add(result(today, 2500));
    t = TitleView::texts(*model, date);
    EXPECT_EQ(t.bestToday, "2,500");
    EXPECT_EQ(t.allTime, "12,345");
}

TEST_F(TitleViewTest, ANewDayShowsTheNewNumberOnceTheModelRefreshes) {
    make();
    date = utc("2026-12-21T00:00:00Z");
    // The header follows the day the model last took in, the countdown the date passed in. At
    // midnight exactly the countdown shows a full 24 hours, not zero.
    EXPECT_EQ(TitleView::texts(*model, date).header, "DAILY DUNGEON #11");
    EXPECT_EQ(TitleView::texts(*model, date).countdown, "New dungeon in 24:00:00");
    model->refreshToday();
    EXPECT_EQ(TitleView::texts(*model, date).header, "DAILY DUNGEON #12");
}

TEST_F(TitleViewTest, CompactBelow520Points) {
    EXPECT_TRUE(TitleView::isCompact(519));
    EXPECT_FALSE(TitleView::isCompact(520));
}

TEST_F(TitleViewTest, LayoutsCarryTheIdentifiersAndTheRightColumnWidth) {
    make();
    struct Case {
        double w, h, column, dailyHeight;
    };
    // Only the third case is under 520 points high, and it alone expects the narrower column and
    // the lower button. The 3000-point window shows that the column doesn't grow with the width.
    for (const Case& c : std::vector<Case>{{1280, 800, 360, 68}, {960, 600, 360, 68}, {700, 519, 294, 58}, {3000, 800, 360, 68}}) {
        auto host = show(c.w, c.h);
        for (const char* id : {"playDaily", "playPractice", "openLeaderboard", "openHistory", "openSettings"}) {
            EXPECT_TRUE(host->find(id).has_value()) << id << " at " << c.w << "x" << c.h;
        }
        const auto daily = host->find("playDaily");
        ASSERT_TRUE(daily);
        EXPECT_NEAR(daily->rect.width, c.column, 0.5) << c.w;
        EXPECT_NEAR(daily->rect.height, c.dailyHeight, 0.5) << c.w;
        EXPECT_EQ(host->find("openHistory")->label, "History");
        EXPECT_EQ(host->find("playDaily")->label, "PLAY DAILY");
        EXPECT_EQ(host->find("playPractice")->label, "PRACTICE");
        if (const char* dir = std::getenv("QV_TITLE_PNG_DIR")) {
            writePng(host->composite(), std::string(dir) + "/title-" + std::to_string(int(c.w)) + "x" + std::to_string(int(c.h)) + ".png");
        }
    }
}

TEST_F(TitleViewTest, ControlsCallTheModel) {
    make();
    auto host = show(1280, 800);
    EXPECT_TRUE(host->key(view::Key::returnKey));
    EXPECT_EQ(model->screen(), AppModel::Screen::classSelect);
    EXPECT_EQ(model->pendingMode(), RunMode::daily(11, "2026-12-20"));
    // Back to the title by hand, with the sounds emptied so that the check below hears only the
    // click.
    model->setScreen(AppModel::Screen::title);
    sounds.clear();
    host->invalidate();
    host->update();
    EXPECT_TRUE(host->click("openHistory"));
    EXPECT_EQ(model->screen(), AppModel::Screen::history);
    EXPECT_EQ(sounds, (std::vector<std::string>{"uiTap"}));
    // The model is on the history screen by now, but the host was given the title's body as its
    // fixed screen, so the button is still there to click.
    EXPECT_TRUE(host->click("playPractice"));
    EXPECT_EQ(model->pendingMode(), RunMode::practice());
}

// Left alone, the title changes only its countdown, once a second: frames in between lay out
// nothing, each change lays out only the new countdown, and the texts of countdowns gone do
// not pile up in the text cache (half an hour of them held hundreds of megabytes).
TEST_F(TitleViewTest, LeftAloneItLaysOutOnlyTheNewCountdownAndKeepsNoPastOnes) {
    make();
    auto host = show(1280, 800);
    view::TextCache& cache = host->textCache();
    const std::uint64_t atStart = cache.layoutsMade();
    for (int frame = 0; frame < 300; ++frame) {  // five seconds of frames, the date standing still
        uiClock.advance(1.0 / 60);
        host->update();
    }
    EXPECT_EQ(cache.layoutsMade(), atStart) << "an unchanged title laid out texts";

    std::uint64_t perChange = 0;
    // Two and a half minutes: the countdowns of the first minute alone are more than the
    // cache keeps of texts no longer shown.
    for (int second = 1; second <= 150; ++second) {
        date += std::chrono::seconds(1);
        const std::uint64_t before = cache.layoutsMade();
        // Three seconds at 60 frames show that the frames between changes add no layout; after
        // that one frame a second is enough.
        for (int frame = 0; frame < (second <= 3 ? 60 : 1); ++frame) {
            uiClock.advance(second <= 3 ? 1.0 / 60 : 1.0);
            host->update();
        }
        if (second == 1) perChange = cache.layoutsMade() - before;
        ASSERT_EQ(cache.layoutsMade() - before, perChange) << "second " << second;
        ASSERT_LE(cache.bytes(), cache.restingByteLimit() + 512 * 1024) << "second " << second;
    }
    // Without this lower bound a countdown that never changed would pass, as every second would
    // match a count of 0.
    EXPECT_GE(perChange, 1u);
    EXPECT_LE(perChange, 2u);  // the new text, measured at its width and at none
}

}  // namespace
}  // namespace qv::ui
