#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qv {

// The text of a key-value store's file: one JSON object of named values. The reader accepts
// only what the store keeps and writes back as it found it: numbers, Booleans, texts, nulls,
// lists of those and objects of such values, under keys and in texts of sane length, with few
// lists and objects. Anything else (a list of objects, a key of megabytes, thousands of empty
// objects) is refused as a whole, so the file is set aside as damaged
// rather than rewritten into something else; and what is written is compact and never larger
// than the reader accepts.
struct KeyValueText {
    static constexpr std::size_t kMaxBytes = std::size_t{256} << 10;
    static constexpr std::size_t kMaxKeyBytes = 256;
    static constexpr std::size_t kMaxTextBytes = std::size_t{16} << 10;
    static constexpr std::size_t kMaxListLength = 1024;
    static constexpr std::size_t kMaxContainers = 256;

    // The object in `text`; none, and `error` (when given) says why, for anything else.
    static std::optional<nlohmann::json> read(std::string_view text, std::string* error = nullptr);
    // The text of `object` (a single line and a newline); none, and `error` says why, when it
    // cannot be written (a text that is not UTF-8) or would be larger than the reader accepts.
    static std::optional<std::string> write(const nlohmann::json& object, std::string* error = nullptr);
};

}  // namespace qv
