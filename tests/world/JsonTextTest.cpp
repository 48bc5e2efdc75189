#include <gtest/gtest.h>

#include <string>

#include "json/JsonText.h"
#include "world/RunResult.h"

namespace qv {
namespace {

std::string nested(int depth, const std::string& inner = "1") {
    return std::string(static_cast<std::size_t>(depth), '[') + inner + std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonText, DepthIsCountedOutsideStringsOnly) {
    const struct {
        const char* text;
        int depth;
    } cases[] = {
        {"1", 0},
        {"[]", 1},
        {R"({"a": [1, {"b": 2}], "c": {}})", 3},
        {R"("[[[[")", 0},
        {R"(["\"[[", "]]"])", 1},
        {R"({"a\\": [[]]})", 3},
        {"]]]][", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(json::nestingDepth(c.text), c.depth) << c.text;
}

// nlohmann reads any depth and then recurses once per level to copy, compare or print the
// value: a file nested 150,000 deep crashed whoever touched it.
TEST(JsonText, TextNestedPastTheLimitIsRefusedBeforeItIsParsed) {
    EXPECT_TRUE(json::parseText(nested(json::kMaxDepth)));
    std::string error;
    for (int depth : {json::kMaxDepth + 1, 5'000, 150'000, 1'000'000}) {
        EXPECT_FALSE(json::parseText(nested(depth), &error)) << depth;
        EXPECT_EQ(error, "nested deeper than 64 levels");
        const std::string object = R"({"musicVolume": )" + nested(depth) + "}";
        EXPECT_FALSE(json::parseText(object)) << depth;
    }
    EXPECT_FALSE(json::parseText("[1,", &error));
    EXPECT_EQ(error, "not valid JSON");
}

// nlohmann takes a NUL byte for the end of the text: whatever follows would be dropped
// without a word. A text holding one is refused whole.
TEST(JsonText, TextWithANulByteIsRefused) {
    std::string error;
    EXPECT_FALSE(json::parseText(std::string("[1, 2]\0[3, 4]", 13), &error));
    EXPECT_EQ(error, "it holds a NUL byte");
    EXPECT_FALSE(json::parseText(std::string("[1, 2]\0", 7)));
    EXPECT_TRUE(json::parseText(R"(["\u0000"])")) << "an escaped NUL in a text is no NUL byte";
}

TEST(JsonText, EveryRecordReaderIsBounded) {
    std::string error;
    EXPECT_FALSE(runResultFromJsonText(R"({"id": )" + nested(200'000) + "}", &error));
    EXPECT_EQ(error, "nested deeper than 64 levels");
}

}  // namespace
}  // namespace qv
