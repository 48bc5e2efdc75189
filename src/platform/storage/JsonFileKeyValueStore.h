#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreFile.h"
#include "platform/storage/StoreWriter.h"

namespace qv {

// A key-value store kept as one JSON object in a file, which other copies of the game may
// share. The file is read when the store is made; every change is held at once and saved on
// the writer's thread: the save reads the file as it is now and writes over it the keys this
// process has changed since its last save (as they are when the save runs) and the fill-ins it
// lacks, keeping every other key, including ones this version of the game does not know and
// ones another copy saved meanwhile. Changes made while a save waits its turn are saved
// together. A file the store would not keep as it is (see KeyValueText) is treated as damaged
// (see StoreFile): the store starts empty and the file is moved aside before the next save.
//
// The store waits for its saves before it goes, for another copy's lock no longer than the
// writer's quit bound, and says which keys it could not save; `writer` must outlive it.
class JsonFileKeyValueStore : public KeyValueStore {
public:
    JsonFileKeyValueStore(std::filesystem::path path, StoreWriter& writer,
                          StoreFile::WallClock now = std::chrono::system_clock::now);
    ~JsonFileKeyValueStore() override;
    JsonFileKeyValueStore(const JsonFileKeyValueStore&) = delete;
    JsonFileKeyValueStore& operator=(const JsonFileKeyValueStore&) = delete;

    std::optional<nlohmann::json> value(std::string_view key) const override;
    using KeyValueStore::set;
    void set(const Entries& changes, const Entries& fillIns) override;
    bool flush() override;

    // The file, as the last save left it: look only after flush().
    const StoreFile& file() const { return file_; }

private:
    // On the writer's thread.
    void save();
    // The object in the file's bytes; none (and the file marked damaged) when there is none.
    std::optional<nlohmann::json> objectIn(const StoreFile::ReadResult& read);

    StoreWriter& writer_;
    // Touched by the writer's thread alone once the store is made.
    StoreFile file_;
    mutable std::mutex mutex_;  // guards what follows
    nlohmann::json values_ = nlohmann::json::object();
    // The keys changed here since they were last saved, each with the number of its latest
    // change (counted by changeCount_): a save that worked drops those it wrote as they still are.
    std::map<std::string, std::uint64_t, std::less<>> unsaved_;
    std::uint64_t changeCount_ = 0;
    // Fill-ins not saved yet; a later one of a key replaces an earlier.
    std::map<std::string, nlohmann::json, std::less<>> fillIns_;
    bool lastSaveOk_ = true;
    // The writer's thread's: whether a file too large to write has been said.
    bool unwritable_ = false;
};

}  // namespace qv
