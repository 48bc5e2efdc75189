/*
 * Checks the pause menu: its status line, its layout, its actions and its volume sliders. The
 * overlay is shown over a RecordingNavigator, which counts resumes, restarts, abandons and sounds
 * instead of running a game, so the menu stays up after an action and can be looked at again.
 * Quitting takes two steps, with the dialog's state kept in the overlay. The sliders go to the
 * settings store directly and leave the navigator alone.
 */
#include <gtest/gtest.h>

#include "ScreenHarness.h"
#include "ui/screens/PauseOverlay.h"

namespace qv::screens {
namespace {

using testing::ScreenHarness;

// The room is an index from 0, so 3 is shown as ROOM 4, and 75.5 seconds as 01:15.50.
RunStanding archerDaily() { return {RunMode::daily(12, "2026-12-21"), PlayerClass::archer, 3, 75.5}; }

// The menu up over a paused run.
struct PausedHarness : ScreenHarness {
    // The standing is set before the overlay is shown, so the first frame already has the right
    // status line.
    PausedHarness() {
        fixture.navigator.standing = archerDaily();
        show(overlay);
    }
    // Built after the base class, whose fixture it takes its services from, and destroyed before
    // it.
    PauseOverlay overlay{fixture.services()};
};

// Minutes are not carried into hours: 3725.25 seconds are 62 × 60 + 5.25, shown as 62:05.25. A
// negative time is shown as zero.
TEST(PauseOverlay, StatusLineNamesModeClassRoomAndTime) {
    const struct {
        RunStanding standing;
        const char* line;
    } cases[] = {
        {archerDaily(), "DAILY DUNGEON #12 · ARCHER · ROOM 4 · 01:15.50"},
        {{RunMode::practice(), PlayerClass::knight, 0, 0}, "PRACTICE RUN · KNIGHT · ROOM 1 · 00:00.00"},
        {{RunMode::daily(1, "2026-12-10"), PlayerClass::alchemist, 8, 3725.25}, "DAILY DUNGEON #1 · ALCHEMIST · ROOM 9 · 62:05.25"},
        {{RunMode::practice(), PlayerClass::archer, 2, -4}, "PRACTICE RUN · ARCHER · ROOM 3 · 00:00.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(PauseOverlay::statusLine(c.standing), c.line);
}

TEST(PauseOverlay, ShowsTheMenuInAColumnAtMost420Wide) {
    PausedHarness h;
    EXPECT_EQ(h.textOf("pauseStatus"), "DAILY DUNGEON #12 · ARCHER · ROOM 4 · 01:15.50");
    for (const char* id : {"pauseResume", "pauseRestart", "pauseQuit", "pauseMusicVolume", "pauseSfxVolume"}) {
        ASSERT_TRUE(h.host.find(id)) << id;
        EXPECT_LE(h.host.find(id)->rect.width, PauseOverlay::kMaxWidth) << id;
    }
    EXPECT_EQ(h.host.find("pauseResume")->label, "RESUME");
    EXPECT_EQ(h.host.find("pauseRestart")->label, "RESTART");
    EXPECT_EQ(h.host.find("pauseQuit")->label, "QUIT RUN");
    EXPECT_EQ(h.host.find("pauseMusicVolume")->label, "MUSIC");
    EXPECT_EQ(h.host.find("pauseSfxVolume")->label, "SFX");
    // RESUME and RESTART share a row, QUIT RUN below them spans it.
    const Rect resume = h.host.find("pauseResume")->rect, restart = h.host.find("pauseRestart")->rect;
    const Rect quit = h.host.find("pauseQuit")->rect;
    EXPECT_DOUBLE_EQ(resume.y, restart.y);
    EXPECT_GT(quit.y, resume.maxY());
    // The width to match runs from RESUME's left edge to RESTART's right edge, the gap between
    // them included.
    EXPECT_NEAR(quit.width, restart.maxX() - resume.x, 0.5);
    EXPECT_NEAR(quit.midX(), 640, 0.5);
    // The dialog must not be there until QUIT RUN is pressed.
    EXPECT_FALSE(h.host.find(PauseOverlay::kQuitDialog));
}

TEST(PauseOverlay, ButtonsCallTheModelsActionsAndTheMenuPlaysNoSoundOfItsOwn) {
    // A pointer to the navigator's counter lets one loop check both buttons. Each case has a new
    // harness, so its counter starts at zero.
    const struct {
        const char* id;
        int RecordingNavigator::*count;
    } cases[] = {{"pauseResume", &RecordingNavigator::resumes}, {"pauseRestart", &RecordingNavigator::restarts}};
    for (const auto& c : cases) {
        PausedHarness h;
        ASSERT_TRUE(h.host.click(c.id)) << c.id;
        EXPECT_EQ(h.fixture.navigator.*c.count, 1) << c.id;
        // Only the model's own confirm sound, played by the action.
        EXPECT_EQ(h.fixture.navigator.sounds, std::vector<SFX>{SFX::uiConfirm}) << c.id;
    }
}

TEST(PauseOverlay, EscapeResumes) {
    PausedHarness h;
    // The result tells that the overlay took the key.
    EXPECT_TRUE(h.host.key(view::Key::escape));
    EXPECT_EQ(h.fixture.navigator.resumes, 1);
    EXPECT_EQ(h.fixture.navigator.abandons, 0);
}

TEST(PauseOverlay, QuitRunOnlyRaisesTheDialogAndEitherChoiceClosesIt) {
    const struct {
        const char* choice;
        int abandons;
    } cases[] = {{"quitRunConfirm", 1}, {"keepPlaying", 0}};
    for (const auto& c : cases) {
        PausedHarness h;
        ASSERT_TRUE(h.host.click("pauseQuit"));
        // The click only sets the overlay's state; the dialog can be found once a frame has been
        // built from it.
        h.frame();
        EXPECT_TRUE(h.overlay.confirmQuit());
        const auto dialog = h.host.find(PauseOverlay::kQuitDialog);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->label, "Quit this run?");
        EXPECT_EQ(h.fixture.navigator.abandons, 0) << "QUIT RUN alone ends nothing";
        EXPECT_EQ(h.host.find("quitRunConfirm")->label, "Quit Run");
        EXPECT_EQ(h.host.find("keepPlaying")->label, "Keep Playing");

        ASSERT_TRUE(h.host.click(c.choice)) << c.choice;
        h.frame();
        EXPECT_EQ(h.fixture.navigator.abandons, c.abandons) << c.choice;
        EXPECT_FALSE(h.overlay.confirmQuit()) << c.choice;
        EXPECT_FALSE(h.host.find(PauseOverlay::kQuitDialog)) << c.choice;
        EXPECT_TRUE(h.host.find("pauseResume")) << c.choice;
        // Keep Playing closes the dialog but does not resume: the player is back in the pause
        // menu, still paused.
        EXPECT_EQ(h.fixture.navigator.resumes, 0) << c.choice;
        EXPECT_TRUE(h.fixture.navigator.sounds.empty()) << c.choice;
    }
}

// While the dialog is up it gets Escape first. One press must close the dialog and no more; if it
// reached the menu as well, the run would resume.
TEST(PauseOverlay, EscapeWithTheDialogUpKeepsPlayingAndStaysPaused) {
    PausedHarness h;
    ASSERT_TRUE(h.host.click("pauseQuit"));
    h.frame();
    EXPECT_TRUE(h.host.key(view::Key::escape));
    h.frame();
    EXPECT_FALSE(h.host.find(PauseOverlay::kQuitDialog));
    EXPECT_EQ(h.fixture.navigator.resumes, 0);
    EXPECT_EQ(h.fixture.navigator.abandons, 0);
}

// A drag changes the value many times but must reach the key-value store once. Listeners hear of
// at least two changes, while the write count rises by exactly one.
TEST(PauseOverlay, SlidersApplyLiveAndWriteTheStoreOnceWithoutSound) {
    const struct {
        const char* id;
        double (SettingsStore::*read)() const;
        const char* key;
    } cases[] = {{"pauseMusicVolume", &SettingsStore::musicVolume, "musicVolume"},
                 {"pauseSfxVolume", &SettingsStore::sfxVolume, "sfxVolume"}};
    for (const auto& c : cases) {
        PausedHarness h;
        SettingsStore& settings = *h.fixture.settings;
        const double before = (settings.*c.read)();
        // The cast to a reference throws if the fixture's store is of another type, so the test
        // can't go on with a wrong count.
        const int writesBefore = dynamic_cast<const MemoryKeyValueStore&>(settings.defaults()).writeCount();
        // Halfway through the drag the store already holds the new value.
        std::vector<double> seen;
        auto sub = settings.changes().observe([&] { seen.push_back((settings.*c.read)()); });
        // Dragging left lowers the volume, so the starting value must be above the slider's
        // minimum for the comparison below to hold.
        ASSERT_TRUE(h.host.drag(c.id, {-120, 0}, 4)) << c.id;
        const double after = (settings.*c.read)();
        EXPECT_LT(after, before) << c.id;
        EXPECT_GE(seen.size(), 2u) << c.id;
        // The single write must hold the final value, not one from the middle of the drag.
        EXPECT_EQ(settings.defaults().value(c.key), nlohmann::json(after)) << c.id;
        EXPECT_EQ(dynamic_cast<const MemoryKeyValueStore&>(settings.defaults()).writeCount(), writesBefore + 1) << c.id;
        EXPECT_TRUE(h.fixture.navigator.sounds.empty()) << c.id;
    }
}

}  // namespace
}  // namespace qv::screens
