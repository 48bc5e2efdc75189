#pragma once

// A stored record's fields, listed once: each field names its key, the member it holds and
// how that member is read and written. The record's reader and its writer both walk the same
// list, so they cannot drift apart.
//
//   constexpr auto kFields = std::tuple{
//       Field{"coins", &RunStats::coins, field::Int64{}},
//       Field{"deathRoom", &RunStats::deathRoom, field::Optional{field::Int64{}}},
//   };
//   nlohmann::json j = writeFields(stats, kFields);
//   RunStats s = readFields<RunStats>(j, "stats", kFields);
//
// Fields are read in the order listed (the first fault found is the one reported); the
// writer's order does not show, as a JSON object keeps its members sorted by key.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "world/JsonRead.h"

namespace qv {

template <class Record, class Value, class Codec>
struct Field {
    std::string_view key;
    Value Record::*member;
    Codec codec;
};

template <class Fields, class Visit>
constexpr void forEachField(const Fields& fields, Visit&& visit) {
    std::apply([&](const auto&... field) { (visit(field), ...); }, fields);
}

namespace json {

// Writes each field into a JSON object.
template <class Record, class Fields>
nlohmann::json writeFields(const Record& record, const Fields& fields) {
    nlohmann::json j = nlohmann::json::object();
    forEachField(fields, [&](const auto& f) { f.codec.write(j, f.key, record.*f.member); });
    return j;
}

// Reads the object `v` (found under `key`) field by field.
template <class Record, class Fields>
Record readFields(const nlohmann::json& v, std::string_view key, const Fields& fields) {
    asObject(v, key);
    Record record;
    forEachField(fields, [&](const auto& f) { record.*f.member = f.codec.read(v, f.key); });
    return record;
}

}  // namespace json

// How one member is kept in a JSON object.
namespace field {

struct Int64 {
    std::int64_t lo = std::numeric_limits<std::int64_t>::min();
    std::int64_t hi = std::numeric_limits<std::int64_t>::max();
    std::int64_t read(const nlohmann::json& v, std::string_view key) const {
        return json::asInt64(json::member(v, key), key, lo, hi);
    }
    void write(nlohmann::json& j, std::string_view key, std::int64_t value) const { j[key] = value; }
};

struct UInt64 {
    std::uint64_t read(const nlohmann::json& v, std::string_view key) const { return json::getUInt64(v, key); }
    void write(nlohmann::json& j, std::string_view key, std::uint64_t value) const { j[key] = value; }
};

struct Int {
    int lo = std::numeric_limits<int>::min();
    int hi = std::numeric_limits<int>::max();
    int read(const nlohmann::json& v, std::string_view key) const { return json::getInt(v, key, lo, hi); }
    void write(nlohmann::json& j, std::string_view key, int value) const { j[key] = value; }
};

struct Int64List {
    std::int64_t lo = std::numeric_limits<std::int64_t>::min();
    std::int64_t hi = std::numeric_limits<std::int64_t>::max();
    std::vector<std::int64_t> read(const nlohmann::json& v, std::string_view key) const {
        const auto& a = json::asArray(json::member(v, key), key);
        std::vector<std::int64_t> out;
        out.reserve(a.size());
        for (const auto& e : a) out.push_back(json::asInt64(e, key, lo, hi));
        return out;
    }
    void write(nlohmann::json& j, std::string_view key, const std::vector<std::int64_t>& value) const { j[key] = value; }
};

// Reads any finite number; writes the value as it is.
struct Double {
    double read(const nlohmann::json& v, std::string_view key) const { return json::getDouble(v, key); }
    void write(nlohmann::json& j, std::string_view key, double value) const { j[key] = value; }
};

// Reads any finite number. JSON has no NaN or infinity: writes the nearest finite value
// rather than a null that could never be read back.
struct FiniteDouble {
    double read(const nlohmann::json& v, std::string_view key) const { return json::getDouble(v, key); }
    void write(nlohmann::json& j, std::string_view key, double value) const {
        if (std::isnan(value)) value = 0;
        j[key] = std::clamp(value, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
    }
};

struct Bool {
    bool read(const nlohmann::json& v, std::string_view key) const { return json::getBool(v, key); }
    void write(nlohmann::json& j, std::string_view key, bool value) const { j[key] = value; }
};

struct String {
    std::string read(const nlohmann::json& v, std::string_view key) const { return json::getString(v, key); }
    void write(nlohmann::json& j, std::string_view key, const std::string& value) const { j[key] = value; }
};

// A member with a reader of its own and a toJson overload (an enumeration, a nested record).
template <class T>
struct Via {
    T (*reader)(const nlohmann::json& v, std::string_view key);
    T read(const nlohmann::json& v, std::string_view key) const { return reader(json::member(v, key), key); }
    void write(nlohmann::json& j, std::string_view key, const T& value) const { j[key] = toJson(value); }
};

// Left out when absent (a null counts as absent).
template <class Codec>
struct Optional {
    Codec codec;
    template <class T>
    void write(nlohmann::json& j, std::string_view key, const std::optional<T>& value) const {
        if (value) codec.write(j, key, *value);
    }
    auto read(const nlohmann::json& v, std::string_view key) const
        -> std::optional<decltype(codec.read(v, key))> {
        if (!json::has(v, key)) return std::nullopt;
        return codec.read(v, key);
    }
};

}  // namespace field

}  // namespace qv
