#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qv {

// How a store tells its observers (the screens, the app model) that it changed. Observers
// are told after the new value is in place, on the thread that made the change (always the
// main thread for the stores).
class ChangeSignal {
public:
    using Observer = std::function<void()>;

    // Keeps an observer registered for as long as it lives; harmless after the signal is gone.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&&) noexcept = default;
        Subscription& operator=(Subscription&& other) noexcept {
            if (this != &other) {
                cancel();
                list_ = std::move(other.list_);
                id_ = other.id_;
            }
            return *this;
        }
        ~Subscription() { cancel(); }
        void cancel();

    private:
        friend class ChangeSignal;
        struct Entry {
            std::uint64_t id;
            Observer observer;
        };
        using List = std::vector<Entry>;
        Subscription(std::weak_ptr<List> list, std::uint64_t id) : list_(std::move(list)), id_(id) {}

        std::weak_ptr<List> list_;
        std::uint64_t id_ = 0;
    };

    [[nodiscard]] Subscription observe(Observer observer);
    // Tells every observer registered when the announcement began.
    void announce() const;

private:
    std::shared_ptr<Subscription::List> observers_ = std::make_shared<Subscription::List>();
    std::uint64_t nextId_ = 1;
};

inline void ChangeSignal::Subscription::cancel() {
    if (auto list = list_.lock()) std::erase_if(*list, [this](const Entry& e) { return e.id == id_; });
    list_.reset();
}

inline ChangeSignal::Subscription ChangeSignal::observe(Observer observer) {
    std::uint64_t id = nextId_++;
    observers_->push_back({id, std::move(observer)});
    return Subscription(observers_, id);
}

inline void ChangeSignal::announce() const {
    // A copy: an observer may subscribe or cancel while being told.
    auto current = *observers_;
    for (const auto& entry : current) entry.observer();
}

}  // namespace qv
