#include <gtest/gtest.h>

#include "platform/storage/JsonFileKeyValueStore.h"
#include "platform/storage/TempFolder.h"

namespace qv {
namespace {

using nlohmann::json;
using testing::readText;
using testing::TempFolder;
using testing::writeText;

TEST(JsonFileKeyValueStore, AMissingFileIsAnEmptyStoreAndTheFirstSetCreatesIt) {
    TempFolder dir;
    auto path = dir / "config" / "Quorvale" / "settings.json";
    JsonFileKeyValueStore store(path);
    EXPECT_FALSE(store.value("musicVolume"));
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_TRUE(store.set({{"musicVolume", 0.5}, {"haptics", false}}));
    EXPECT_EQ(json::parse(readText(path)), (json{{"musicVolume", 0.5}, {"haptics", false}}));

    JsonFileKeyValueStore again(path);
    EXPECT_EQ(again.value("musicVolume"), json(0.5));
    EXPECT_EQ(again.value("haptics"), json(false));
}

TEST(JsonFileKeyValueStore, KeysItDoesNotKnowSurviveARewrite) {
    TempFolder dir;
    auto path = dir / "settings.json";
    writeText(path, R"({"futureSetting": {"nested": [1, 2]}, "musicVolume": 0.1, "note": "keep me"})");
    JsonFileKeyValueStore store(path);
    ASSERT_TRUE(store.set({{"musicVolume", 0.25}}));
    EXPECT_EQ(json::parse(readText(path)),
              (json{{"futureSetting", {{"nested", {1, 2}}}}, {"musicVolume", 0.25}, {"note", "keep me"}}));
}

TEST(JsonFileKeyValueStore, AFileThatIsNotAnObjectIsMovedAsideNotOverwritten) {
    for (const char* damaged : {"{\"musicVolume\": 0.5", "[1, 2, 3]", "\"text\"", ""}) {
        TempFolder dir;
        auto path = dir / "settings.json";
        writeText(path, damaged);
        JsonFileKeyValueStore store(path);
        EXPECT_FALSE(store.value("musicVolume")) << damaged;
        EXPECT_TRUE(store.file().isDamaged()) << damaged;

        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(store.set({{"musicVolume", 0.3}}));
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
TEST(JsonFileKeyValueStore, TwoCopiesKeepEachOthersChanges) {
    TempFolder dir;
    auto path = dir / "settings.json";
    writeText(path, R"({"note": "keep me", "sfxVolume": "loud"})");
    JsonFileKeyValueStore first(path);
    JsonFileKeyValueStore second(path);
    ASSERT_TRUE(first.set({{"musicVolume", 0.2}}, {{"sfxVolume", 0.9}, {"haptics", true}}));
    EXPECT_EQ(json::parse(readText(path)),
              (json{{"note", "keep me"}, {"musicVolume", 0.2}, {"sfxVolume", 0.9}, {"haptics", true}}));
    ASSERT_TRUE(second.set({{"sfxVolume", 0.4}}, {{"musicVolume", 0.7}, {"haptics", false}}));
    ASSERT_TRUE(first.set({{"haptics", false}}, {{"sfxVolume", 0.9}}));
    EXPECT_EQ(json::parse(readText(path)),
              (json{{"note", "keep me"}, {"musicVolume", 0.2}, {"sfxVolume", 0.4}, {"haptics", false}}));
    EXPECT_EQ(first.value("sfxVolume"), json(0.4)) << "a save brings in what the file holds now";
    // A key once changed here keeps being written as this copy has it.
    ASSERT_TRUE(second.set({}, {}));
    EXPECT_EQ(json::parse(readText(path))["sfxVolume"], json(0.4));
}

// A file nested absurdly deep used to crash the game at every start (nlohmann's copy and
// dump recurse once per level) or grow to gigabytes at the first change. It is damaged now:
// the store starts empty and the file is moved aside whole.
TEST(JsonFileKeyValueStore, AFileNestedTooDeeplyIsDamaged) {
    for (std::size_t depth : {65u, 5'000u, 150'000u}) {
        TempFolder dir;
        auto path = dir / "settings.json";
        const std::string text = R"({"musicVolume": 0.5, "x": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
        writeText(path, text);
        JsonFileKeyValueStore store(path);
        EXPECT_FALSE(store.value("musicVolume")) << depth;
        EXPECT_TRUE(store.file().isDamaged());
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(store.set({{"sfxVolume", 0.3}}));
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(json::parse(readText(path)), (json{{"sfxVolume", 0.3}}));
        ASSERT_TRUE(store.file().movedAsideTo());
        EXPECT_EQ(readText(*store.file().movedAsideTo()), text);
    }
}

TEST(JsonFileKeyValueStore, ALinkedFileStaysALink) {
    TempFolder dir;
    writeText(dir / "dotfiles" / "settings.json", R"({"haptics": true})");
    std::filesystem::create_directories(dir / "config");
    std::filesystem::create_symlink(dir / "dotfiles" / "settings.json", dir / "config" / "settings.json");
    JsonFileKeyValueStore store(dir / "config" / "settings.json");
    EXPECT_EQ(store.value("haptics"), json(true));
    ASSERT_TRUE(store.set({{"haptics", false}}));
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

}  // namespace
}  // namespace qv
