#pragma once

#include <future>

namespace qv {

// Holds the share card's PNG encoder on the worker until the test lets it go. Declared after
// the worker, so it lets go before the worker joins, even when a test fails early.
class ShareCardGate {
public:
    ShareCardGate() : opened_(open_.get_future().share()) {}
    ~ShareCardGate() { release(); }
    ShareCardGate(const ShareCardGate&) = delete;
    ShareCardGate& operator=(const ShareCardGate&) = delete;

    void wait() const { opened_.wait(); }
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

}  // namespace qv
