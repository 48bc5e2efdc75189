/*
 * Drives the app's screens offscreen by clicks and keys, and checks what the model, the sounds,
 * the clipboard and the disk show afterwards. A control changes the model, the model's change
 * signal makes the ScreenSwitcher build the matching screen, and the AppNavigator carries out
 * timed tasks, copying and saving. Nothing moves by itself: a test has to flush the file writer,
 * advance the clock, drain the queue and update the interface, which settle() does in that order.
 * The worker tests hold the PNG encoder at a gate to look at the states in between.
 */
#include <gtest/gtest.h>

#include "../../app/AppModelFixture.h"
#include "../../app/ShareCardGate.h"
#include "platform/storage/TempFolder.h"
#include "platform/ui/UiHost.h"
#include "ui/shell/AppNavigator.h"
#include "ui/shell/ScreenSwitcher.h"

namespace qv::ui {
namespace {

using Screen = AppModel::Screen;
using testing::TempFolder;

// The window's interface offscreen, switched by the model as the shell does, with a
// clipboard and a home folder of the test's own.
class ScreenSwitcherTest : public ::testing::Test, public AppModelFixture {
protected:
    void SetUp() override {
        make();
        navigator = std::make_unique<AppNavigator>(*model, queue,
                                                   AppNavigator::Desktop{.setClipboardText =
                                                                             [this](const std::string& text) {
                                                                                 clipboard.push_back(text);
                                                                                 return true;
                                                                             },
                                                                         .environment = home.environment(),
                                                                         .refresh = [this] { ui.invalidate(); },
                                                                         .files = &files});
        switcher = std::make_unique<ScreenSwitcher>(*model, ui, *navigator);
        // The first screen is put up by hand, because the observer below hears only of later
        // changes.
        switcher->update(false);
        redraw = model->changes().observe([this] {
            switcher->update();
            ui.invalidate();
        });
        settle();
    }
    void TearDown() override {
        // The reverse of SetUp: the subscription goes first, so that no change can reach a
        // switcher that is gone, and the switcher goes before the navigator it was given.
        redraw.cancel();
        switcher.reset();
        navigator.reset();
    }
    // Time passes: the files queued are written, the queue's tasks and timers run, the
    // cross-fade ends.
    void settle(double seconds = 0.5) {
        // The default half second is about 15 steps. Flushing comes before draining, so the answer
        // to a finished write can be delivered in the same step.
        for (double t = 0; t < seconds; t += 1.0 / 30) {
            files.flush();
            clock.advance(1.0 / 30);
            queue.drain();
            ui.update();
        }
    }
    void click(const std::string& id) {
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(ui.click(id)) << id << " is not on " << ui.screenName();
        settle();
    }
    std::string labelOf(const std::string& id) {
        ui.update();
        const auto e = ui.find(id);
        // A missing control gives a readable text, so the caller's comparison fails with the id
        // instead of reading an empty optional.
        return e ? e->label : "<missing " + id + ">";
    }
    void finishPracticeRun(PlayerClass cls, TrailStyle trail) {
        model->startRun(RunMode::practice(), cls, trail);
        // The result is made from the mode and the score alone, so the run's class and trail are
        // copied in; "play again" is checked against them.
        RunResult r = result(RunMode::practice(), 1200);
        r.playerClass = cls;
        r.trail = trail;
        model->finishRun(r);
        settle();
    }

    // A navigator saves its share cards here, and asks after them.
    std::string share(AppNavigator& saver, const ShareImage& card) {
        std::optional<std::string> note;
        saver.shareCard(card, [&note](std::string n) { note = std::move(n); });
        // The flush finishes the write and the drain delivers its answer, both before the local
        // `note` is read. With no answer by then the text is "<no note>".
        files.flush();
        queue.drain();
        return note.value_or("<no note>");
    }

