#pragma once

#include <future>

namespace qv::testing {

// A door a test holds shut: a thread that waits on it stays until release(). It opens when it
// goes as well, so a test that fails early never leaves a thread waiting behind it.
class Gate {
public:
    Gate() : opened_(open_.get_future().share()) {}
    ~Gate() { release(); }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    void wait() const { opened_.wait(); }
    // What a thread that may outlive the gate waits on.
    std::shared_future<void> opened() const { return opened_; }
    void release() {
        if (released_) return;
        released_ = true;
        open_.set_value();
    }

private:
    std::promise<void> open_;
    std::shared_future<void> opened_;
    bool released_ = false;
};

}  // namespace qv::testing
