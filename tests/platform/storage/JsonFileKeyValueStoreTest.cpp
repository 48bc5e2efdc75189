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

}  // namespace
}  // namespace qv