    TempFolder home;
    // Declared after `home`, so the writer is destroyed while the folder it writes to still
    // exists.
    StoreWriter files;
    std::vector<std::string> clipboard;
    view::UiHost ui{{.windowPoints = {1280, 800}, .clock = clock.clock()}};
    std::unique_ptr<AppNavigator> navigator;
    std::unique_ptr<ScreenSwitcher> switcher;
    ChangeSignal::Subscription redraw;
};

TEST_F(ScreenSwitcherTest, TheTitleLeadsToAStartedRunOfTheChosenClassTrailAndMode) {
    const struct {
        const char* entry;
        bool daily;
        const char* card;
        PlayerClass cls;
        const char* swatch;
        TrailStyle trail;
    } cases[] = {{"playDaily", true, "classCard.archer", PlayerClass::archer, "trail.ember", TrailStyle::ember},
                 {"playPractice", false, "classCard.alchemist", PlayerClass::alchemist, "trail.prism", TrailStyle::prism},
                 {"playDaily", true, "classCard.knight", PlayerClass::knight, "trail.none", TrailStyle::none}};
    for (const auto& c : cases) {
        // The case before this one ended inside a run, so each one starts again from the title.
        model->backToTitle();
        settle();
        ASSERT_EQ(ui.screenName(), "title");
        click(c.entry);
        ASSERT_EQ(ui.screenName(), "classSelect") << c.entry;
        click(c.card);
        click(c.swatch);
        // Cleared after the choices are made, so the exact list below holds just what starting the
        // run plays.
        sounds.clear();
        click("startRun");
        EXPECT_EQ(ui.screenName(), "playing") << c.card;
        ASSERT_NE(model->session(), nullptr) << c.card;
        const RunConfig& config = model->session()->config;
        EXPECT_EQ(config.playerClass, c.cls);
        EXPECT_EQ(config.trail, c.trail);
        EXPECT_EQ(config.mode.isDaily(), c.daily) << c.entry;
        if (c.daily) {
            EXPECT_EQ(config.mode.dayKey, model->today().dayKey);
        }
        EXPECT_EQ(sounds, (std::vector<std::string>{"uiConfirm", "music:dungeon"}));
        EXPECT_EQ(model->settings().selectedClass(), c.cls) << "the choice is kept for next time";
    }
}

TEST_F(ScreenSwitcherTest, ResultsActions) {
    const struct {
        const char* control;
        Screen to;
        const char* sound;
    } cases[] = {{"playAgain", Screen::playing, "uiConfirm"},
                 {"homeButton", Screen::title, "uiBack"},
                 {"resultsLeaderboard", Screen::leaderboard, "uiTap"}};
    for (const auto& c : cases) {
        finishPracticeRun(PlayerClass::archer, TrailStyle::aurora);
        ASSERT_EQ(ui.screenName(), "results");
        sounds.clear();
        click(c.control);
        EXPECT_EQ(model->screen(), c.to) << c.control;
        ASSERT_FALSE(sounds.empty()) << c.control;
        // Only the first sound is compared: the new screen's music can follow it, as
        // "music:dungeon" follows "uiConfirm" when a run starts.
        EXPECT_EQ(sounds.front(), c.sound) << c.control;
        if (c.to == Screen::playing) {
            EXPECT_EQ(model->session()->config.playerClass, PlayerClass::archer);
            EXPECT_EQ(model->session()->config.trail, TrailStyle::aurora);
            EXPECT_FALSE(model->session()->config.mode.isDaily());
        }
    }
    // Return plays again, Escape goes home.
    finishPracticeRun(PlayerClass::knight, TrailStyle::none);
    EXPECT_TRUE(ui.key(view::Key::escape));
    // Unlike click(), ui.key() lets no time pass, so the test has to settle by itself.
    settle();
    EXPECT_EQ(ui.screenName(), "title");
    finishPracticeRun(PlayerClass::knight, TrailStyle::none);
    EXPECT_TRUE(ui.key(view::Key::returnKey));
    settle();
    EXPECT_EQ(ui.screenName(), "playing");
}

TEST_F(ScreenSwitcherTest, MenuScreensGoBackToTheTitle) {
    const struct {
        const char* tile;
        const char* screen;
    } cases[] = {{"openHistory", "history"}, {"openLeaderboard", "leaderboard"}, {"openSettings", "settings"}};
    for (const auto& c : cases) {
        click(c.tile);
        ASSERT_EQ(ui.screenName(), c.screen) << c.tile;
        sounds.clear();
        click("backButton");
        EXPECT_EQ(ui.screenName(), "title") << c.screen;
        EXPECT_EQ(sounds, (std::vector<std::string>{"uiBack", "music:menu"})) << c.screen;
        sounds.clear();
        // The same screen is opened a second time to leave it by Escape. Both ways out end on the
        // title, where the next case begins.
        click(c.tile);
        EXPECT_TRUE(ui.key(view::Key::escape)) << c.screen;
        settle();
        EXPECT_EQ(ui.screenName(), "title") << c.screen << " on Escape";
    }
}

TEST_F(ScreenSwitcherTest, AScreenIsBuiltAfreshEachTimeItIsShownAndEveryRunGetsItsOwn) {
    finishPracticeRun(PlayerClass::knight, TrailStyle::none);
    click("copyText");
    EXPECT_EQ(labelOf("copyText"), "COPIED");
    // Counted after the run is over, so that the two changes below are the only ones that add to
    // it.
    const int built = switcher->screensBuilt();
    model->setScreen(Screen::leaderboard);
    // Set with no frame in between, and still both screens are built: the switcher acts inside the
    // change signal, not at the next update.
    model->setScreen(Screen::results);
    settle(0.1);
    EXPECT_EQ(switcher->screensBuilt(), built + 2);
    // Only about 0.6 s have passed since the click, less than the 1.6 s COPIED stays, so the old
    // screen's button would still read COPIED.
    EXPECT_EQ(labelOf("copyText"), "COPY TEXT") << "the new results screen starts with its initial state";
    // A store change redraws the shown screen but keeps it.
    model->history().add(result(RunMode::practice(), 5));
    settle(0.1);
    EXPECT_EQ(switcher->screensBuilt(), built + 2);
    // A restart stays on the game screen but is a new run: a new screen.
    model->startRun(RunMode::practice(), PlayerClass::knight, TrailStyle::none);
    const int playing = switcher->screensBuilt();
    model->restartRun();
    // More than before is all that is asked; how many screens a restart builds is left open.
    EXPECT_GT(switcher->screensBuilt(), playing);
    const int restarted = switcher->screensBuilt();
    model->pause();
    model->resume();
    EXPECT_EQ(switcher->screensBuilt(), restarted) << "pausing keeps the run's screen";
}

TEST_F(ScreenSwitcherTest, ALaterTaskRunsOnlyWhileItsScreenIsShown) {
    for (const bool leave : {false, true}) {
        finishPracticeRun(PlayerClass::knight, TrailStyle::none);
        bool ran = false;
        navigator->after(1.0, [&ran] { ran = true; });
        EXPECT_EQ(navigator->pendingTasks(), 1u);
        // Leaving is what drops the task. The 1.2 s that follow are enough for its 1.0 s timer in
        // both cases, so only the change of screen can keep it from running.
        if (leave) model->setScreen(Screen::history);
        settle(1.2);
        EXPECT_EQ(ran, !leave) << (leave ? "left the screen" : "stayed");
        EXPECT_EQ(navigator->pendingTasks(), 0u);
    }
    // COPIED pressed, then home and back before 1.6 s: nothing of the old screen comes back.
    finishPracticeRun(PlayerClass::knight, TrailStyle::none);
    click("copyText");
    model->backToTitle();
    // Checked before any time passes: the task is dropped during the change to the title, not when
    // its timer would have fired.
    EXPECT_EQ(navigator->pendingTasks(), 0u);
    settle(2);
    EXPECT_EQ(ui.screenName(), "title");
}

TEST_F(ScreenSwitcherTest, CopyTextPutsTheRunsTextOnTheClipboard) {
    finishPracticeRun(PlayerClass::archer, TrailStyle::none);
    click("copyText");
    ASSERT_EQ(clipboard.size(), 1u);
    EXPECT_EQ(clipboard[0], model->lastResult()->shareText());
    // With the 0.5 s of click() this makes 2.2 s, past the time the button reads COPIED.
    settle(1.7);
    EXPECT_EQ(labelOf("copyText"), "COPY TEXT");
}

TEST_F(ScreenSwitcherTest, ShareSavesTheCardAndShowsWhereFor4Seconds) {
    // The folder has to exist to be chosen; without it, and without a user-dirs file, the card
    // would go to the data folder, as ShareFolders shows.
    std::filesystem::create_directories(home / "home" / "Pictures");
    finishPracticeRun(PlayerClass::archer, TrailStyle::none);
    click("shareButton");
    EXPECT_EQ(labelOf("shareButton"), "SHARE");
    EXPECT_EQ(ui.find("shareNote")->text, "Card saved to ~/Pictures/Quorvale.png · caption copied");
    EXPECT_EQ(testing::readText(home / "home" / "Pictures" / "Quorvale.png"), std::string("\x89PNG"));
    EXPECT_EQ(clipboard, std::vector<std::string>{"card"}) << "the card's caption";
    // click() has already let 0.5 s pass with the note still up; 4.1 s more go past its 4 s.
    settle(4.1);
    EXPECT_FALSE(ui.find("shareNote"));
    click("shareButton");
    EXPECT_EQ(ui.find("shareNote")->text, "Card saved to ~/Pictures/Quorvale 2.png · caption copied");
    // A second card gets a number instead of replacing the first. In the list it comes first
    // because a space sorts before a dot.
    EXPECT_EQ(testing::folderNames(home / "home" / "Pictures"), (std::vector<std::string>{"Quorvale 2.png", "Quorvale.png"}));
}

// The card drawn and its PNG made on a worker whose encoder the test holds until it lets it go.
class ScreenSwitcherWorkerTest : public ScreenSwitcherTest {
protected:
    void SetUp() override {
        // The worker and the encoder are set before the base SetUp, which makes the model.
        worker = &pool;
        encodeCard = [this](const Bitmap&) {
            // Runs on the worker's thread: it first tells the test that encoding has begun, then
            // blocks until the test opens the gate.
            encoding.release();
            gate.wait();
            // The extra '!' tells these bytes from the "\x89PNG" that the tests without a worker
            // find on disk.
            return std::optional<std::vector<std::uint8_t>>({0x89, 'P', 'N', 'G', '!'});
        };
        ScreenSwitcherTest::SetUp();
    }
    void TearDown() override {
        // Opened first, so that a test that stopped early does not leave the worker blocked in the
        // encoder during the teardown.
        gate.release();
        ScreenSwitcherTest::TearDown();
    }

