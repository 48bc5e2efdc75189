#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "world/Dungeon.h"
#include "world/HeadlessRun.h"
#include "world/Loot.h"
#include "world/RunResult.h"

// Files written by earlier builds: a history as the store saves it (three autopilot runs and
// one hand-edited record of extremes), the loot table, and dungeons in the form the
// fingerprint hashes. Each must read back and write again to the very same bytes.

namespace qv {
namespace {

using nlohmann::json;

std::string fileText(const std::string& relative) {
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/" + relative, std::ios::binary);
    EXPECT_TRUE(in) << relative;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A stored list with each record read (by `read`, which takes the record and an error to
// fill) and written again; a record that does not read fails the test.
template <class Read>
std::string rewritten(const std::string& stored, Read read) {
    json list = json::array();
    for (const json& record : json::parse(stored)) {
        std::string error;
        const auto value = read(record, &error);
        EXPECT_TRUE(value.has_value()) << error;
        if (value) list.push_back(toJson(*value));
    }
    return list.dump();
}

TEST(StoredRecords, HistoryReadsAndWritesAgainByteForByte) {
    const std::string stored = fileText("tests/world/fixtures/history.json");
    EXPECT_EQ(rewritten(stored, [](const json& j, std::string* e) { return runResultFromJson(j, e); }), stored);
}

TEST(StoredRecords, TodaysRunsWriteTheRecordsStoredBefore) {
    struct Run {
        std::uint64_t seed;
        PlayerClass cls;
    };
    const Run runs[] = {{1, PlayerClass::knight}, {12315806129005683291ULL, PlayerClass::archer},
                        {424242, PlayerClass::alchemist}};
    const json stored = json::parse(fileText("tests/world/fixtures/history.json"));
    ASSERT_GE(stored.size(), std::size(runs));
    for (std::size_t i = 0; i < std::size(runs); ++i) {
        RunConfig config;
        config.seed = runs[i].seed;
        config.playerClass = runs[i].cls;
        const auto run = HeadlessRun::autopilot(config, false);
        const auto date = parseTimestamp(stored[i]["date"].get<std::string>());
        const auto id = Uuid::fromString(stored[i]["id"].get<std::string>());
        ASSERT_TRUE(date && id);
        EXPECT_EQ(toJson(run.world->makeResult(*date, *id)).dump(), stored[i].dump()) << "run " << i;
    }
}

TEST(StoredRecords, LootTableWritesAndReadsAgainByteForByte) {
    const std::string stored = fileText("tests/world/fixtures/loot.json");
    json written = json::array();
    for (const LootItem& item : LootItem::all()) written.push_back(toJson(item));
    EXPECT_EQ(written.dump(), stored);

    EXPECT_EQ(rewritten(stored, [](const json& j, std::string* e) { return lootItemFromJson(j, e); }), stored);
}

TEST(StoredRecords, DungeonsWriteTheFormTheirFingerprintsWereTakenOf) {
    for (std::uint64_t seed : {std::uint64_t{1}, std::uint64_t{701}, ~std::uint64_t{0}}) {
        std::string stored = fileText("fuzz/corpus/DungeonReaderFuzz/seed-" + std::to_string(seed) + ".json");
        if (!stored.empty() && stored.back() == '\n') stored.pop_back();
        EXPECT_EQ(toJson(Dungeon::generate(seed)), stored) << "seed " << seed;
        std::string error;
        const auto read = dungeonFromJson(stored, &error);
        ASSERT_TRUE(read.has_value()) << error;
        EXPECT_EQ(toJson(*read), stored) << "seed " << seed;
    }
}

}  // namespace
}  // namespace qv
