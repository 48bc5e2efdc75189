#include <gtest/gtest.h>

#include <string>

#include "platform/storage/KeyValueText.h"

namespace qv {
namespace {

using nlohmann::json;

TEST(KeyValueText, ReadsWhatTheStoreKeepsAndWritesItBackCompact) {
    const std::string text = R"({
  "musicVolume": 0.25,
  "haptics": false,
  "selectedClass": "archer",
  "future": {"nested": [1, 2, "three", null]}
})";
    const auto object = KeyValueText::read(text);
    ASSERT_TRUE(object);
    const auto written = KeyValueText::write(*object);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, R"({"future":{"nested":[1,2,"three",null]},"haptics":false,"musicVolume":0.25,"selectedClass":"archer"})"
                        "\n");
    EXPECT_EQ(KeyValueText::read(*written), object);
}

// What the store would not keep as it is is refused whole (the file is then set aside as
// damaged), never read in part and rewritten as something else.
TEST(KeyValueText, RefusesWhatItWouldNotKeep) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"not an object", "[1, 2]"},
        {"a list of objects", R"({"list": [{}, {}]})"},
        {"a list of lists", R"({"list": [[1], [2]]})"},
        {"a huge key", "{\"" + std::string(KeyValueText::kMaxKeyBytes + 1, 'k') + "\": 1}"},
        {"a huge key within an object", "{\"a\": {\"" + std::string(KeyValueText::kMaxKeyBytes + 1, 'k') + "\": 1}}"},
        {"a huge text", "{\"note\": \"" + std::string(KeyValueText::kMaxTextBytes + 1, 't') + "\"}"},
        {"a long list", [] {
             std::string t = "{\"list\": [0";
             for (std::size_t i = 0; i < KeyValueText::kMaxListLength; ++i) t += ",0";
             return t + "]}";
         }()},
        {"thousands of objects", [] {
             std::string t = "{";
             for (int i = 0; i < 300; ++i) t += "\"k" + std::to_string(i) + "\": {},";
             t.back() = '}';
             return t;
         }()},
        {"more bytes than the store keeps", "{\"a\": \"" + std::string(KeyValueText::kMaxBytes, ' ') + "\"}"},
        {"text after a NUL byte", std::string("{\"a\": 1}\0{\"b\": 2}", 17)},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(KeyValueText::read(c.text, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// Numbers written out in full can be longer than they were read ("1e5" is 100000.0): a text
// that would grow past what the reader accepts is not written.
TEST(KeyValueText, NeverWritesMoreThanItReads) {
    json object = json::object();
    // Each key is some 15 bytes written: enough of them to pass the limit.
    for (std::size_t i = 0; i < KeyValueText::kMaxBytes / 10; ++i) object["k" + std::to_string(i)] = 1e300;
    std::string error;
    EXPECT_FALSE(KeyValueText::write(object, &error));
    EXPECT_NE(error.find("larger"), std::string::npos) << error;
    EXPECT_FALSE(KeyValueText::write(json{{"bad", std::string("\xff")}}));
}

}  // namespace
}  // namespace qv
