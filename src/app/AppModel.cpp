/*
 * Moves the game between title, class choice, play and results, and owns the one run in progress.
 * A run starts in startRun, which builds a session and wires its scene's callbacks, and finishes
 * in finishRun, which judges and stores the result, orders the share card and ends the session.
 * Work from the scene and the timers comes back through the queue as tasks holding a weak pointer
 * to self_, so a task that outlives the model does nothing. Methods change the state first and
 * then announce, so observers read the new values.
 */
#include "app/AppModel.h"

#include <chrono>
#include <random>

#include "platform/dispatch/BackgroundWorker.h"
#include "scene/RandomUuid.h"
#include "world/Autopilot.h"

namespace qv {

namespace {

// Joins two 32-bit draws into one 64-bit seed. Zero is drawn again because startRun reads a seed
// of 0 as none chosen.
std::uint64_t randomPracticeSeed() {
    std::random_device source;
    std::uint64_t seed = 0;
    while (seed == 0) {
        const std::uint64_t high = source();
        const std::uint64_t low = source();
        seed = (high << 32) | low;
    }
    return seed;
}

Date systemNow() {
    return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

}  // namespace

// Members are initialised in the order the class declares them, whatever this list says, so
// services_ has to be declared before shareCard_, which reads it. self_ holds the model's address,
// and weak copies of it tell late callbacks whether the model still exists.
AppModel::AppModel(LaunchOptions options, AppStores stores, Services services)
    : options_(std::move(options)),
      stores_(std::move(stores)),
      services_(std::move(services)),
      shareCard_({.queue = services_.queue,
                  .worker = services_.worker,
                  .draw = services_.drawShareCard,
                  .encode = services_.encodeShareCard,
                  .pictureShown = [this] { announce(); },
                  .collected = [this] { collectShareCard(); }}),
      self_(std::make_shared<AppModel*>(this)) {
    // Fills in the callbacks left empty, so the rest of the class can call them unchecked. This
    // has to come before the clock reads below. The queue gets no such default and is tested where
    // it is used.
    if (!services_.now) services_.now = systemNow;
    if (!services_.monotonic) services_.monotonic = steadySeconds;
    if (!services_.exitProcess) services_.exitProcess = [](int) {};
    if (!services_.reportError) services_.reportError = [](const std::string&) {};
    smokeStarted_ = services_.monotonic();
    today_ = makeToday();
    // A screen that observes only the model is redrawn when a store changes too.
    auto forward = [weak = std::weak_ptr<AppModel*>(self_)] {
        if (auto self = weak.lock()) (*self)->announce();
    };
    cancellables_.push_back(stores_.settings->changes().observe(forward));
    cancellables_.push_back(stores_.history->changes().observe(forward));
    cancellables_.push_back(stores_.gameCenter->changes().observe(forward));
}

AppModel::~AppModel() {
    // Dropped first, so that tasks already queued find the weak pointer expired, and endSession
    // below does not announce from a model being destroyed.
    self_.reset();
    if (services_.queue) {
        for (auto timer : {smokeTimer_, exitTimer_, dayTimer_}) {
            if (timer) services_.queue->cancel(*timer);
        }
    }
    endSession();
}

// Wraps an action so that calling it only posts to the queue, and the model is looked up when the
// task runs rather than when it is posted. Without a queue the call does nothing.
std::function<void()> AppModel::weakTask(std::function<void(AppModel&)> action) {
    return [weak = std::weak_ptr<AppModel*>(self_), queue = services_.queue, action = std::move(action)] {
        if (!queue) return;
        queue->post([weak, action] {
            if (auto self = weak.lock()) action(**self);
        });
    };
}

void AppModel::setScreen(Screen screen) {
    screen_ = screen;
    announce();
}

// ---- Lifecycle ----

void AppModel::onLaunch() {
    // Only the first call has an effect, so the music and the day timer are not started twice.
    if (launched_) return;
    launched_ = true;
    services_.sounds.setEnabled(!options_.muted);
    services_.sounds.start();
    services_.sounds.playMusic(MusicTrack::menu);
    stores_.gameCenter->authenticate();
    if (services_.queue) {
        dayTimer_ = services_.queue->scheduleRepeating(kDayCheckInterval, weakTask([](AppModel& m) { m.refreshToday(); }));
    }
    // A smoke run takes precedence: an automatic start class given along with it is ignored.
    if (options_.smokeRun) {
        startSmokeRun();
        return;
    }
    if (options_.autoStartClass) {
        startRun(RunMode::daily(today_.dayNumber, today_.dayKey), *options_.autoStartClass, TrailStyle::none);
    }
}

DailyInfo AppModel::makeToday() const { return DailyInfo::forDate(services_.now()); }

void AppModel::refreshToday() {
    DailyInfo fresh = makeToday();
    // Observers are told only when the day has really changed, not at each timer tick.
    if (fresh == today_) return;
    today_ = std::move(fresh);
    announce();
}

std::string AppModel::controlsHint(PlayerClass playerClass) {
    const char* special = "Shield";
    if (playerClass == PlayerClass::archer) special = "Multishot";
    if (playerClass == PlayerClass::alchemist) special = "Acid Flask";
    return std::string("WASD move \u00B7 Mouse aim \u00B7 Click attack \u00B7 Right-click ") + special +
           " \u00B7 Space dodge \u00B7 Q potion \u00B7 Esc pause";
}

// A daily run takes today's date and seed whatever day the caller's mode names, so a class screen
// opened before midnight starts the new day's run. A practice run uses the seed from the launch
// options, or a random one if that is missing or 0.
void AppModel::startRun(RunMode mode, PlayerClass playerClass, TrailStyle trail) {
    std::uint64_t seed = 0;
    if (mode.isDaily()) {
        refreshToday();
        mode = RunMode::daily(today_.dayNumber, today_.dayKey);
        seed = DailyInfo::seedForKey(today_.dayKey);
    } else {
        mode = RunMode::practice();
        seed = options_.practiceSeed.value_or(0);
        if (seed == 0) seed = randomPracticeSeed();
    }

    SceneOptions sceneOptions;
    sceneOptions.screenShake = stores_.settings->screenShake();
    sceneOptions.damageNumbers = stores_.settings->damageNumbers();
    sceneOptions.haptics = stores_.settings->haptics();
    sceneOptions.showsTouchControls = false;
    sceneOptions.roomRenderScale = 2.0;
    sceneOptions.timeScale = options_.timeScale;
    sceneOptions.hint = controlsHint(playerClass);

    std::optional<Autopilot> autopilot;
    if (options_.autopilot) autopilot = Autopilot::init(*options_.autopilot);

    RunConfig config;
    config.mode = mode;
    config.seed = seed;
    config.playerClass = playerClass;
    config.trail = trail;
    config.assist = options_.assist;
    config.fragile = options_.fragile;

    // The new session is built in full while the old one still exists, and replaces it only
    // further down.
    auto fresh = std::make_unique<RunSession>(config, std::move(sceneOptions), std::move(autopilot),
                                              SceneServices{services_.sceneSounds, services_.queue, services_.worker, services_.now});
    // Both callbacks come from inside the scene's frame: the model hears of them on a later turn.
    fresh->scene->onRunEnded = [weak = std::weak_ptr<AppModel*>(self_), queue = services_.queue](const RunResult& result) {
        if (!queue) return;
        queue->post([weak, result] {
            if (auto self = weak.lock()) (*self)->finishRun(result);
        });
    };
    fresh->scene->onPauseRequested = weakTask([](AppModel& m) { m.pause(); });
    // The first room's picture is painted in the background from now on, while the window
    // holds the screen on view: the run's first frames do not wait for it.
    fresh->scene->prerenderRoom(fresh->world().roomIndex);

    // The old session goes through its teardown before it is replaced: plain assignment would free
    // it without detaching its input or clearing its callbacks.
    endSession();
    session_ = std::move(fresh);
    isPaused_ = false;
    lastResult_.reset();
    clearShareCard();
    screen_ = Screen::playing;
    announce();
    playSound(SFX::uiConfirm);
    services_.sounds.playMusic(MusicTrack::dungeon);
}

// Takes the session apart before freeing it: callbacks first, so the scene can no longer report an
// end or ask for a pause, then the input, then the scene's children. Does nothing without a
// session, so callers need not check.
void AppModel::endSession() {
    if (!session_) return;
    GameScene& scene = *session_->scene;
    scene.onRunEnded = nullptr;
    scene.onPauseRequested = nullptr;
    session_->input->keyboardMouse.detach();
    scene.isGamePaused = true;
    scene.lastUpdateTime.reset();
    scene.removeAllChildren();
    session_.reset();
    isPaused_ = false;
    if (self_) announce();
}

// ---- Actions ----

void AppModel::playDaily() {
    refreshToday();
    playSound(SFX::uiConfirm);
    pendingMode_ = RunMode::daily(today_.dayNumber, today_.dayKey);
    screen_ = Screen::classSelect;
    announce();
}

void AppModel::choosePractice() {
    playSound(SFX::uiConfirm);
    pendingMode_ = RunMode::practice();
    screen_ = Screen::classSelect;
    announce();
}

// The mode comes from the last choice on the title, the class and trail from the settings as they
// are now.
void AppModel::startSelectedRun() {
    startRun(pendingMode_, stores_.settings->selectedClass(), stores_.settings->selectedTrail());
}

void AppModel::backToTitle() {
    playSound(SFX::uiBack);
    endSession();
    screen_ = Screen::title;
    announce();
    services_.sounds.playMusic(MusicTrack::menu);
}

void AppModel::pause() {
    // A second request, or one that arrives after the run has ended, is dropped without a sound.
    if (!session_ || session_->scene->hasEnded || isPaused_) return;
    session_->scene->isGamePaused = true;
    // Forgets the time of the last frame, here and again in resume, so no time from before the
    // pause is left to measure the next frame from.
    session_->scene->lastUpdateTime.reset();
    isPaused_ = true;
    announce();
    playSound(SFX::uiTap);
}

void AppModel::resume() {
    if (!session_) return;
    isPaused_ = false;
    session_->scene->isGamePaused = false;
    session_->scene->lastUpdateTime.reset();
    announce();
    playSound(SFX::uiConfirm);
}

void AppModel::restartRun() {
    if (!session_) return;
    // Copied because startRun frees the session that holds it. The seed is not passed on, so a
    // practice restart gets a new dungeon seed unless the launch options fix one.
    const RunConfig config = session_->config;
    startRun(config.mode, config.playerClass, config.trail);
}

void AppModel::abandonRun() {
    if (!session_) return;
    isPaused_ = false;
    GameWorld& world = session_->world();
    // A run still undecided is turned into a death, so that the result has an outcome. One already
    // decided keeps it.
    if (!world.outcome) {
        world.player.hp = 0;
        world.forceDeath();
    }
    session_->scene->isGamePaused = false;
    session_->scene->lastUpdateTime.reset();
    // The result is taken straight from the world instead of waiting for the scene's callback.
    // Should that callback already be queued, finishRun drops it because the screen is no longer
    // the playing one.
    const RunResult result = world.makeResult(services_.now(), randomUuid());
    finishRun(result);
}

void AppModel::playAgain() {
    if (!lastResult_) {
        playSound(SFX::uiConfirm);
        pendingMode_ = RunMode::practice();
        screen_ = Screen::classSelect;
        announce();
        return;
    }
    // A copy, since startRun clears lastResult_ while the class and trail are still needed.
    const RunResult last = *lastResult_;
    if (last.mode.isDaily()) {
        startRun(RunMode::daily(today_.dayNumber, today_.dayKey), last.playerClass, last.trail);
    } else {
        startRun(RunMode::practice(), last.playerClass, last.trail);
    }
}

bool AppModel::runCounts() const { return !options_.autopilot && !options_.assist && !options_.smokeRun; }

// Drops a result that arrives once the player has left the run, or a second one for the same run.
// Smoke runs are let through from other screens.
void AppModel::finishRun(const RunResult& result) {
    if (screen_ != Screen::playing && !options_.smokeRun) return;
    const std::int64_t total = result.score.total();
    // Read before the run is added to the history, or it would be compared with itself. A daily
    // run is measured against the same day's best, a practice run against the best score overall.
    // With a previous best of 500, a total of 500 is no best and 501 is.
    std::int64_t previousBest = 0;
    if (result.mode.isDaily()) {
        if (auto best = stores_.history->bestDailyRun(result.mode.dayKey)) previousBest = best->score.total();
    } else {
        previousBest = stores_.history->bestScore();
    }
    // A run that is not stored cannot be a best: the next real run would show the badge again.
    lastResultIsBest_ = runCounts() && total > 0 && total > previousBest;
    lastResult_ = result;

    if (runCounts()) {
        stores_.history->add(result);
        if (result.mode.isDaily() && services_.queue) {
            // The key of today as it is now, even if the submission runs after midnight.
            services_.queue->post([weak = std::weak_ptr<AppModel*>(self_), result, key = today_.dayKey] {
                if (auto self = weak.lock()) (*self)->gameCenter().submit(result, key);
            });
        }
    }
    // Comes after lastResultIsBest_ is set, because the card is made with it.
    makeShareCard(result);
    endSession();
    screen_ = Screen::results;
    announce();
    services_.sounds.playMusic(MusicTrack::menu);
    if (options_.smokeRun) {
        // The report and sharecard.png are written once the card and its PNG are made.
        if (shareCard_.onItsWay()) {
            smokeAwaitsCard_ = true;
        } else {
            writeSmokeReport(result);
        }
    }
}

// ---- Share card ----

void AppModel::clearShareCard() {
    shareCard_.clear();
    smokeAwaitsCard_ = false;
}

void AppModel::makeShareCard(const RunResult& result) {
    // Cleared for each new card, so a report owed for an earlier one is not written for this one.
    // finishRun sets it again if needed.
    smokeAwaitsCard_ = false;
    shareCard_.make(result, lastResultIsBest_);
}

void AppModel::collectShareCard() {
    announce();
    if (smokeAwaitsCard_ && lastResult_) {
        // Lowered before writing, so that a later call does not write the report twice.
        smokeAwaitsCard_ = false;
        writeSmokeReport(*lastResult_);
    }
}

const ShareImage* AppModel::awaitShareImage() {
    // Called from inside an action: the observers are told when the worker's task comes back.
    return shareCard_.await();
}

}  // namespace qv
