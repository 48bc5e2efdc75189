#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace qv {

// A small store of named values (numbers, Booleans, texts) that outlives the process:
// the player's settings live in one.
class KeyValueStore {
public:
    using Entries = std::vector<std::pair<std::string, nlohmann::json>>;

    virtual ~KeyValueStore() = default;

    // The value stored under `key`, of whatever kind it was stored as; none when absent.
    virtual std::optional<nlohmann::json> value(std::string_view key) const = 0;
    // Stores every entry of `changes` as one change, keeping all other keys. The entries of
    // `fillIns` are stored too, but only where the store holds no value of their kind (no
    // value, or a text where a number belongs): they keep a value another copy of the game
    // saved meanwhile. A store kept in a file may save later, on another thread: the values
    // are held for this process at once.
    virtual void set(const Entries& changes, const Entries& fillIns) = 0;
    void set(const Entries& changes) { set(changes, {}); }
    // Waits until every change set so far is saved or has failed to be. False when the last
    // save failed (the values are still held for this process; the store said why on stderr).
    virtual bool flush() { return true; }

    // Whether a stored value is of the same kind as `wanted` (any two numbers are).
    static bool sameKind(const nlohmann::json& stored, const nlohmann::json& wanted) {
        if (stored.is_number() && wanted.is_number()) return true;
        return stored.type() == wanted.type();
    }
};

// A throw-away store: starts empty and forgets everything with the process. Smoke runs and
// test harnesses use it so that they never touch the player's own settings.
class MemoryKeyValueStore : public KeyValueStore {
public:
    std::optional<nlohmann::json> value(std::string_view key) const override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    using KeyValueStore::set;
    void set(const Entries& changes, const Entries& fillIns) override {
        for (const auto& [key, value] : changes) values_[key] = value;
        for (const auto& [key, value] : fillIns) {
            auto it = values_.find(key);
            if (it == values_.end() || !sameKind(it->second, value)) values_[key] = value;
        }
        ++writes_;
    }

    // How many times set() ran: lets tests see that loading writes nothing.
    int writeCount() const { return writes_; }

private:
    std::map<std::string, nlohmann::json, std::less<>> values_;
    int writes_ = 0;
};

}  // namespace qv
