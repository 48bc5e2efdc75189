/*
 * Checks the results screen of a finished run: its text helpers, its sizes at compact and regular
 * heights, the share card's way from placeholder to picture, and what its buttons and keys do. A
 * test puts the run, and where it matters the best flag and the card, on the fixture's navigator
 * before showing the screen, then finds elements by id. Time moves by advancing the fixture, and a
 * frame() must follow before changed labels can be read. The played runs that the fixture offers
 * are checked at the end.
 */
#include <gtest/gtest.h>

#include "ScreenHarness.h"
#include "ui/card/ShareCardRenderer.h"
#include "ui/screens/ResultsScreen.h"
#include "ui/screens/ScreenKit.h"

namespace qv::screens {
namespace {

using testing::ScreenHarness;

// Both helpers pick a sample by its position, so reordering sampleRuns() breaks the texts expected
// below: entry 1 must be a daily run and entry 2 a practice run that ended in room 2. They return
// by value, so a test may change its copy.
RunResult dailyVictory() { return ScreenFixture::sampleRuns()[1]; }
RunResult practiceDeath() { return ScreenFixture::sampleRuns()[2]; }

TEST(ResultsScreen, Texts) {
    // Zero and negative parts both show a dash, not "+0" or a minus figure; a positive part gets
    // its plus sign and grouped thousands.
    EXPECT_EQ(ResultsScreen::scorePartText(0), "—");
    EXPECT_EQ(ResultsScreen::scorePartText(-5), "—");
    EXPECT_EQ(ResultsScreen::scorePartText(1250), "+1,250");
    RunResult knight = practiceDeath();
    knight.playerClass = PlayerClass::knight;
    // 83.5 seconds are 1 minute and 23.5 seconds, written with two digits of minutes and two
    // decimals: 01:23.50.
    knight.seconds = 83.5;
    EXPECT_EQ(ResultsScreen::classLine(knight), "KNIGHT · 01:23.50");
    // The wording depends on the mode alone. Whether a badge is shown is a separate matter,
    // decided through the navigator's isBest.
    EXPECT_EQ(ResultsScreen::badgeText(dailyVictory().mode), "NEW DAILY BEST");
    EXPECT_EQ(ResultsScreen::badgeText(practiceDeath().mode), "NEW BEST");
}

TEST(ResultsScreen, PreviewHeightCompactAt519) {
    const struct {
        double height;
        bool compact;
        double preview;
    } cases[] = {{519, true, 491}, {520, false, 440}, {800, false, 620}, {2000, false, 620}};
    for (const auto& c : cases) {
        EXPECT_EQ(isCompact({1280, c.height}), c.compact) << c.height;
        EXPECT_EQ(ResultsScreen::previewHeight(c.height, c.compact), c.preview) << c.height;
    }
}

// 519 points high is compact, 520 regular: the preview, the buttons and the score columns
// follow, and the badge and the row labels keep one line at their own size.
TEST(ResultsScreen, CompactAt519RegularAt520) {
    const struct {
        double height;
        double preview, button;
        bool twoColumns;
    } cases[] = {{519, 491, 42, true}, {520, 440, 52, false}, {800, 620, 52, false}};
    for (const auto& c : cases) {
        // A new harness for each height, since the window's size is fixed when the host is built.
        ScreenHarness h(false, {960, c.height});
        h.fixture.navigator.result = dailyVictory();
        h.fixture.navigator.isBest = true;
        // The card must be on the navigator before the screen is shown, or the placeholder would
        // stand where the picture is looked for.
        h.fixture.navigator.image = renderShareCard(dailyVictory(), true);
        ResultsScreen screen(h.fixture.services());
        h.show(screen);
        EXPECT_NEAR(h.host.find("shareCardImage")->rect.height, c.preview, 0.5) << c.height;
        // The card keeps a 4 to 5 shape at both sizes: a 440 high preview is 352 wide.
        EXPECT_NEAR(h.host.find("shareCardImage")->rect.width, 0.8 * c.preview, 0.5) << c.height;
        EXPECT_NEAR(h.host.find("playAgain")->rect.height, c.button, 0.5) << c.height;
        // The smaller buttons scale with the main one: 0.85 of 52 is 44.2 points, 0.85 of 42 is
        // 35.7.
        EXPECT_NEAR(h.host.find("resultsLeaderboard")->rect.height, 0.85 * c.button, 0.5) << c.height;
        const view::Rect kills = h.host.find("resultsRow.kills")->rect, loot = h.host.find("resultsRow.loot")->rect;
        // Two columns put kills and loot at the same y with loot starting past the right edge of
        // kills. Comparing both conditions with the flag also proves that in the single column
        // neither holds.
        EXPECT_EQ(kills.y == loot.y, c.twoColumns) << c.height;
        EXPECT_EQ(loot.x > kills.x + kills.width, c.twoColumns) << c.height;
        const view::Rect badge = h.host.find("resultsBadge")->rect;
        EXPECT_LT(badge.height, 20) << "the badge wrapped at " << c.height;
        // A second line would make the badge taller and narrower, so its shape is checked as well
        // as its height.
        EXPECT_GT(badge.width, 2 * badge.height) << c.height;
    }
}

TEST(ResultsScreen, WithoutACardThereIsAPlaceholderAndNoShare) {
    ScreenHarness h;
    // No card is set and none is pending, so the placeholder is the lasting state here and not a
    // wait for a picture.
    h.fixture.navigator.result = practiceDeath();
    ResultsScreen screen(h.fixture.services());
    h.show(screen);
    EXPECT_TRUE(h.host.find("sharePlaceholder"));
    EXPECT_FALSE(h.host.find("shareCardImage"));
    EXPECT_FALSE(h.host.find("shareButton"));
    EXPECT_EQ(h.textOf("resultsHeadline"), "FELL IN ROOM 2");
    EXPECT_EQ(h.textOf("resultsScore"), groupedNumber(practiceDeath().score.total()));
    EXPECT_EQ(h.host.find("playAgain")->label, "PLAY AGAIN");
    // isBest was left alone, and without it the badge is missing altogether, not merely empty.
    EXPECT_FALSE(h.host.find("resultsBadge"));
}

TEST(ResultsScreen, ACardDrawnElsewhereComesWithoutAnythingElseBeingPaintedOrMoved) {
    ScreenHarness h;
    h.fixture.navigator.result = dailyVictory();
    // This is what tells a card on its way from no card at all. While it is set, the row must
    // already leave room for SHARE, or COPY TEXT would jump when the button appears.
    h.fixture.navigator.cardPending = true;
    ResultsScreen screen(h.fixture.services());
    h.show(screen);
    EXPECT_TRUE(h.host.find("sharePlaceholder"));
    EXPECT_FALSE(h.host.find("shareButton")) << "not offered before the card is there";
    const view::Rect copyBefore = h.host.find("copyText")->rect;
    const view::Rect againBefore = h.host.find("playAgain")->rect;

    // The worker's card comes back: the screen is rebuilt with it.
    h.fixture.navigator.image = drawShareCard(dailyVictory(), true);
    ASSERT_TRUE(h.fixture.navigator.image.has_value());
    h.fixture.navigator.cardPending = false;
    // The count runs on from the first showing, so the repaint is measured as a difference.
    const std::uint64_t before = h.host.redrawCount();
    // Setting the navigator's fields by hand counts no refresh, and frame() rebuilds just when
    // that count has moved. The rebuild is therefore asked for directly.
    h.host.invalidate();
    h.host.update();
    EXPECT_TRUE(h.host.find("shareCardImage"));
    EXPECT_TRUE(h.host.find("shareButton"));
    // Compared exactly, without a tolerance: even a fraction of a point would mean that the
    // element had moved.
    const auto same = [](view::Rect a, view::Rect b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    };
    EXPECT_TRUE(same(h.host.find("copyText")->rect, copyBefore)) << "SHARE had kept its place";
    EXPECT_TRUE(same(h.host.find("playAgain")->rect, againBefore));
    // The card's own picture and the SHARE button, nothing else of the screen.
    EXPECT_EQ(h.host.redrawCount() - before, 2u);
}

TEST(ResultsScreen, TheCardShownIsItsSmallerPicture) {
    const std::optional<ShareImage> card = drawShareCard(dailyVictory(), true);
    ASSERT_TRUE(card.has_value());
    EXPECT_EQ(card->preview().width(), card->image().width() / 2);
    EXPECT_EQ(card->preview().height(), card->image().height() / 2);
    // Each pixel the mean of the four it stands for.
    for (const auto& [x, y] : {std::pair{10, 10}, std::pair{270, 300}, std::pair{500, 600}}) {
        // The shifts 0, 8, 16 and 24 visit the four 8-bit channels of a pixel, so alpha is
        // averaged like the colours.
        for (int shift = 0; shift < 32; shift += 8) {
            int sum = 0;
            for (int dy = 0; dy < 2; ++dy) {
                // Preview pixel (270, 300) stands for the picture's columns 540 and 541 in rows
                // 600 and 601.
                for (int dx = 0; dx < 2; ++dx) sum += int((card->image().pixel(2 * x + dx, 2 * y + dy) >> shift) & 0xff);
            }
            // The division drops the remainder, so one level of difference is allowed: 10, 11, 11
            // and 11 add up to 43, which gives 10 here and 11 when rounded.
            EXPECT_NEAR(int((card->preview().pixel(x, y) >> shift) & 0xff), sum / 4, 1) << x << "," << y;
        }
    }
    // The PNG is made from the whole picture.
    EXPECT_TRUE(card->withPng({1, 2}).preview().samePixels(card->preview()));
}

TEST(ResultsScreen, CopiedLastsOneAndAHalfSecondsFromTheFirstPress) {
    ScreenHarness h;
    h.fixture.navigator.result = dailyVictory();
    ResultsScreen screen(h.fixture.services());
    h.show(screen);
    ASSERT_TRUE(h.host.click("copyText"));
    EXPECT_EQ(h.fixture.navigator.clipboard, std::vector<std::string>{dailyVictory().shareText()});
    EXPECT_EQ(h.fixture.navigator.sounds, std::vector<SFX>{SFX::uiConfirm});
    // The label comes from the screen's body, so it changes with a rebuild; copied() further down
    // is read from the screen itself and needs no frame.
    h.frame();
    EXPECT_EQ(h.host.find("copyText")->label, "COPIED");
    h.fixture.navigator.advance(1.0);
    // A second press while COPIED is showing must not start the time anew. If it did, the text
    // would still be there after the 0.61 seconds that follow.
    ASSERT_TRUE(h.host.click("copyText"));
    h.fixture.navigator.advance(0.59);
    EXPECT_TRUE(screen.copied());
    h.fixture.navigator.advance(0.02);
    EXPECT_FALSE(screen.copied());
    h.frame();
    EXPECT_EQ(h.host.find("copyText")->label, "COPY TEXT");
}

TEST(ResultsScreen, KeysAndNavigation) {
    ScreenHarness h;
    h.fixture.navigator.result = dailyVictory();
    h.fixture.navigator.isBest = true;
    ResultsScreen screen(h.fixture.services());
    h.show(screen);
    EXPECT_EQ(h.host.find("playAgain")->label, "RUN IT BACK");
    EXPECT_EQ(h.textOf("resultsBadge"), "NEW DAILY BEST");
    EXPECT_TRUE(h.host.key(view::Key::returnKey));
    // The fixture's navigator records the request and leaves the screen up, so the same screen can
    // take the click and the Escape that come next.
    EXPECT_EQ(h.fixture.navigator.playAgains, 1);
    ASSERT_TRUE(h.host.click("resultsLeaderboard"));
    EXPECT_EQ(h.fixture.navigator.shown.back(), ScreenID::leaderboard);
    EXPECT_TRUE(h.host.key(view::Key::escape));
    EXPECT_EQ(h.fixture.navigator.backs, 1);
    // One list for the whole test checks the order and the number of sounds too: Return confirms,
    // the leaderboard button taps, Escape goes back.
    EXPECT_EQ(h.fixture.navigator.sounds, (std::vector<SFX>{SFX::uiConfirm, SFX::uiTap, SFX::uiBack}));
}

TEST(ResultsScreen, ShareSavesTheCardAndShowsTheNoteForAMoment) {
    ScreenHarness h;
    h.fixture.navigator.result = dailyVictory();
    h.fixture.navigator.image = renderShareCard(dailyVictory(), false);
    ASSERT_TRUE(h.fixture.navigator.image);
    ResultsScreen screen(h.fixture.services());
    h.show(screen);
    EXPECT_TRUE(h.host.find("shareCardImage"));
    ASSERT_TRUE(h.host.click("shareButton"));
    EXPECT_EQ(h.fixture.navigator.sharedCaptions.size(), 1u);
    // The note appears after this frame, which runs the queued replies and rebuilds the screen if
    // a refresh was asked for.
    h.frame();
    // SHARE keeps its label; the line under the buttons says where the card went, for 4 s.
    EXPECT_EQ(h.host.find("shareButton")->label, "SHARE");
    const auto note = h.host.find("shareNote");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text, "Card saved to ~/Pictures/Quorvale.png · caption copied");
    EXPECT_GT(note->rect.y, h.host.find("homeButton")->rect.maxY());
    EXPECT_LT(note->rect.height, 24) << "one line";
    // Taken while the note is up, so that the last check can tell whether its going moves the
    // buttons.
    const double homeY = h.host.find("homeButton")->rect.y;
    h.fixture.navigator.advance(3.9);
    h.frame();
    EXPECT_TRUE(h.host.find("shareNote"));
    // 3.9 and 0.11 make 4.01 seconds, just past the note's end.
    h.fixture.navigator.advance(0.11);
    h.frame();
    EXPECT_FALSE(h.host.find("shareNote"));
    EXPECT_EQ(h.host.find("homeButton")->rect.y, homeY) << "the buttons stay put when the note goes";
}

TEST(ResultsScreen, NoResultDrawsNothing) {
    ScreenHarness h;
    // The navigator holds no result, and the body must cope with that by giving no element at all.
    ResultsScreen screen(h.fixture.services());
    h.show(screen);
    EXPECT_TRUE(h.host.elements().empty());
}

}  // namespace
}  // namespace qv::screens

