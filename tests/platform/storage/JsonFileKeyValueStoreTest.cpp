#include <gtest/gtest.h>

#include "platform/storage/JsonFileKeyValueStore.h"
#include "platform/storage/TempFolder.h"
#include "platform/storage/WriterGate.h"

namespace qv {
namespace {

using nlohmann::json;
using testing::readText;
using testing::TempFolder;
using testing::writeText;
using testing::WriterGate;

// The thread the stores of these tests save on.
class JsonFileKeyValueStoreTest : public ::testing::Test {
protected:
    StoreWriter writer;
};

TEST_F(JsonFileKeyValueStoreTest, AMissingFileIsAnEmptyStoreAndTheFirstSetCreatesIt) {
    TempFolder dir;
    auto path = dir / "config" / "Quorvale" / "settings.json";
    JsonFileKeyValueStore store(path, writer);
    EXPECT_FALSE(store.value("musicVolume"));
    EXPECT_FALSE(std::filesystem::exists(path));
    store.set({{"musicVolume", 0.5}, {"haptics", false}});
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(json::parse(readText(path)), (json{{"musicVolume", 0.5}, {"haptics", false}}));

    JsonFileKeyValueStore again(path, writer);
    EXPECT_EQ(again.value("musicVolume"), json(0.5));
    EXPECT_EQ(again.value("haptics"), json(false));
}

TEST_F(JsonFileKeyValueStoreTest, KeysItDoesNotKnowSurviveARewrite) {
    TempFolder dir;
    auto path = dir / "settings.json";
    writeText(path, R"({"futureSetting": {"nested": [1, 2]}, "musicVolume": 0.1, "note": "keep me"})");
    JsonFileKeyValueStore store(path, writer);
    store.set({{"musicVolume", 0.25}});
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(json::parse(readText(path)),
              (json{{"futureSetting", {{"nested", {1, 2}}}}, {"musicVolume", 0.25}, {"note", "keep me"}}));
}

TEST_F(JsonFileKeyValueStoreTest, AFileThatIsNotAnObjectIsMovedAsideNotOverwritten) {
    for (const char* damaged : {"{\"musicVolume\": 0.5", "[1, 2, 3]", "\"text\"", ""}) {
        TempFolder dir;
        auto path = dir / "settings.json";
        writeText(path, damaged);
        JsonFileKeyValueStore store(path, writer);
        EXPECT_FALSE(store.value("musicVolume")) << damaged;
        EXPECT_TRUE(store.file().isDamaged()) << damaged;

        ::testing::internal::CaptureStderr();
        store.set({{"musicVolume", 0.3}});
        ASSERT_TRUE(store.flush());
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("settings.json.damaged-"), std::string::npos);
        ASSERT_TRUE(store.file().movedAsideTo());
        EXPECT_EQ(readText(*store.file().movedAsideTo()), damaged);
        EXPECT_EQ(json::parse(readText(path)), (json{{"musicVolume", 0.3}}));
    }
}

TEST(MemoryKeyValueStore, StartsEmptyAndKeepsWhatIsSet) {
    MemoryKeyValueStore store;
    EXPECT_FALSE(store.value("a"));
    store.set({{"a", 1}, {"b", "x"}});
    store.set({{"a", 2}});
    EXPECT_EQ(store.value("a"), json(2));
    EXPECT_EQ(store.value("b"), json("x"));
    EXPECT_EQ(store.writeCount(), 2);
}

// Two copies of the game open at once: each change goes over the file as it is now, so
// neither loses what the other saved. Fill-ins only fill a key the file lacks or holds a
// value of another kind under.
TEST_F(JsonFileKeyValueStoreTest, TwoCopiesKeepEachOthersChanges) {
    TempFolder dir;
    auto path = dir / "settings.json";
    writeText(path, R"({"note": "keep me", "sfxVolume": "loud"})");
    JsonFileKeyValueStore first(path, writer);
    JsonFileKeyValueStore second(path, writer);
    first.set({{"musicVolume", 0.2}}, {{"sfxVolume", 0.9}, {"haptics", true}});
    ASSERT_TRUE(first.flush());
    EXPECT_EQ(json::parse(readText(path)),
              (json{{"note", "keep me"}, {"musicVolume", 0.2}, {"sfxVolume", 0.9}, {"haptics", true}}));
    second.set({{"sfxVolume", 0.4}}, {{"musicVolume", 0.7}, {"haptics", false}});
    ASSERT_TRUE(second.flush());
    first.set({{"haptics", false}}, {{"sfxVolume", 0.9}});
    ASSERT_TRUE(first.flush());
    EXPECT_EQ(json::parse(readText(path)),
              (json{{"note", "keep me"}, {"musicVolume", 0.2}, {"sfxVolume", 0.4}, {"haptics", false}}));
    EXPECT_EQ(first.value("sfxVolume"), json(0.4)) << "a save brings in what the file holds now";
    // A key once changed here keeps being written as this copy has it.
    second.set({}, {});
    ASSERT_TRUE(second.flush());
    EXPECT_EQ(json::parse(readText(path))["sfxVolume"], json(0.4));
}

// A file nested absurdly deep used to crash the game at every start (nlohmann's copy and
// dump recurse once per level) or grow to gigabytes at the first change. It is damaged now:
// the store starts empty and the file is moved aside whole.
TEST_F(JsonFileKeyValueStoreTest, AFileNestedTooDeeplyIsDamaged) {
    for (std::size_t depth : {65u, 5'000u, 150'000u}) {
        TempFolder dir;
        auto path = dir / "settings.json";
        const std::string text = R"({"musicVolume": 0.5, "x": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
        writeText(path, text);
        JsonFileKeyValueStore store(path, writer);
        EXPECT_FALSE(store.value("musicVolume")) << depth;
        EXPECT_TRUE(store.file().isDamaged());
        ::testing::internal::CaptureStderr();
        store.set({{"sfxVolume", 0.3}});
        ASSERT_TRUE(store.flush());
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(json::parse(readText(path)), (json{{"sfxVolume", 0.3}}));
        ASSERT_TRUE(store.file().movedAsideTo());
        EXPECT_EQ(readText(*store.file().movedAsideTo()), text);
    }
}

TEST_F(JsonFileKeyValueStoreTest, ALinkedFileStaysALink) {
    TempFolder dir;
    writeText(dir / "dotfiles" / "settings.json", R"({"haptics": true})");
    std::filesystem::create_directories(dir / "config");
    std::filesystem::create_symlink(dir / "dotfiles" / "settings.json", dir / "config" / "settings.json");
    JsonFileKeyValueStore store(dir / "config" / "settings.json", writer);
    EXPECT_EQ(store.value("haptics"), json(true));
    store.set({{"haptics", false}});
    ASSERT_TRUE(store.flush());
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "config" / "settings.json"));
    EXPECT_EQ(json::parse(readText(dir / "dotfiles" / "settings.json")), (json{{"haptics", false}}));
}

