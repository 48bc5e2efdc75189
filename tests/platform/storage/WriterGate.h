#pragma once

#include <future>

#include "platform/storage/StoreWriter.h"
#include "support/Gate.h"

namespace qv::testing {

// Holds a store writer's thread busy from its making until release(): what is queued meanwhile
// waits its turn, so a test sees what the callers did before any save ran.
class WriterGate {
public:
    explicit WriterGate(StoreWriter& writer) {
        auto holding = entered_.get_future();
        writer.submit(this, [this, released = gate_.opened()] {
            entered_.set_value();
            released.wait();
        });
        holding.wait();
    }

    void release() { gate_.release(); }

private:
    std::promise<void> entered_;
    Gate gate_;
};

}  // namespace qv::testing
