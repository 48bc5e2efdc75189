#include "platform/storage/JsonFileKeyValueStore.h"

#include "json/JsonText.h"

namespace qv {

JsonFileKeyValueStore::JsonFileKeyValueStore(std::filesystem::path path, StoreFile::WallClock now)
    : file_(std::move(path), std::move(now)) {
    file_.removeStaleTemporaries();
    if (auto object = objectIn(file_.read())) values_ = std::move(*object);
}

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
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return *it;
}

bool JsonFileKeyValueStore::set(const Entries& changes, const Entries& fillIns) {
    for (const auto& [key, value] : changes) {
        values_[key] = value;
        changedHere_.insert(key);
    }
    return file_.update([&](const StoreFile::ReadResult& now) -> std::optional<std::string> {
        nlohmann::json merged = objectIn(now).value_or(nlohmann::json::object());
        for (const auto& key : changedHere_) merged[key] = values_[key];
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
        values_ = std::move(merged);
        text.push_back('\n');
        return text;
    });
}

}  // namespace qv
