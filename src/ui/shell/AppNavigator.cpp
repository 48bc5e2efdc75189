#include "ui/shell/AppNavigator.h"

#include "ui/shell/GameContainer.h"

#include "app/AppPaths.h"
#include "platform/storage/AtomicFile.h"

namespace qv::ui {

using screens::ScreenID;

AppNavigator::AppNavigator(AppModel& model, MainQueue& queue, Desktop desktop)
    : model_(model), queue_(queue), desktop_(std::move(desktop)) {
    if (!desktop_.setClipboardText) desktop_.setClipboardText = [](const std::string&) { return false; };
    if (!desktop_.refresh) desktop_.refresh = [] {};
}

AppNavigator::~AppNavigator() { cancelPending(); }

screens::ScreenServices AppNavigator::services() {
    return {*this, model_.settings(), model_.history(), model_.gameCenter()};
}

void AppNavigator::cancelPending() {
    for (MainQueue::TimerId id : pending_) queue_.cancel(id);
    pending_.clear();
}

void AppNavigator::beginScreen() {
    cancelPending();
    screenToken_ = std::make_shared<int>(0);
}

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

void AppNavigator::startRun(PlayerClass playerClass, TrailStyle trail) {
    model_.startRun(model_.pendingMode(), playerClass, trail);
}

void AppNavigator::playSound(SFX sfx) { model_.playSound(sfx); }

const RunResult* AppNavigator::lastResult() const {
    return model_.lastResult() ? &*model_.lastResult() : nullptr;
}

bool AppNavigator::lastResultIsBest() const { return model_.lastResultIsBest(); }

const ShareImage* AppNavigator::shareImage() const { return model_.shareImage() ? &*model_.shareImage() : nullptr; }

void AppNavigator::playAgain() { model_.playAgain(); }

void AppNavigator::copyToClipboard(const std::string& text) { desktop_.setClipboardText(text); }

std::string AppNavigator::shareCard(const ShareImage& image) {
    const std::optional<std::filesystem::path> folder = AppPaths::picturesFolder(desktop_.environment);
    if (!folder || !ensureFolder(*folder)) return kSaveFailedNote;
    const std::vector<std::uint8_t>& png = image.pngData();
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    const std::filesystem::path name = ShareImage::kSuggestedFileName;
    const auto saved = writeNewFile(*folder, name.stem().string(), name.extension().string().substr(1), bytes);
    if (!saved) return kSaveFailedNote;
    desktop_.setClipboardText(image.caption());
    return "SAVED IN " + displayPath(saved->parent_path(), desktop_.environment);
}

void AppNavigator::after(double seconds, std::function<void()> task) {
    auto id = std::make_shared<MainQueue::TimerId>(0);
    *id = queue_.scheduleRepeating(seconds, [this, id, screen = std::weak_ptr<int>(screenToken_), task = std::move(task)] {
        // Once only: the queue's timers repeat.
        queue_.cancel(*id);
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
