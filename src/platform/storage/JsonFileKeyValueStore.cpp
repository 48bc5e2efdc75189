#include "platform/storage/JsonFileKeyValueStore.h"

#include "json/JsonText.h"

namespace qv {

JsonFileKeyValueStore::JsonFileKeyValueStore(std::filesystem::path path, StoreWriter& writer, StoreFile::WallClock now)
    : writer_(writer), file_(std::move(path), std::move(now)) {
    file_.removeStaleTemporaries();
    if (auto object = objectIn(file_.read())) values_ = std::move(*object);
}

JsonFileKeyValueStore::~JsonFileKeyValueStore() { writer_.flush(); }

std::optional<nlohmann::json> JsonFileKeyValueStore::objectIn(const StoreFile::ReadResult& read) {
    if (read.status != StoreFile::ReadStatus::ok) return std::nullopt;
    std::optional<nlohmann::json> parsed = json::parseText(read.bytes);
    if (!parsed || !parsed->is_object()) {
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
            changedHere_.insert(key);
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
    Entries ours;
    std::map<std::string, nlohmann::json, std::less<>> fillIns;
    {
        std::lock_guard lock(mutex_);
        for (const auto& key : changedHere_) ours.emplace_back(key, values_[key]);
        fillIns.swap(fillIns_);
    }
    std::optional<nlohmann::json> saved;
    const bool ok = file_.update([&](const StoreFile::ReadResult& now) -> std::optional<std::string> {
        nlohmann::json merged = objectIn(now).value_or(nlohmann::json::object());
        for (const auto& [key, value] : ours) merged[key] = value;
        for (const auto& [key, value] : fillIns) {
            auto it = merged.find(key);
            if (it == merged.end() || !sameKind(*it, value)) merged[key] = value;
        }
        std::string text;
        try {
            text = merged.dump(2);
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;  // a text that is not UTF-8: keep it in memory only
        }
        saved = std::move(merged);
        text.push_back('\n');
        return text;
    });

    std::lock_guard lock(mutex_);
    lastSaveOk_ = ok;
    // Unsaved fill-ins wait for the next save (a newer one of the same key stays).
    if (!ok) fillIns_.merge(fillIns);
    if (!saved) return;
    // What the file holds now comes in, but a key changed here since the save began keeps its
    // newer value (the next save writes it).
    for (const auto& key : changedHere_) (*saved)[key] = values_[key];
    values_ = std::move(*saved);
}

}  // namespace qv
