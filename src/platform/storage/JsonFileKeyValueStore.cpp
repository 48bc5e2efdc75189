#include "platform/storage/JsonFileKeyValueStore.h"

namespace qv {

JsonFileKeyValueStore::JsonFileKeyValueStore(std::filesystem::path path, StoreFile::WallClock now)
    : file_(std::move(path), std::move(now)) {
    auto read = file_.read();
    if (read.status != StoreFile::ReadStatus::ok) return;
    auto parsed = nlohmann::json::parse(read.bytes, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        file_.markDamaged();
        return;
    }
    values_ = std::move(parsed);
}

std::optional<nlohmann::json> JsonFileKeyValueStore::value(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return *it;
}

bool JsonFileKeyValueStore::set(const Entries& entries) {
    for (const auto& [key, value] : entries) values_[key] = value;
    std::string text;
    try {
        text = values_.dump(2);
    } catch (const nlohmann::json::exception&) {
        return false;  // a text that is not UTF-8: keep it in memory only
    }
    text.push_back('\n');
    return file_.write(text);
}

}  // namespace qv
