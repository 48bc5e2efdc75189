#pragma once

#include <future>

#include "platform/storage/StoreWriter.h"

namespace qv::testing {

// Holds a store writer's thread busy from its making until release(): what is queued meanwhile
// waits its turn, so a test sees what the callers did before any save ran.
class WriterGate {
public:
    explicit WriterGate(StoreWriter& writer) {
        auto holding = entered_.get_future();
        writer.submit(this, [this, released = released_.get_future().share()] {
            entered_.set_value();
            released.wait();
        });
        holding.wait();
    }
    ~WriterGate() { release(); }
    WriterGate(const WriterGate&) = delete;
    WriterGate& operator=(const WriterGate&) = delete;

    void release() {
        if (open_) return;
        open_ = true;
        released_.set_value();
    }

private:
    std::promise<void> entered_;
    std::promise<void> released_;
    bool open_ = false;
};

}  // namespace qv::testing
