#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qv::json {

// No file of ours nests deeper than a handful of levels; a text nested far deeper is hostile
// or broken, and nlohmann's copy, compare and dump recurse once per level.
inline constexpr int kMaxDepth = 64;

// How deeply the arrays and objects of a JSON text nest, counting brackets outside strings
// without building anything (so it never recurses, whatever the text). Stops counting as soon
// as `limit` is passed and answers limit + 1.
int nestingDepth(std::string_view text, int limit = kMaxDepth);

// Parses a whole JSON text that nests at most kMaxDepth levels. None (and `error`, when
// given, says why) for text that is not JSON or nests deeper, or that holds a NUL byte (the
// parser would take it for the end and drop whatever follows). Every JSON the game or the lab
// reads goes through here, so nothing deeper ever reaches a recursive copy or dump.
std::optional<nlohmann::json> parseText(std::string_view text, std::string* error = nullptr);

// The same, with `filter` seeing every value as it is read (nlohmann's parser callback): a
// value it answers false for is dropped there and then, so a reader can keep what it needs of
// a long text without ever holding the rest.
std::optional<nlohmann::json> parseText(std::string_view text, const nlohmann::json::parser_callback_t& filter,
                                        std::string* error = nullptr);

}  // namespace qv::json
