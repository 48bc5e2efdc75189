#pragma once

#include <memory>
#include <optional>

#include "platform/dispatch/BackgroundWorker.h"
#include "platform/dispatch/EarlyJob.h"
#include "platform/ui/UiHost.h"

namespace qv::ui {

// The first screen's first update (its texts laid out, its pictures and the backdrop painted
// into pixel buffers) done on the worker while the main thread makes the window, which takes
// as long again. The interface host is handed to the job and handed back by `take`; in
// between it is the worker's alone. What its screens read of the model stays as it is meanwhile:
// the main thread runs none of the model's work (its queue, its input) before it takes the
// host back. The host writes no element tree on the worker (the writer is the main thread's):
// the first update on the main thread writes it.
class FirstScreenJob {
public:
    FirstScreenJob(BackgroundWorker& worker, std::unique_ptr<view::UiHost> ui);
    // Finishes the update if still owed, before the host goes.
    ~FirstScreenJob();
    FirstScreenJob(const FirstScreenJob&) = delete;
    FirstScreenJob& operator=(const FirstScreenJob&) = delete;

    // The host, updated: waits for the worker if it has begun, updates it here if it has not.
    std::unique_ptr<view::UiHost> take();
    // How long `take` took, in seconds: the wait for the worker, or the update itself when the
    // worker had not begun it (busy with jobs given before).
    double waited() const { return waited_; }

private:
    std::unique_ptr<view::UiHost> ui_;
    // Declared after the host it updates: gone (finished) before it.
    std::optional<EarlyJob> job_;
    double waited_ = 0;
};

}  // namespace qv::ui
