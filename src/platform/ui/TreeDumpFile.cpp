#include "platform/ui/TreeDumpFile.h"

#include <cstdio>
#include <mutex>

#include "platform/storage/AtomicFile.h"
#include "platform/storage/StoreWriter.h"

namespace qv::view {

// Shared by the main thread, which reads it, and the writes, which run on the writer's thread.
struct TreeDumpFile::Outcome {
    mutable std::mutex mutex;
    std::optional<std::string> error;
};

TreeDumpFile::TreeDumpFile(std::string path, StoreWriter* writer)
    : path_(std::move(path)), writer_(writer), outcome_(std::make_shared<Outcome>()) {}

void TreeDumpFile::write(std::string json) {
    auto job = [path = path_, bytes = std::move(json) + "\n", outcome = outcome_] {
        std::string error;
        const bool written = writeFileAtomically(path, bytes, &error);
        std::lock_guard lock(outcome->mutex);
        if (written) {
            outcome->error.reset();
            return;
        }
        if (outcome->error != error) std::fprintf(stderr, "Quorvale: the element tree: %s\n", error.c_str());
        outcome->error = std::move(error);
    };
    if (!writer_) {
        job();
        return;
    }
    // The shared outcome stands for this file while any of its writes is queued.
    writer_->submit(outcome_.get(), std::move(job));
}

std::optional<std::string> TreeDumpFile::error() const {
    std::lock_guard lock(outcome_->mutex);
    return outcome_->error;
}

}  // namespace qv::view
