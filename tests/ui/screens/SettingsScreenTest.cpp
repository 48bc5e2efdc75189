/*
 * Checks the settings screen and the column measures it shares with other menus. The text and
 * padding rules are tested as plain functions; the rest shows the screen over the fixture's
 * stores, works a control, and reads back the store, the laid-out element and the sounds the
 * navigator recorded. The slider's test depends on the store telling a live change from a written
 * one.
 */
#include <gtest/gtest.h>

#include "ScreenHarness.h"
#include "ui/screens/ScreenKit.h"
#include "ui/screens/SettingsScreen.h"

namespace qv::screens {
namespace {

using testing::ScreenHarness;

TEST(SettingsScreen, PercentTextRoundsHalvesUp) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{0.125, "13%"}, {0.004, "0%"}, {1.0, "100%"}, {0.7, "70%"}, {0.0, "0%"}, {0.9, "90%"}};
    for (const auto& c : cases) EXPECT_EQ(SettingsScreen::percentText(c.value), c.text) << c.value;
}

TEST(SettingsScreen, VersionTextFallsBackPartByPart) {
    // The version and the build number in brackets fall back separately: a missing version becomes
    // 1.0.0 and a missing build becomes 1, whatever the other one is.
    EXPECT_EQ(SettingsScreen::versionText(std::nullopt, std::nullopt), "1.0.0 (1)");
    EXPECT_EQ(SettingsScreen::versionText(std::string("2.1"), std::nullopt), "2.1 (1)");
    EXPECT_EQ(SettingsScreen::versionText(std::nullopt, std::string("42")), "1.0.0 (42)");
    EXPECT_EQ(SettingsScreen::versionText(std::string("2.1"), std::string("42")), "2.1 (42)");
}

TEST(MenuColumn, CompactBelow520AndPaddingAtLeast20) {
    const struct {
        view::Size size;
        double spacing, horizontal, vertical;
    } cases[] = {
        {{1280, 520}, 16, 64, 24}, {{1280, 519}, 10, 64, 10}, {{960, 600}, 16, 48, 24},
        {{399, 800}, 16, 20, 24},  {{300, 400}, 10, 20, 10},
    };
    for (const auto& c : cases) {
        const ColumnFrame f = ColumnFrame::forSize(c.size);
        EXPECT_EQ(f.spacing, c.spacing) << c.size.width << "x" << c.size.height;
        EXPECT_EQ(f.horizontalPadding, c.horizontal) << c.size.width << "x" << c.size.height;
        EXPECT_EQ(f.verticalPadding, c.vertical) << c.size.width << "x" << c.size.height;
    }
}

TEST(SettingsScreen, ShowsEveryControlWithTheStoresValues) {
    ScreenHarness h;
    // Set before the screen is shown. The other values below are the ones the fixture's store
    // starts with.
    h.fixture.settings->setMusicVolume(0.125);
    SettingsScreen screen(h.fixture.services());
    h.show(screen);
    for (const char* id : {"backButton", "musicVolume", "sfxVolume", "screenShakeToggle", "damageNumbersToggle"}) {
        EXPECT_TRUE(h.host.find(id)) << id;
    }
    EXPECT_EQ(h.textOf("musicVolumePercent"), "13%");
    EXPECT_EQ(h.textOf("sfxVolumePercent"), "90%");
    EXPECT_EQ(h.textOf("leaderboardStatus"), GameCenterManager::kNotInThisVersion);
    // rfind from position 0 is a test for the beginning of the text, so what follows the heading
    // is left open.
    EXPECT_EQ(h.textOf("onlinePanel").rfind("ONLINE LEADERBOARDS ", 0), 0u) << h.textOf("onlinePanel");
    EXPECT_TRUE(h.host.find("screenShakeToggle")->selected);
}

