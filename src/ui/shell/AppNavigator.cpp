/*
 * Connects the menu screens to the application model and the desktop. Most calls go straight to
 * the model; the navigator's own work is in delayed tasks and in saving the share card. Delayed
 * tasks belong to the screen that asked for them: beginScreen cancels those still waiting and
 * replaces the token they check. A save may run on the desktop's file queue, and its outcome comes
 * back through the main queue, where the clipboard and the note are handled. Neither path may
 * touch a navigator that is gone, hence the cancelling destructor and the weak self reference.
 */
#include "ui/shell/AppNavigator.h"

#include <future>

#include "ui/shell/GameContainer.h"

#include "app/AppPaths.h"
#include "platform/storage/AtomicFile.h"

namespace qv::ui {

using screens::ScreenID;

AppNavigator::AppNavigator(AppModel& model, MainQueue& queue, Desktop desktop)
    : model_(model), queue_(queue), desktop_(std::move(desktop)) {
    // Empty hooks are filled in so later calls need no check, since calling an empty std::function
    // throws. The clipboard substitute returns false, which keeps "caption copied" out of the
    // note.
    if (!desktop_.setClipboardText) desktop_.setClipboardText = [](const std::string&) { return false; };
    if (!desktop_.refresh) desktop_.refresh = [] {};
}

// Waiting timers capture `this`, so they must not outlive the navigator.
AppNavigator::~AppNavigator() { cancelPending(); }

screens::ScreenServices AppNavigator::services() {
    return {*this, model_.settings(), model_.history(), model_.gameCenter()};
}

// A timer that has fired has already removed its own id, so the ones left here are still waiting.
void AppNavigator::cancelPending() {
    for (MainQueue::TimerId id : pending_) queue_.cancel(id);
    pending_.clear();
}

// The integer's value is not used, only its lifetime: replacing it makes the weak references held
// by the previous screen's tasks expire.
void AppNavigator::beginScreen() {
    cancelPending();
    screenToken_ = std::make_shared<int>(0);
}

// There is no default case, so a compiler can warn when a new ScreenID is not handled. The return
// after the switch covers values outside the enum.
AppModel::Screen AppNavigator::modelScreen(ScreenID screen) {
    switch (screen) {
        case ScreenID::title: return AppModel::Screen::title;
        case ScreenID::classSelect: return AppModel::Screen::classSelect;
        case ScreenID::playing: return AppModel::Screen::playing;
        case ScreenID::results: return AppModel::Screen::results;
        case ScreenID::history: return AppModel::Screen::history;
        case ScreenID::leaderboard: return AppModel::Screen::leaderboard;
        case ScreenID::settings: return AppModel::Screen::settings;
    }
    return AppModel::Screen::title;
}

// The comparison is on the path's text alone and does not touch the disk. With HOME at /home/u,
// /home/u/Pictures becomes ~/Pictures, while /home/us/a gives a relative path starting with ".."
// and is shown in full.
std::string AppNavigator::displayPath(const std::filesystem::path& path, const EnvironmentReader& env) {
    const std::optional<std::string> home = env("HOME");
    if (home && !home->empty()) {
        const std::filesystem::path relative = path.lexically_relative(*home);
        if (!relative.empty() && *relative.begin() != "..") return (std::filesystem::path("~") / relative).string();
    }
    return path.string();
}

void AppNavigator::backToTitle() { model_.backToTitle(); }

void AppNavigator::show(ScreenID screen) { model_.setScreen(modelScreen(screen)); }

DailyInfo AppNavigator::today() const { return model_.today(); }

RunMode AppNavigator::pendingMode() const { return model_.pendingMode(); }

// The mode is read when the run starts, not when the class screen was opened.
void AppNavigator::startRun(PlayerClass playerClass, TrailStyle trail) {
    model_.startRun(model_.pendingMode(), playerClass, trail);
}

void AppNavigator::playSound(SFX sfx) { model_.playSound(sfx); }

const RunResult* AppNavigator::lastResult() const {
    return model_.lastResult() ? &*model_.lastResult() : nullptr;
}

bool AppNavigator::lastResultIsBest() const { return model_.lastResultIsBest(); }

const ShareImage* AppNavigator::shareImage() const { return model_.shareImage() ? &*model_.shareImage() : nullptr; }
bool AppNavigator::shareCardPending() const { return model_.shareCardPending(); }

void AppNavigator::playAgain() { model_.playAgain(); }

void AppNavigator::copyToClipboard(const std::string& text) { desktop_.setClipboardText(text); }

// Keeps slightly more of the start than of the end. Cutting "abcdefghijkl" to 8 keeps 7
// characters, 4 in front and 3 behind, and gives "abcd…jkl".
std::string AppNavigator::shortenedInTheMiddle(const std::string& text, std::size_t maxChars) {
    // Counted in characters, not bytes: a folder name may be in any script.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so `starts` holds the
        // byte offset of each code point and a cut never falls inside one.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    // Limits below 3 return the text whole. With 2, the tail would be 0 and the last index below
    // would lie one past the end of `starts`.
    if (starts.size() <= maxChars || maxChars < 3) return text;
    const std::size_t keep = maxChars - 1;  // one for the ellipsis
    const std::size_t head = (keep + 1) / 2;
    const std::size_t tail = keep - head;
    return text.substr(0, starts[head]) + "…" + text.substr(starts[starts.size() - tail]);
}

// The folder is shortened before its slash is added, so that slash comes on top of the limit. The
// file name is never shortened.
std::string AppNavigator::savedNote(const std::filesystem::path& file, bool captionCopied, const EnvironmentReader& env) {
    std::string folder = shortenedInTheMiddle(displayPath(file.parent_path(), env), kNoteFolderChars);
    if (folder.empty() || folder.back() != '/') folder += '/';
    return "Card saved to " + folder + file.filename().string() + (captionCopied ? " · caption copied" : "");
}

namespace {

// The system's own words at the end of a file error ("...: No space left on device").
std::string reasonOf(const std::string& error) {
    // The last ": " is the one that counts, so colons earlier in the message, for instance in a
    // path, do not matter. A message without one is returned whole.
    const std::size_t colon = error.rfind(": ");
    return colon == std::string::npos ? error : error.substr(colon + 2);
}

}  // namespace

// The result holds either a file or a reason for the failure. The PNG is checked first, so no
// folder is created when there is nothing to write.
AppNavigator::SavedCard AppNavigator::saveCard(const EnvironmentReader& env, const std::optional<std::vector<std::uint8_t>>& png) {
    if (!png) return {std::nullopt, "the card could not be made"};
    const std::optional<std::filesystem::path> folder = AppPaths::picturesFolder(env);
    if (!folder) return {std::nullopt, "no folder for pictures"};
    if (!ensureFolder(*folder)) return {std::nullopt, "cannot create " + displayPath(*folder, env)};
    // A view over the PNG's bytes, not a copy; `png` has to stay alive until the write is done.
    const std::string_view bytes(reinterpret_cast<const char*>(png->data()), png->size());
    const std::filesystem::path name = ShareImage::kSuggestedFileName;
    std::string error;
    // The extension is passed without its dot. The suggested name must have one, because substr(1)
    // on an empty string throws. The path that comes back, not the suggested name, is what the
    // note reports.
    auto saved = writeNewFile(*folder, name.stem().string(), name.extension().string().substr(1), bytes, &error);
    if (!saved) return {std::nullopt, reasonOf(error)};
    return {std::move(saved), ""};
}

void AppNavigator::shareCard(const ShareImage& image, std::function<void(std::string note)> noted) {
    // The PNG as it is, or (SHARE pressed while the worker still makes it) as the worker will
    // hand it back: the same bytes either way, waited for off the main thread.
    std::function<std::optional<std::vector<std::uint8_t>>()> png;
    if (image.hasPng()) {
        // The bytes are copied into the job, which may run after `image` is gone.
        png = [bytes = image.pngData()] { return std::optional(bytes); };
    } else if (const auto& coming = model_.cardOnItsWay()) {
        png = [card = *coming]() -> std::optional<std::vector<std::uint8_t>> {
            try {
                // Blocks until the worker delivers, which is why this is called inside the save
                // job and not here.
                const std::optional<ShareImage>& whole = card.get();
                if (whole && whole->hasPng()) return whole->pngData();
            } catch (const std::future_error&) {
                // The worker went without making it.
            }
            return std::nullopt;
        };
    } else {
        png = [] { return std::nullopt; };
    }
    // The job takes copies and a weak reference instead of `this`, as it can outlast the
    // navigator; the main queue has to outlive it. The environment reader is called on the file
    // queue here and again on the main thread for the note.
    auto save = [png = std::move(png), env = desktop_.environment, queue = &queue_, self = std::weak_ptr(self_),
                 caption = image.caption(), noted = std::move(noted)]() mutable {
        SavedCard saved = saveCard(env, png());
        queue->post([self, saved = std::move(saved), caption = std::move(caption), noted = std::move(noted)] {
            const auto navigator = self.lock();
            // With the navigator gone the card stays on disk, but the clipboard is left alone and
            // `noted` is not called.
            if (!navigator) return;
            AppNavigator& n = **navigator;
            if (!saved.file) {
                noted(kSaveFailedPrefix + saved.failure);
                return;
            }
            // The clipboard is written only after a successful save, and its answer decides
            // whether the note mentions the caption.
            const bool copied = n.desktop_.setClipboardText(caption);
            noted(savedNote(*saved.file, copied, n.desktop_.environment));
        });
    };
    if (desktop_.files) {
        desktop_.files->post(std::move(save));
    } else {
        // Without a file queue the save, and any wait for the PNG, happens before shareCard
        // returns. The note is still posted to the main queue.
        save();
    }
}

void AppNavigator::after(double seconds, std::function<void()> task) {
    // The task needs its timer's id, which is known only once scheduling returns, so both sides
    // share a holder that is filled in afterwards.
    auto id = std::make_shared<MainQueue::TimerId>(0);
    *id = queue_.scheduleRepeating(seconds, [this, id, screen = std::weak_ptr<int>(screenToken_), task = std::move(task)] {
        // Once only: the queue's timers repeat.
        queue_.cancel(*id);
        // Forgotten before the task runs, so a task that schedules another or changes the screen
        // finds only timers still waiting.
        pending_.erase(*id);
        if (screen.lock()) task();
    });
    pending_.insert(*id);
}

void AppNavigator::refresh() { desktop_.refresh(); }

std::optional<screens::RunStanding> AppNavigator::runStanding() const {
    const RunSession* session = model_.session();
    if (!session) return std::nullopt;
    return GameContainer::standing(*session);
}

void AppNavigator::resume() { model_.resume(); }
void AppNavigator::restartRun() { model_.restartRun(); }
void AppNavigator::abandonRun() { model_.abandonRun(); }

}  // namespace qv::ui
