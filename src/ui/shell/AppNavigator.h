#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "app/AppModel.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/storage/StoreWriter.h"
#include "platform/storage/XdgPaths.h"
#include "ui/screens/ScreenServices.h"

namespace qv::ui {

// What the screens ask of the shell, done over the one model: navigation and runs through
// the model's actions, the clipboard, saving the share card, and tasks for later that belong
// to the screen being shown.
class AppNavigator : public screens::ScreenNavigator {
public:
    // What the navigator uses of the desktop; tests hand in their own.
    struct Desktop {
        // Puts text on the system clipboard; false when it could not.
        std::function<bool(const std::string&)> setClipboardText;
        // The environment that says where the user keeps pictures.
        EnvironmentReader environment = processEnvironment;
        // The shown screen's state changed: rebuild it at the next frame.
        std::function<void()> refresh;
        // The thread the share card is saved on (the stores' writer), so that no frame waits
        // for the disk; none: in the call (tests, the lab's still screens).
        StoreWriter* files = nullptr;
    };

    static constexpr const char* kSaveFailedPrefix = "Could not save the card: ";
    // Folders longer than this many characters are shown shortened in their middle.
    static constexpr std::size_t kNoteFolderChars = 32;

    AppNavigator(AppModel& model, MainQueue& queue, Desktop desktop);
    ~AppNavigator() override;
    AppNavigator(const AppNavigator&) = delete;
    AppNavigator& operator=(const AppNavigator&) = delete;

    // What a screen reads and calls: this navigator and the model's stores.
    screens::ScreenServices services();
    // A new screen is shown: tasks the previous one left for later never run.
    void beginScreen();

    static AppModel::Screen modelScreen(screens::ScreenID screen);
    // "~/Pictures/Quorvale 2.png": a path as the player reads it, the home folder as "~".
    static std::string displayPath(const std::filesystem::path& path, const EnvironmentReader& env);
    // "Card saved to ~/Pictures/Quorvale 2.png · caption copied": the folder as `displayPath`
    // writes it, shortened in its middle when long, and the file's own name whole.
    static std::string savedNote(const std::filesystem::path& file, bool captionCopied, const EnvironmentReader& env);
    // "~/Pictures/Scre…/Quorvale": at most `maxChars` characters, the middle replaced by "…".
    static std::string shortenedInTheMiddle(const std::string& text, std::size_t maxChars);

    void backToTitle() override;
    void show(screens::ScreenID screen) override;
    DailyInfo today() const override;
    RunMode pendingMode() const override;
    void startRun(PlayerClass playerClass, TrailStyle trail) override;
    void playSound(SFX sfx) override;
    const RunResult* lastResult() const override;
    bool lastResultIsBest() const override;
    const ShareImage* shareImage() const override;
    bool shareCardPending() const override;
    void playAgain() override;
    void copyToClipboard(const std::string& text) override;
    // Saves the card's PNG as a new "Quorvale.png" ("Quorvale 2.png", ...) in the pictures
    // folder and puts its caption on the clipboard. The folder is looked up, the PNG waited
    // for (while the worker still makes it) and the file written on the `files` thread; back on
    // the main queue `noted` is handed `savedNote`, or kSaveFailedPrefix and the reason (then
    // nothing was written and the clipboard is as it was). Not called once the navigator is gone.
    void shareCard(const ShareImage& image, std::function<void(std::string note)> noted) override;
    // Runs `task` `seconds` from now on the main queue, unless the screen that asked has
    // been replaced by then.
    void after(double seconds, std::function<void()> task) override;
    void refresh() override;
    std::optional<screens::RunStanding> runStanding() const override;
    void resume() override;
    void restartRun() override;
    void abandonRun() override;

    // Tasks waiting for their time (for tests).
    std::size_t pendingTasks() const { return pending_.size(); }

private:
    void cancelPending();
    // Where a share card went: its file, or why it could not be saved.
    struct SavedCard {
        std::optional<std::filesystem::path> file;
        std::string failure;
    };
    static SavedCard saveCard(const EnvironmentReader& env, const std::optional<std::vector<std::uint8_t>>& png);

    AppModel& model_;
    MainQueue& queue_;
    Desktop desktop_;
    // Alive while the current screen is shown; each later task holds it weakly.
    std::shared_ptr<int> screenToken_ = std::make_shared<int>(0);
    std::set<MainQueue::TimerId> pending_;
    // Alive with the navigator: a card saved on another thread comes back only to a live one.
    std::shared_ptr<AppNavigator*> self_ = std::make_shared<AppNavigator*>(this);
};

}  // namespace qv::ui
