#pragma once

#include <filesystem>
#include <set>

#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreFile.h"

namespace qv {

// A key-value store kept as one JSON object in a file, which other copies of the game may
// share. The file is read when the store is made; every change reads it again as it is now
// and writes over it the keys this process has changed (and the fill-ins it lacks), keeping
// every other key, including ones this version of the game does not know and ones another
// copy saved meanwhile. A file that is not a JSON object (or nests absurdly deep) is treated
// as damaged (see StoreFile): the store starts empty and the file is moved aside before the
// next save.
class JsonFileKeyValueStore : public KeyValueStore {
public:
    explicit JsonFileKeyValueStore(std::filesystem::path path,
                                   StoreFile::WallClock now = std::chrono::system_clock::now);

    std::optional<nlohmann::json> value(std::string_view key) const override;
    using KeyValueStore::set;
    bool set(const Entries& changes, const Entries& fillIns) override;

    const StoreFile& file() const { return file_; }

private:
    // The object in the file's bytes; none (and the file marked damaged) when there is none.
    std::optional<nlohmann::json> objectIn(const StoreFile::ReadResult& read);

    StoreFile file_;
    nlohmann::json values_ = nlohmann::json::object();
    std::set<std::string, std::less<>> changedHere_;
};

}  // namespace qv
