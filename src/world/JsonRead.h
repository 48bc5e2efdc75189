#pragma once

// Strict readers for stored records. nlohmann's own get<uint64_t>() quietly accepts -1 and
// 2.5; these accept only what the record's field really is, and name the key that failed.
//
// Inside a reader they throw JsonReadError; every public reader catches it at its own
// boundary (see readJson) and hands back an optional with the message, so no exception
// leaves the world library.

#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "json/JsonText.h"

namespace qv::json {

using nlohmann::json;

struct JsonReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void fail(std::string_view what) { throw JsonReadError(std::string(what)); }

// "\"key\" must ...": built by appending (GCC 12 warns falsely on "literal" + std::string
// once inlined at -O3).
[[noreturn]] inline void failKey(std::string_view key, std::string_view what) {
    std::string message;
    message.reserve(key.size() + what.size() + 3);
    message.append("\"").append(key).append("\" ").append(what);
    throw JsonReadError(message);
}

inline const json& member(const json& j, std::string_view key) {
    if (!j.is_object()) {
        std::string message("expected an object holding \"");
        message.append(key).append("\"");
        fail(message);
    }
    auto it = j.find(key);
    if (it == j.end()) {
        std::string message("missing key \"");
        message.append(key).append("\"");
        fail(message);
    }
    return *it;
}

inline bool has(const json& j, std::string_view key) {
    return j.is_object() && j.find(key) != j.end() && !j.find(key)->is_null();
}

inline std::uint64_t asUInt64(const json& v, std::string_view key) {
    if (!v.is_number_unsigned()) {
        if (v.is_number_integer() && v.get<std::int64_t>() >= 0) return v.get<std::uint64_t>();
        failKey(key, "must be a whole number from 0 to 2^64-1");
    }
    return v.get<std::uint64_t>();
}

inline std::int64_t asInt64(const json& v, std::string_view key, std::int64_t lo, std::int64_t hi) {
    std::int64_t value = 0;
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT64_MAX)) failKey(key, "is out of range");
        value = static_cast<std::int64_t>(u);
    } else if (v.is_number_integer()) {
        value = v.get<std::int64_t>();
    } else {
        failKey(key, "must be a whole number");
    }
    if (value < lo || value > hi) failKey(key, "is out of range");
    return value;
}

inline int asInt(const json& v, std::string_view key, int lo = INT32_MIN, int hi = INT32_MAX) {
    return static_cast<int>(asInt64(v, key, lo, hi));
}

// Any JSON number, but finite (JSON itself cannot hold NaN; a huge integer still could overflow).
inline double asDouble(const json& v, std::string_view key) {
    if (!v.is_number()) failKey(key, "must be a number");
    double d = v.get<double>();
    if (!std::isfinite(d)) failKey(key, "must be finite");
    return d;
}

inline bool asBool(const json& v, std::string_view key) {
    if (!v.is_boolean()) failKey(key, "must be true or false");
    return v.get<bool>();
}

inline const std::string& asString(const json& v, std::string_view key) {
    if (!v.is_string()) failKey(key, "must be a string");
    return v.get_ref<const std::string&>();
}

inline const json& asArray(const json& v, std::string_view key) {
    if (!v.is_array()) failKey(key, "must be a list");
    return v;
}

inline const json& asObject(const json& v, std::string_view key) {
    if (!v.is_object()) failKey(key, "must be an object");
    return v;
}

inline std::uint64_t getUInt64(const json& j, std::string_view key) { return asUInt64(member(j, key), key); }
inline int getInt(const json& j, std::string_view key, int lo = INT32_MIN, int hi = INT32_MAX) {
    return asInt(member(j, key), key, lo, hi);
}
inline double getDouble(const json& j, std::string_view key) { return asDouble(member(j, key), key); }
inline bool getBool(const json& j, std::string_view key) { return asBool(member(j, key), key); }
inline const std::string& getString(const json& j, std::string_view key) { return asString(member(j, key), key); }

// Runs a reader that may throw JsonReadError (or nlohmann's own errors) and turns a failure
// into none plus a message.
template <class F>
auto readJson(F&& reader, std::string* error) -> std::optional<decltype(reader())> {
    try {
        return reader();
    } catch (const JsonReadError& e) {
        if (error) *error = e.what();
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
    }
    return std::nullopt;
}

// Parses text (see parseText) and then reads it; malformed or too deeply nested text fails
// the same way.
template <class F>
auto parseAndRead(std::string_view text, F&& reader, std::string* error)
    -> std::optional<decltype(reader(std::declval<const json&>()))> {
    const std::optional<json> j = parseText(text, error);
    if (!j) return std::nullopt;
    return readJson([&] { return reader(*j); }, error);
}

}  // namespace qv::json