TEST(SettingsScreen, SliderAppliesLiveWritesOnceAndTapsOnceOnRelease) {
    ScreenHarness h;
    SettingsScreen screen(h.fixture.services());
    h.show(screen);
    const double before = h.fixture.settings->musicVolume();
    // The count includes writes made before the drag, so it is compared as a difference. The cast
    // to a reference throws if the fixture's store is of another kind.
    const int writesBefore = dynamic_cast<const MemoryKeyValueStore&>(h.fixture.settings->defaults()).writeCount();
    std::vector<double> heard;
    // Notes the volume at each change the store reports, which shows that the drag is heard while
    // it goes on.
    auto sub = h.fixture.settings->changes().observe([&] { heard.push_back(h.fixture.settings->musicVolume()); });
    // 200 points to the left in 4 steps; at least 3 reported changes are asked for below, which
    // leaves one step free to change nothing.
    ASSERT_TRUE(h.host.drag("musicVolume", {-200, 0}, 4));
    const double after = h.fixture.settings->musicVolume();
    EXPECT_LT(after, before);
    // Every step of the drag takes effect; the file is written once, when it ends.
    EXPECT_GE(heard.size(), 3u);
    EXPECT_EQ(dynamic_cast<const MemoryKeyValueStore&>(h.fixture.settings->defaults()).writeCount(), writesBefore + 1);
    // The single write must hold the value the drag ended on, not one from a step on the way.
    EXPECT_EQ(h.fixture.settings->defaults().value("musicVolume"), nlohmann::json(after));
    EXPECT_EQ(h.textOf("musicVolumePercent"), SettingsScreen::percentText(after));
    EXPECT_EQ(h.fixture.navigator.sounds, std::vector<SFX>{SFX::uiTap});
}

TEST(SettingsScreen, TogglesWriteTheStoreWithoutSound) {
    const struct {
        const char* id;
        // A pointer to the getter lets one loop read either setting from the store.
        bool (SettingsStore::*read)() const;
    } cases[] = {{"screenShakeToggle", &SettingsStore::screenShake}, {"damageNumbersToggle", &SettingsStore::damageNumbers}};
    for (const auto& c : cases) {
        ScreenHarness h;
        SettingsScreen screen(h.fixture.services());
        h.show(screen);
        ASSERT_TRUE(h.host.click(c.id)) << c.id;
        // Both settings start switched on, so one click must turn them off, in the store and in
        // the element's selected state.
        EXPECT_FALSE((*h.fixture.settings.*c.read)()) << c.id;
        EXPECT_FALSE(h.host.find(c.id)->selected) << c.id;
        EXPECT_TRUE(h.fixture.navigator.sounds.empty()) << c.id;
    }
}

TEST(SettingsScreen, BackAndEscapeGoToTheTitle) {
    ScreenHarness h;
    SettingsScreen screen(h.fixture.services());
    h.show(screen);
    ASSERT_TRUE(h.host.click("backButton"));
    EXPECT_TRUE(h.host.key(view::Key::escape));
    // The button and the Escape key count one each. The fixture's navigator leaves the screen up,
    // so both can be tried in one showing.
    EXPECT_EQ(h.fixture.navigator.backs, 2);
}

TEST(SettingsScreen, ContentIsCentredAndAtMost920Wide) {
    const struct {
        view::Size size;
        // At 1280 the padding would leave 1152 points, so the 920 limit decides and the column
        // starts at 180. At 960 the padding of 48 leaves 864, under the limit, and a compact
        // height changes nothing sideways.
        double backX;
    } cases[] = {{{1280, 800}, (1280 - 920) / 2.0}, {{960, 600}, 48}, {{960, 519}, 48}};
    for (const auto& c : cases) {
        ScreenHarness h(false, c.size);
        SettingsScreen screen(h.fixture.services());
        h.show(screen);
        EXPECT_NEAR(h.host.find("backButton")->rect.x, c.backX, 0.5) << c.size.width << "x" << c.size.height;
    }
}

}  // namespace
}  // namespace qv::screens

namespace qv::screens {
namespace {

// The panels' glows run on past the scroll view's sides instead of ending in a hard edge.
TEST(SettingsScreen, PanelGlowsAreNotCutAtTheScrollViewsSides) {
    testing::ScreenHarness h;
    SettingsScreen screen(h.fixture.services());
    h.show(screen);
    const auto scroll = h.host.find("settingsScroll");
    ASSERT_TRUE(scroll);
    // The height read, 40 points below the top of the scroll view, has to fall beside a panel for
    // a glow to be there.
    EXPECT_TRUE(h.glowsPastBothSides(h.host.composite(), scroll->rect, scroll->rect.y + 40));
}

}  // namespace
}  // namespace qv::screens
