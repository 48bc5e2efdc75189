/*
 * One update of the interface host runs on the worker, and `take` ends that job before moving the
 * host out.
 */
#include "ui/shell/FirstScreenJob.h"

#include <utility>

#include "platform/dispatch/Clock.h"

namespace qv::ui {

FirstScreenJob::FirstScreenJob(BackgroundWorker& worker, std::unique_ptr<view::UiHost> ui) : ui_(std::move(ui)) {
    ui_->holdTreeDump(true);
    job_.emplace(worker, [ui = ui_.get()] { ui->update(); });
}

FirstScreenJob::~FirstScreenJob() = default;

std::unique_ptr<view::UiHost> FirstScreenJob::take() {
    const double start = steadySeconds();
    job_.reset();  // finishes the update
    waited_ = steadySeconds() - start;
    // Null on a second `take`, which then returns no host.
    if (ui_) ui_->holdTreeDump(false);
    return std::move(ui_);
}

}  // namespace qv::ui
