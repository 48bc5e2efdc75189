#pragma once

#include <filesystem>

#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreFile.h"

namespace qv {

// A key-value store kept as one JSON object in a file. The file is read once, when the
// store is made; every change rewrites it atomically with all keys, including ones this
// version of the game does not know. A file that is not a JSON object is treated as damaged
// (see StoreFile): the store starts empty and the file is moved aside before the first save.
class JsonFileKeyValueStore : public KeyValueStore {
public:
    explicit JsonFileKeyValueStore(std::filesystem::path path,
                                   StoreFile::WallClock now = std::chrono::system_clock::now);

    std::optional<nlohmann::json> value(std::string_view key) const override;
    bool set(const Entries& entries) override;

    const StoreFile& file() const { return file_; }

private:
    StoreFile file_;
    nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace qv