    BackgroundWorker pool{1};
    ShareCardGate gate;
    // Let go by the encoder: the card's picture is on its way to the main thread.
    ShareCardGate encoding;
};

TEST_F(ScreenSwitcherWorkerTest, TheResultsShowTheCardOnceDrawnAndShareWaitsForItsPng) {
    std::filesystem::create_directories(home / "home" / "Pictures");
    model->startRun(RunMode::practice(), PlayerClass::archer, TrailStyle::none);
    model->finishRun(result(RunMode::practice(), 1200));
    // One update and no settle(): the results have to be up on the first frame, while the encoder
    // is held.
    ui.update();
    EXPECT_EQ(ui.screenName(), "results") << "shown without waiting for the card";
    encoding.wait();
    settle();
    EXPECT_TRUE(ui.find("shareCardImage")) << "the preview, while the PNG is still being made";
    EXPECT_FALSE(ui.find("sharePlaceholder"));
    EXPECT_TRUE(ui.find("shareButton"));
    ASSERT_FALSE(model->shareImage()->hasPng());
    // Made, but not handed back to the main thread yet when SHARE is pressed.
    gate.release();
    // The PNG is finished here, but the queue has not been drained, so the main thread has not
    // been handed it.
    pool.waitIdle();
    // Pressed through ui.click(), because click() would settle and drain the queue, and the state
    // under test would be gone.
    ASSERT_TRUE(ui.click("shareButton"));
    files.flush();
    // The file is on disk before the queue is drained; the caption is checked after the drain that
    // follows.
    EXPECT_EQ(testing::readText(home / "home" / "Pictures" / "Quorvale.png"), std::string("\x89PNG!"));
    queue.drain();
    EXPECT_EQ(clipboard, std::vector<std::string>{"card"});
    settle();
    EXPECT_EQ(ui.find("shareNote")->text, "Card saved to ~/Pictures/Quorvale.png · caption copied");
    EXPECT_TRUE(ui.find("shareCardImage"));
}

// SHARE pressed while the worker still makes the PNG used to wait for it on the main thread,
// and then write and flush the file there too. The frame goes on: the file is written on the
// store writer's thread once the PNG is made, and the note shows when it is.
TEST_F(ScreenSwitcherWorkerTest, ShareBeforeThePngIsMadeHoldsUpNoFrame) {
    std::filesystem::create_directories(home / "home" / "Pictures");
    model->startRun(RunMode::practice(), PlayerClass::archer, TrailStyle::none);
    model->finishRun(result(RunMode::practice(), 1200));
    encoding.wait();
    settle();
    ASSERT_TRUE(ui.find("shareButton"));
    ASSERT_TRUE(ui.click("shareButton"));  // the encoder still held: a wait here would never end
    // A third of a second of frames with the gate shut. Afterwards there must be no note, no file
    // and no caption, since none of them may come before the card is saved.
    for (int frame = 0; frame < 10; ++frame) {
        clock.advance(1.0 / 30);
        queue.drain();
        ui.update();
    }
    EXPECT_FALSE(ui.find("shareNote"));
    EXPECT_TRUE(testing::folderNames(home / "home" / "Pictures").empty());
    EXPECT_TRUE(clipboard.empty());
    gate.release();
    settle();
    EXPECT_EQ(testing::readText(home / "home" / "Pictures" / "Quorvale.png"), std::string("\x89PNG!"));
    EXPECT_EQ(clipboard, std::vector<std::string>{"card"});
    EXPECT_EQ(ui.find("shareNote")->text, "Card saved to ~/Pictures/Quorvale.png · caption copied");
}

TEST_F(ScreenSwitcherTest, ShareFolders) {
    // The card already has its bytes, so no encoder takes part here.
    const ShareImage card({1, 2, 3}, Bitmap(), "caption");
    const struct {
        const char* what;
        const char* userDirs;  // nullptr: no file
        bool picturesExists;
        std::string note;  // empty: the absolute path
        std::filesystem::path saved;
    } cases[] = {
        {"user-dirs folder, created", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", false, "Card saved to ~/Bilder/Quorvale.png",
         "home/Bilder/Quorvale.png"},
        {"~/Pictures", nullptr, true, "Card saved to ~/Pictures/Quorvale.png", "home/Pictures/Quorvale.png"},
        {"the data folder", nullptr, false, "", "data/Quorvale/Quorvale.png"},
    };
    for (const auto& c : cases) {
        // A folder of its own for each case: a Pictures folder left by an earlier one would change
        // which place is chosen.
        TempFolder dir;
        AppNavigator saver(*model, queue, AppNavigator::Desktop{.environment = dir.environment(), .files = &files});
        // Written after the navigator is made, so the case passes only if the file is read when a
        // card is shared.
        if (c.userDirs) testing::writeText(dir / "config" / "user-dirs.dirs", c.userDirs);
        if (c.picturesExists) std::filesystem::create_directories(dir / "home" / "Pictures");
        const std::string note = share(saver, card);
        EXPECT_TRUE(std::filesystem::exists(dir.path() / c.saved)) << c.what << ": " << note;
        // This navigator has no clipboard, so the note does not claim the caption was copied.
        const std::string expected =
            c.note.empty() ? AppNavigator::savedNote(dir.path() / c.saved, false, dir.environment()) : c.note;
        EXPECT_EQ(note, expected) << c.what;
        EXPECT_EQ(note.find("caption"), std::string::npos) << c.what;
    }
}

TEST_F(ScreenSwitcherTest, AFailedShareSaysSoAndLosesNothing) {
    const ShareImage card({1, 2, 3}, Bitmap(), "caption");
    testing::writeText(home / "config" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/file/Pictures\"\n");
    // A plain file stands where the path needs a folder, so creating ~/file/Pictures has to fail.
    testing::writeText(home / "home" / "file", "a file, not a folder");
    EXPECT_EQ(share(*navigator, card), std::string(AppNavigator::kSaveFailedPrefix) + "cannot create ~/file/Pictures");
    EXPECT_TRUE(clipboard.empty());
    EXPECT_EQ(testing::readText(home / "home" / "file"), "a file, not a folder");
    // No other folder has appeared: after the failure the card is not put somewhere else.
    EXPECT_EQ(testing::folderNames(home / "home"), std::vector<std::string>{"file"});
}

TEST_F(ScreenSwitcherTest, SavedNotesShortenALongFolderInItsMiddleNeverTheFileName) {
    const EnvironmentReader env = [](const char*) { return std::optional<std::string>("/home/ada"); };
    EXPECT_EQ(AppNavigator::savedNote("/home/ada/Pictures/Quorvale 2.png", true, env),
              "Card saved to ~/Pictures/Quorvale 2.png · caption copied");
    const std::string note =
        AppNavigator::savedNote("/home/ada/Documents/Screenshots and pictures/Games/Quorvale cards/Quorvale 12.png", true, env);
    // The folder's 57 characters are cut to 32: 16 from the start, the ellipsis, and 15 from the
    // end. The file name is not counted.
    EXPECT_EQ(note, "Card saved to ~/Documents/Scre…/Quorvale cards/Quorvale 12.png · caption copied");
    // The limit counts characters, not bytes: 4 + 1 + 4 make 9, although ü and ß take two bytes
    // each in UTF-8.
    EXPECT_EQ(AppNavigator::shortenedInTheMiddle("~/Bilder/Übersicht/Straße/Grüße", 9), "~/Bi…rüße");
    EXPECT_EQ(AppNavigator::shortenedInTheMiddle("~/Pictures", 32), "~/Pictures");
}

TEST_F(ScreenSwitcherTest, DisplayPaths) {
    const EnvironmentReader env = [](const char*) { return std::optional<std::string>("/home/ada"); };
    EXPECT_EQ(AppNavigator::displayPath("/home/ada/Pictures/Quorvale.png", env), "~/Pictures/Quorvale.png");
    EXPECT_EQ(AppNavigator::displayPath("/srv/Quorvale.png", env), "/srv/Quorvale.png");
    // "/home/adam" begins with the letters of "/home/ada", so the home folder must match up to a
    // separator, not just as a prefix.
    EXPECT_EQ(AppNavigator::displayPath("/home/adam/Quorvale.png", env), "/home/adam/Quorvale.png");
}

}  // namespace
}  // namespace qv::ui
