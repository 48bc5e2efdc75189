#include "platform/storage/JsonFileKeyValueStore.h"

#include <cstdio>
#include <tuple>
#include <vector>

#include "platform/storage/KeyValueText.h"

namespace qv {

JsonFileKeyValueStore::JsonFileKeyValueStore(std::filesystem::path path, StoreWriter& writer, StoreFile::WallClock now)
    : writer_(writer), file_(std::move(path), std::move(now), KeyValueText::kMaxBytes) {
    file_.setLockWait([&writer = writer_] { return writer.givingUp(); });
    if (auto object = objectIn(file_.read())) values_ = std::move(*object);
    // The clean-up looks at the folder: that is the writer's work, not the caller's.
    writer_.submit(&file_, [this] { file_.removeStaleTemporaries(); });
}

JsonFileKeyValueStore::~JsonFileKeyValueStore() {
    writer_.flushBeforeQuit();
    std::lock_guard lock(mutex_);
    std::string keys;
    for (const auto& [key, generation] : unsaved_) keys += (keys.empty() ? "" : ", ") + key;
    if (!keys.empty()) {
        std::fprintf(stderr, "Quorvale: settings changed in this session were not saved to %s: %s\n",
                     file_.path().c_str(), keys.c_str());
    }
}

std::optional<nlohmann::json> JsonFileKeyValueStore::objectIn(const StoreFile::ReadResult& read) {
    if (read.status != StoreFile::ReadStatus::ok) return std::nullopt;
    std::optional<nlohmann::json> parsed = KeyValueText::read(read.bytes);
    if (!parsed) {
        file_.markDamaged();
        return std::nullopt;
    }
    return parsed;
}

std::optional<nlohmann::json> JsonFileKeyValueStore::value(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return *it;
}

void JsonFileKeyValueStore::set(const Entries& changes, const Entries& fillIns) {
    {
        std::lock_guard lock(mutex_);
        for (const auto& [key, value] : changes) {
            values_[key] = value;
            unsaved_.insert_or_assign(key, ++changeCount_);
        }
        for (const auto& [key, value] : fillIns) fillIns_.insert_or_assign(key, value);
    }
    writer_.submit(this, [this] { save(); });
}

bool JsonFileKeyValueStore::flush() {
    writer_.flush();
    std::lock_guard lock(mutex_);
    return lastSaveOk_;
}

void JsonFileKeyValueStore::save() {
    // What to save is taken as it is now: every change made before this save began is in it.
    // Only keys changed since the last save go over the file: one changed long ago would undo
    // a newer change another copy of the game saved meanwhile.
    std::vector<std::tuple<std::string, nlohmann::json, std::uint64_t>> ours;
    std::map<std::string, nlohmann::json, std::less<>> fillIns;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [key, change] : unsaved_) ours.emplace_back(key, values_[key], change);
        fillIns.swap(fillIns_);
    }
    std::optional<nlohmann::json> saved;
    const bool ok = file_.update([&](const StoreFile::ReadResult& now) -> std::optional<std::string> {
        nlohmann::json merged = objectIn(now).value_or(nlohmann::json::object());
        for (const auto& [key, value, change] : ours) merged[key] = value;
        for (const auto& [key, value] : fillIns) {
            auto it = merged.find(key);
            if (it == merged.end() || !sameKind(*it, value)) merged[key] = value;
        }
        std::string why;
        std::optional<std::string> text = KeyValueText::write(merged, &why);
        if (!text) {
            // Kept in memory only; said once, as a failed write is.
            if (!unwritable_) std::fprintf(stderr, "Quorvale: cannot save %s: %s\n", file_.path().c_str(), why.c_str());
            unwritable_ = true;
            return std::nullopt;
        }
        saved = std::move(merged);
        return text;
    });

    std::lock_guard lock(mutex_);
    lastSaveOk_ = ok;
    // Unsaved fill-ins wait for the next save (a newer one of the same key stays).
    if (!ok) {
        fillIns_.merge(fillIns);
        return;
    }
    // A key changed again since the save began stays unsaved, with its newer value.
    for (const auto& [key, value, change] : ours) {
        auto it = unsaved_.find(key);
        if (it != unsaved_.end() && it->second == change) unsaved_.erase(it);
    }
    // What the file holds now comes in, but a key changed here since the save began keeps its
    // newer value (the next save writes it).
    for (const auto& [key, change] : unsaved_) (*saved)[key] = values_[key];
    values_ = std::move(*saved);
}

}  // namespace qv
