#pragma once

#include <memory>
#include <optional>

#include "platform/canvas/Bitmap.h"
#include "platform/dispatch/BackgroundWorker.h"
#include "platform/dispatch/EarlyJob.h"
#include "platform/ui/UiHost.h"

namespace qv::view {

// An interface host's first update (its screens' texts laid out, their pictures and the
// backdrop painted into pixel buffers) done on the worker while the main thread does something
// else: the program makes its window meanwhile. The host is handed to the job and handed back
// by `take`; in between it is the worker's alone, and the main thread must leave alone what the
// host's screens read (the program runs none of its model's work before it takes the host
// back). No element tree is written on the worker (the writer is the main thread's): the first
// update after `take` writes it. The job also blends the screen's pictures into the one picture
// the window is to show first (a window's first frame is then one texture, not the screen's
// many, made and drawn while the player already sees the screen).
class FirstUpdateJob {
public:
    FirstUpdateJob(BackgroundWorker& worker, std::unique_ptr<UiHost> ui);
    // Finishes the update if still owed, before the host goes.
    ~FirstUpdateJob();
    FirstUpdateJob(const FirstUpdateJob&) = delete;
    FirstUpdateJob& operator=(const FirstUpdateJob&) = delete;

    // The host, updated: waits for the worker if it has begun, updates it here if it has not.
    std::unique_ptr<UiHost> take();
    // How long `take` took, in seconds: the wait for the worker, or the update itself when the
    // worker had not begun it (busy with jobs given before).
    double waited() const { return waited_; }
    // After `take`: the updated host's pictures blended together, as its window draws them
    // (empty when no picture could be made). Valid while the host keeps the size it was
    // updated at.
    Bitmap takePicture() { return std::move(picture_); }

private:
    std::unique_ptr<UiHost> ui_;
    Bitmap picture_;
    // Declared after the host it updates: gone (finished) before it.
    std::optional<EarlyJob> job_;
    double waited_ = 0;
};

}  // namespace qv::view
