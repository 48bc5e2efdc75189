#pragma once

#include <functional>

#include "app/AppModel.h"
#include "ui/screens/ScreenServices.h"

namespace qv::ui {

// The screens' navigator over the application model: each request becomes the model's own
// action, and a screen's refresh asks the window to rebuild its interface.
class ModelNavigator : public screens::ScreenNavigator {
public:
    ModelNavigator(AppModel& model, MainQueue& queue, std::function<void()> rebuild);

    screens::ScreenServices services();

    static AppModel::Screen screenFor(screens::ScreenID screen);

    void backToTitle() override;
    void show(screens::ScreenID screen) override;
    DailyInfo today() const override;
    RunMode pendingMode() const override;
    void startRun(PlayerClass playerClass, TrailStyle trail) override;
    void playSound(SFX sfx) override;
    const RunResult* lastResult() const override;
    bool lastResultIsBest() const override;
    // The model keeps the finished run's card as its PNG and picture, not as a share image:
    // none here until the results screen is shown from the model.
    const ShareImage* shareImage() const override { return nullptr; }
    void playAgain() override;
    void copyToClipboard(const std::string& text) override;
    std::string shareCard(const ShareImage& image) override;
    void after(double seconds, std::function<void()> task) override;
    void refresh() override;
    std::optional<screens::RunStanding> runStanding() const override;
    void resume() override;
    void restartRun() override;
    void abandonRun() override;

private:
    AppModel& model_;
    MainQueue& queue_;
    std::function<void()> rebuild_;
};

}  // namespace qv::ui
