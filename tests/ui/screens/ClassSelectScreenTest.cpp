#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ScreenHarness.h"
#include "platform/ui/PictureCompare.h"
#include "ui/screens/ClassSelectScreen.h"

namespace qv::screens {
namespace {

using testing::ScreenHarness;

TEST(ClassSelectScreen, HeaderNamesTheModeWithTodaysNumber) {
    DailyInfo today;
    today.dayNumber = 12;
    EXPECT_EQ(ClassSelectScreen::headerTitle(RunMode::daily(11, "2026-12-20"), today), "DAILY DUNGEON #12");
    EXPECT_EQ(ClassSelectScreen::headerTitle(RunMode::practice(), today), "PRACTICE RUN");
}

TEST(ClassSelectScreen, CardsAndSwatchesWriteTheStoreAndTap) {
    const struct {
        const char* id;
        PlayerClass cls;
        TrailStyle trail;
    } cases[] = {
        {"classCard.archer", PlayerClass::archer, TrailStyle::none},
        {"classCard.alchemist", PlayerClass::alchemist, TrailStyle::none},
        {"classCard.knight", PlayerClass::knight, TrailStyle::none},  // already selected: taps and saves again
        {"trail.ember", PlayerClass::knight, TrailStyle::ember},
        {"trail.prism", PlayerClass::knight, TrailStyle::prism},
        {"trail.none", PlayerClass::knight, TrailStyle::none},
    };
    for (const auto& c : cases) {
        ScreenHarness h;
        ClassSelectScreen screen(h.fixture.services());
        h.show(screen);
        ASSERT_TRUE(h.host.click(c.id)) << c.id;
        EXPECT_EQ(h.fixture.settings->selectedClass(), c.cls) << c.id;
        EXPECT_EQ(h.fixture.settings->selectedTrail(), c.trail) << c.id;
        EXPECT_EQ(h.fixture.navigator.sounds, std::vector<SFX>{SFX::uiTap}) << c.id;
        h.frame();
        if (std::string(c.id).starts_with("classCard.")) {
            EXPECT_TRUE(h.host.find(c.id)->selected) << c.id;
        }
    }
}

// Another card chosen, then START RUN pressed and let go, frame by frame at 60 a second: each
// card and the button is one picture on every frame (scaled by the window, painted as it
// stands where its look changes, never two looks blended), and the window shows what the
// screen drawn whole shows.
// A card or button in motion is one look: its picture, or while it moves its parts as pictures
// inside it (the part the motion leaves as it is, the label or the card's text, over the part
// painted afresh), never two looks blended at partial opacity.
TEST(ClassSelectScreen, ASelectionAndAPressAreOneLookOnEveryFrame) {
    ScreenHarness h;
    ClassSelectScreen screen(h.fixture.services());
    h.show(screen);
    const auto frames = [&](const std::string& what, int count) {
        for (int i = 0; i < count; ++i) {
            h.fixture.clock.advance(1.0 / 60);
            h.frame();
            for (const char* id : {"classCard.knight", "classCard.archer", "classCard.alchemist", "startRun"}) {
                std::vector<const view::Layer*> shown;
                for (const view::Layer& l : h.host.layers()) {
                    if (l.name.find(std::string("#") + id) != std::string::npos) shown.push_back(&l);
                }
                ASSERT_FALSE(shown.empty()) << what << ", frame " << i << ": " << id;
                std::set<std::string> names;
                for (const view::Layer* l : shown) {
                    EXPECT_EQ(l->opacity, 1) << what << ", frame " << i << ": " << l->name;
                    EXPECT_TRUE(names.insert(l->name).second) << what << ", frame " << i << ": " << l->name << " twice";
                }
            }
            if (i % 6 == 1) {
                // A scaled picture's resampling rounds its weights: its transform built in
                // another order moves a channel by 3 at a sharp edge now and then.
                constexpr int kTolerance = 3;
                const Bitmap composed = h.host.composite(), whole = h.host.drawnWhole();
                EXPECT_EQ(view::testing::pixelsDiffering(composed, whole, kTolerance), 0)
                    << what << ", frame " << i << ", first at " << view::testing::firstDifference(composed, whole, kTolerance);
            }
        }
    };
    const view::Point archer = h.host.find("classCard.archer")->center();
    h.host.pointer(view::PointerPhase::down, archer);
    h.host.pointer(view::PointerPhase::up, archer);
    frames("the archer chosen", 24);
    const view::Point start = h.host.find("startRun")->center();
    h.host.pointer(view::PointerPhase::down, start);
    frames("START RUN pressed", 20);
    h.host.pointer(view::PointerPhase::up, start);
    frames("START RUN let go", 20);
    EXPECT_EQ(h.fixture.navigator.started.size(), 1u);
}

TEST(ClassSelectScreen, StartRunAndReturnStartTheChosenClassAndTrail) {
    for (bool byKey : {false, true}) {
        ScreenHarness h;
        ClassSelectScreen screen(h.fixture.services());
        h.show(screen);
        ASSERT_TRUE(h.host.click("classCard.archer"));
        ASSERT_TRUE(h.host.click("trail.aurora"));
        h.frame();
        if (byKey) {
            EXPECT_TRUE(h.host.key(view::Key::returnKey));
        } else {
            ASSERT_TRUE(h.host.click("startRun"));
        }
        ASSERT_EQ(h.fixture.navigator.started.size(), 1u) << byKey;
        EXPECT_EQ(h.fixture.navigator.started[0].playerClass, PlayerClass::archer);
        EXPECT_EQ(h.fixture.navigator.started[0].trail, TrailStyle::aurora);
    }
}

TEST(ClassSelectScreen, EveryIdentifierAndCompactAt519) {
    const struct {
        double height;
        double startHeight, startWidth;
        bool attackAndPassive;
    } cases[] = {{519, 48, 220, false}, {520, 58, 280, true}};
    for (const auto& c : cases) {
        ScreenHarness h(false, {1280, c.height});
        ClassSelectScreen screen(h.fixture.services());
        h.show(screen);
        for (const char* id : {"backButton", "classCard.knight", "classCard.archer", "classCard.alchemist", "trail.none",
                               "trail.ember", "trail.aurora", "trail.prism", "startRun"}) {
            EXPECT_TRUE(h.host.find(id)) << id << " at " << c.height;
        }
        EXPECT_NEAR(h.host.find("startRun")->rect.height, c.startHeight, 0.5) << c.height;
        EXPECT_NEAR(h.host.find("startRun")->rect.width, c.startWidth, 0.5) << c.height;
        // Every card shows its SPECIAL row; ATTACK and PASSIVE only in the regular layout.
        const std::string knight = h.host.find("classCard.knight")->text;
        EXPECT_NE(knight.find("SPECIAL · SHIELD"), std::string::npos) << c.height;
        EXPECT_EQ(knight.find("ATTACK · SWORD COMBO") != std::string::npos, c.attackAndPassive) << c.height;
        EXPECT_EQ(knight.find("PASSIVE · BULWARK") != std::string::npos, c.attackAndPassive) << c.height;
        EXPECT_EQ(h.host.find("trail.ember")->label, "Ember");
        EXPECT_EQ(h.host.find("classCard.knight")->label, "Knight");
        EXPECT_EQ(h.host.find("startRun")->label, "START RUN");  // its title, as on every neon button
    }
}

// START RUN is drawn in the colour of the chosen class and follows a new choice at once.
TEST(ClassSelectScreen, StartRunTakesTheClassColour) {
    enum Channel { red, green, blue };
    const struct {
        const char* card;
        Channel weakest;  // cyan has little red, lime little blue, magenta little green
    } cases[] = {{"classCard.archer", blue}, {"classCard.alchemist", green}, {"classCard.knight", red}};
    ScreenHarness h;
    ClassSelectScreen screen(h.fixture.services());
    h.show(screen);
    for (const auto& c : cases) {
        ASSERT_TRUE(h.host.click(c.card));
        h.frame();
        h.settle();
        const view::Rect r = h.host.find("startRun")->rect;
        const std::uint32_t argb = h.host.composite().pixel(int(r.x + 14), int(r.midY()));
        const int channel[3] = {int(argb >> 16 & 0xff), int(argb >> 8 & 0xff), int(argb & 0xff)};
        const int weakest = int(std::min_element(channel, channel + 3) - channel);
        EXPECT_EQ(weakest, c.weakest) << c.card << " " << channel[0] << "," << channel[1] << "," << channel[2];
        EXPECT_GT(*std::max_element(channel, channel + 3), 150) << c.card;
    }
}

// Choosing among the three classes over and over paints only the looks on the way: START RUN
// in its three colours and each card selected and not, once at rest, are kept.
TEST(ClassSelectScreen, ChoosingClassesAgainPaintsNoLookAtRestAgain) {
    ScreenHarness h;
    ClassSelectScreen screen(h.fixture.services());
    h.show(screen);
    std::set<std::uint64_t> atRest;
    const auto chooseEach = [&](bool firstRound) {
        for (const char* card : {"classCard.archer", "classCard.alchemist", "classCard.knight"}) {
            ASSERT_TRUE(h.host.click(card));
            h.frame();
            h.settle();
            for (const view::Layer& l : h.host.layers()) {
                if (l.name.find("#classCard.") == std::string::npos && l.name.find("#startRun") == std::string::npos) continue;
                if (firstRound) {
                    atRest.insert(l.version);
                } else {
                    EXPECT_TRUE(atRest.contains(l.version)) << card << ": " << l.name << " painted again";
                }
            }
        }
    };
    chooseEach(true);
    chooseEach(false);
}

// The dark ink of START RUN's symbol and title sits in the middle of the button.
TEST(ClassSelectScreen, StartRunLabelIsCentred) {
    for (const double height : {800.0, 519.0}) {
        ScreenHarness h(false, {1280, height});
        ClassSelectScreen screen(h.fixture.services());
        h.show(screen);
        const view::Rect r = h.host.find("startRun")->rect;
        const Bitmap picture = h.host.composite();
        int left = 1 << 30, right = -1;
        for (int y = int(r.y + 8); y < int(r.maxY() - 8); ++y) {
            for (int x = int(r.x + 12); x < int(r.maxX() - 12); ++x) {
                const std::uint32_t argb = picture.pixel(x, y);
                const int brightest = std::max({int(argb >> 16 & 0xff), int(argb >> 8 & 0xff), int(argb & 0xff)});
                if (brightest < 90) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        ASSERT_GT(right, left) << height;
        // The symbol's ink does not quite fill its box: within 3 points (it was 8.5 off).
        EXPECT_NEAR(0.5 * (left + right + 1), r.midX(), 3) << height;
    }
}

// The header is capped with the rows under it: the back button lines up with the first card.
TEST(ClassSelectScreen, HeaderLinesUpWithTheCards) {
    for (const view::Size size : {view::Size{1280, 800}, view::Size{2560, 1000}, view::Size{960, 519}}) {
        ScreenHarness h(false, size);
        ClassSelectScreen screen(h.fixture.services());
        h.show(screen);
        EXPECT_NEAR(h.host.find("backButton")->rect.x, h.host.find("classCard.knight")->rect.x, 0.5) << size.width;
    }
}

TEST(ClassSelectScreen, BackGoesToTheTitle) {
    ScreenHarness h;
    ClassSelectScreen screen(h.fixture.services());
    h.show(screen);
    EXPECT_TRUE(h.host.key(view::Key::escape));
    EXPECT_EQ(h.fixture.navigator.backs, 1);
}

}  // namespace
}  // namespace qv::screens
