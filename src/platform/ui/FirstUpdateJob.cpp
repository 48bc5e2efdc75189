/*
 * Runs a host's first update as a job, with its tree dump held from before the job is given until
 * `take` has finished it.
 */
#include "platform/ui/FirstUpdateJob.h"

#include <utility>

#include "platform/dispatch/Clock.h"

namespace qv::view {

FirstUpdateJob::FirstUpdateJob(BackgroundWorker& worker, std::unique_ptr<UiHost> ui) : ui_(std::move(ui)) {
    ui_->holdTreeDump(true);
    job_.emplace(worker, [this, ui = ui_.get()] {
        ui->update();
        picture_ = ui->composite();
    });
}

FirstUpdateJob::~FirstUpdateJob() = default;

std::unique_ptr<UiHost> FirstUpdateJob::take() {
    const double start = steadySeconds();
    job_.reset();  // finishes the update
    waited_ = steadySeconds() - start;
    // Null on a second `take`: the first moved the host out.
    if (ui_) ui_->holdTreeDump(false);
    return std::move(ui_);
}

}  // namespace qv::view
