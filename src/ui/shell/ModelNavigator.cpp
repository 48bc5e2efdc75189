/*
 * Passes the screens' requests on to the application model, the clipboard and the main queue, and
 * answers their questions from the model at the moment they ask. It stores no run or screen state,
 * only references to the model and the queue, so both must outlive it.
 */
#include "ui/shell/ModelNavigator.h"

#include <memory>

#include "platform/ui/Clipboard.h"
#include "ui/shell/GameContainer.h"

namespace qv::ui {

using screens::ScreenID;

ModelNavigator::ModelNavigator(AppModel& model, MainQueue& queue, std::function<void()> rebuild)
    : model_(model), queue_(queue), rebuild_(std::move(rebuild)) {}

screens::ScreenServices ModelNavigator::services() {
    return {*this, model_.settings(), model_.history(), model_.gameCenter()};
}

AppModel::Screen ModelNavigator::screenFor(ScreenID screen) {
    switch (screen) {
        case ScreenID::title: return AppModel::Screen::title;
        case ScreenID::classSelect: return AppModel::Screen::classSelect;
        case ScreenID::playing: return AppModel::Screen::playing;
        case ScreenID::results: return AppModel::Screen::results;
        case ScreenID::history: return AppModel::Screen::history;
        case ScreenID::leaderboard: return AppModel::Screen::leaderboard;
        case ScreenID::settings: return AppModel::Screen::settings;
    }
    // Reached only by a value outside the cases above, which lands on the title.
    return AppModel::Screen::title;
}

void ModelNavigator::backToTitle() { model_.backToTitle(); }
void ModelNavigator::show(ScreenID screen) { model_.setScreen(screenFor(screen)); }
DailyInfo ModelNavigator::today() const { return model_.today(); }
RunMode ModelNavigator::pendingMode() const { return model_.pendingMode(); }
// The caller chooses only class and trail; the mode is whatever the model holds as pending at this
// moment.
void ModelNavigator::startRun(PlayerClass playerClass, TrailStyle trail) { model_.startRun(model_.pendingMode(), playerClass, trail); }
void ModelNavigator::playSound(SFX sfx) { model_.playSound(sfx); }
// Points at the model's own result, not a copy, so it should not be kept across a change of the
// model. Null when there is no result.
const RunResult* ModelNavigator::lastResult() const { return model_.lastResult() ? &*model_.lastResult() : nullptr; }
bool ModelNavigator::lastResultIsBest() const { return model_.lastResultIsBest(); }
void ModelNavigator::playAgain() { model_.playAgain(); }
void ModelNavigator::copyToClipboard(const std::string& text) { view::setClipboardText(text); }

std::string ModelNavigator::shareCard(const ShareImage&) { return "NOT SAVED"; }

void ModelNavigator::after(double seconds, std::function<void()> task) {
    // Once: the timer cancels itself when it first fires.
    auto id = std::make_shared<MainQueue::TimerId>();
    // The closure takes the queue rather than `this`, so a waiting task does not touch the
    // navigator. The id is shared because the closure is built before `scheduleRepeating` has
    // returned it.
    MainQueue* queue = &queue_;
    *id = queue_.scheduleRepeating(seconds, [queue, id, task = std::move(task)] {
        queue->cancel(*id);
        task();
    });
}

void ModelNavigator::refresh() {
    // Without a callback a refresh does nothing.
    if (rebuild_) rebuild_();
}

std::optional<screens::RunStanding> ModelNavigator::runStanding() const {
    const RunSession* session = model_.session();
    if (!session) return std::nullopt;
    // Worked out from the session by a static function, so no container has to exist.
    return GameContainer::standing(*session);
}

void ModelNavigator::resume() { model_.resume(); }
void ModelNavigator::restartRun() { model_.restartRun(); }
void ModelNavigator::abandonRun() { model_.abandonRun(); }

}  // namespace qv::ui