TEST(MemoryKeyValueStore, FillInsOnlyFillWhatIsMissingOrOfAnotherKind) {
    MemoryKeyValueStore store;
    store.set({{"a", 1}, {"b", "text"}});
    store.set({}, {{"a", 2.5}, {"b", false}, {"c", "new"}});
    EXPECT_EQ(store.value("a"), json(1));
    EXPECT_EQ(store.value("b"), json(false));
    EXPECT_EQ(store.value("c"), json("new"));
}

// A change is held at once and saved on the writer's thread: the caller never waits for the
// disk. Changes made while the save waits its turn are saved together, the latest values won.
TEST_F(JsonFileKeyValueStoreTest, ChangesAreSavedOffTheCallersThreadAndABurstIsSavedOnce) {
    TempFolder dir;
    auto path = dir / "settings.json";
    JsonFileKeyValueStore store(path, writer);
    writer.flush();  // the start's clean-up of temporary files
    const std::size_t before = writer.stats().ran;
    {
        WriterGate gate(writer);
        for (double volume : {0.1, 0.2, 0.3, 0.4}) store.set({{"musicVolume", volume}}, {{"haptics", true}});
        store.set({{"sfxVolume", 0.5}}, {{"screenShake", false}});
        EXPECT_EQ(store.value("musicVolume"), json(0.4));
        EXPECT_FALSE(std::filesystem::exists(path)) << "set() returned before the save";
    }
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(json::parse(readText(path)),
              (json{{"musicVolume", 0.4}, {"sfxVolume", 0.5}, {"haptics", true}, {"screenShake", false}}));
    EXPECT_EQ(writer.stats().ran - before, 2u) << "the gate, then one save";
}

// Nothing is lost when the store goes: it waits for its queued save.
TEST_F(JsonFileKeyValueStoreTest, AStoreThatGoesWaitsForItsSave) {
    TempFolder dir;
    auto path = dir / "settings.json";
    {
        JsonFileKeyValueStore store(path, writer);
        WriterGate gate(writer);
        store.set({{"haptics", false}});
        gate.release();
    }
    EXPECT_EQ(json::parse(readText(path)), (json{{"haptics", false}}));
}

// A save that fails says so once and is retried with the next change; flush() tells.
TEST_F(JsonFileKeyValueStoreTest, AFailedSaveIsSaidOnceAndFlushTellsIt) {
    TempFolder dir;
    writeText(dir / "config", "a file where the folder belongs");
    JsonFileKeyValueStore store(dir / "config" / "settings.json", writer);
    ::testing::internal::CaptureStderr();
    store.set({{"haptics", false}});
    EXPECT_FALSE(store.flush());
    store.set({{"haptics", true}});
    EXPECT_FALSE(store.flush());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("settings.json"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.rfind('\n')) << "said once: " << said;
    EXPECT_EQ(store.value("haptics"), json(true)) << "held for this process";
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// A file holding what the store would not keep as it is (here a list of objects) is set aside
// whole at the first change, never rewritten into something else.
TEST_F(JsonFileKeyValueStoreTest, AFileWithValuesTheStoreWouldNotKeepIsSetAsideNotRewritten) {
    TempFolder dir;
    auto path = dir / "settings.json";
    const std::string text = R"({"musicVolume": 0.1, "list": [{"a": 1}, {"b": 2}]})";
    writeText(path, text);
    JsonFileKeyValueStore store(path, writer, [] { return std::chrono::system_clock::time_point{}; });
    EXPECT_FALSE(store.value("musicVolume"));
    ::testing::internal::CaptureStderr();
    store.set({{"haptics", false}});
    ASSERT_TRUE(store.flush());
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(readText(dir / "settings.json.damaged-19700101T000000Z"), text);
    EXPECT_EQ(readText(path), "{\"haptics\":false}\n");
}

}  // namespace
}  // namespace qv
