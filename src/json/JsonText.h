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
// given, says why) for text that is not JSON or nests deeper. Every JSON the game or the lab
// reads goes through here, so nothing deeper ever reaches a recursive copy or dump.
std::optional<nlohmann::json> parseText(std::string_view text, std::string* error = nullptr);

}  // namespace qv::json
