/*
 * Builds the main queue before the worker and announces each through a LiveInstance once it
 * exists.
 */
#include "platform/dispatch/DispatchContext.h"

#include <algorithm>
#include <thread>

namespace qv {

namespace {

unsigned threadsFor(unsigned asked) {
    // hardware_concurrency may return 0 when the count is unknown.
    return asked > 0 ? asked : std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

DispatchContext::DispatchContext(DispatchOptions options)
    : queue_(std::move(options.clock)),
      liveQueue_(queue_, "MainQueue::main()"),
      worker_(threadsFor(options.workerThreads)),
      liveWorker_(worker_, "BackgroundWorker::shared()") {}

}  // namespace qv
