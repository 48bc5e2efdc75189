#pragma once

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace qv {

[[noreturn]] inline void noLiveInstance(const char* accessor, const char* problem) {
    std::fprintf(stderr, "quorvale: fatal: %s: %s\n", accessor, problem);
    std::fflush(stderr);
    std::abort();
}

// The one T that the live context owns, behind the accessor callers know (MainQueue::main(),
// AudioManager::shared()). The context holds a LiveInstance beside its member for as long as
// the member lives. Asking while no context owns one is a broken promise and stops the
// program with a message: an instance made on the spot would outlive everything it uses.
template <class T>
class LiveInstance {
public:
    LiveInstance(T& instance, const char* accessor) {
        T* none = nullptr;
        if (!current_.compare_exchange_strong(none, &instance)) {
            noLiveInstance(accessor, "a second context was built while one is live");
        }
    }
    ~LiveInstance() { current_.store(nullptr); }
    LiveInstance(const LiveInstance&) = delete;
    LiveInstance& operator=(const LiveInstance&) = delete;

    static T& get(const char* accessor) {
        T* instance = current_.load();
        if (!instance) noLiveInstance(accessor, "no live context owns one (build the context first)");
        return *instance;
    }
    static bool isLive() { return current_.load() != nullptr; }

private:
    static inline std::atomic<T*> current_{nullptr};
};

}  // namespace qv