namespace qv::screens {
namespace {

// The glows of the buttons and the headline run on past the scroll view's sides instead of
// ending in a hard edge there.
TEST(ResultsScreen, GlowsAreNotCutAtTheColumnsEdges) {
    // One regular and one compact height, as the two layouts size the buttons differently.
    for (const double height : {800.0, 519.0}) {
        ScreenHarness h(false, {1280, height});
        h.fixture.navigator.result = dailyVictory();
        ResultsScreen screen(h.fixture.services());
        h.show(screen);
        // The glow is judged on the composed window, 3 points left and 2 points right of a button,
        // so the window has to be wider than the column.
        const Bitmap picture = h.host.composite();
        for (const char* id : {"playAgain", "copyText", "homeButton"}) {
            const auto button = h.host.find(id);
            ASSERT_TRUE(button) << id;
            // The buttons fill the column's width: their edges are the scroll view's.
            EXPECT_TRUE(h.glowsPastBothSides(picture, button->rect, button->rect.midY())) << id << " at " << height;
        }
    }
}

}  // namespace
}  // namespace qv::screens

namespace qv::screens {
namespace {

// The results the lab reviews are runs really played: their stats and route agree with their
// score, so the card's preview shows real figures and a real map.
TEST(ScreenFixture, PlayedResultsCarryTheirStatsAndRoute) {
    const struct {
        const char* name;
        RunResult run;
        RunOutcome outcome;
        bool daily;
    } cases[] = {{"daily victory", ScreenFixture::playedDailyVictory(), RunOutcome::victory, true},
                 {"practice death", ScreenFixture::playedPracticeDeath(), RunOutcome::death, false}};
    // The daily run's key is compared with the one worked out from the sample date, so the
    // fixture's run and its idea of today must stay in step.
    const DailyInfo today = DailyInfo::forDate(ScreenFixture::sampleToday());
    for (const auto& c : cases) {
        EXPECT_EQ(c.run.outcome, c.outcome) << c.name;
        EXPECT_EQ(c.run.mode.isDaily(), c.daily) << c.name;
        if (c.daily) EXPECT_EQ(c.run.mode.dayKey, today.dayKey) << c.name;
        std::int64_t kills = 0;
        // Kills are kept as several counts. Their sum and the score's own kills part must both be
        // positive, which a run with made-up figures in one place would fail.
        for (std::int64_t k : c.run.stats.kills) kills += k;
        EXPECT_GT(kills, 0) << c.name;
        EXPECT_GT(c.run.score.kills, 0) << c.name;
        EXPECT_GT(c.run.stats.visitedRooms.size(), 2u) << c.name;
        EXPECT_GT(c.run.score.total(), 0) << c.name;
    }
}

}  // namespace
}  // namespace qv::screens
