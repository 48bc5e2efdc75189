#pragma once

// The small values that describe a run: class, trail, mode, outcome and the configuration
// the world is started with.
//
// The enumerations are structs around a plain enum so that they can carry their own texts
// and lookups (PlayerClass::fromRawValue, TrailStyle::colors) while still reading and
// switching like an enum: `cls == PlayerClass::archer`, `switch (trail) { case TrailStyle::ember: }`.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "art/Palette.h"

namespace qv {

struct PlayerClass {
    enum Value : std::uint8_t { knight, archer, alchemist };
    Value value = knight;

    constexpr PlayerClass() = default;
    constexpr PlayerClass(Value v) : value(v) {}
    constexpr operator Value() const { return value; }

    static constexpr std::array<Value, 3> allCases{knight, archer, alchemist};

    // The stored and JSON text: the case name.
    std::string_view rawValue() const;
    // How the class is named to the player.
    std::string_view displayName() const;
    // Exact, case-sensitive match of the raw text; none for anything else.
    static std::optional<PlayerClass> fromRawValue(std::string_view text);
};

struct TrailStyle {
    enum Value : std::uint8_t { none, ember, aurora, prism };
    Value value = none;

    constexpr TrailStyle() = default;
    constexpr TrailStyle(Value v) : value(v) {}
    constexpr operator Value() const { return value; }

    static constexpr std::array<Value, 4> allCases{none, ember, aurora, prism};

    std::string_view rawValue() const;
    std::string_view displayName() const;
    // The particle and swatch colours, in order; empty for no trail.
    std::span<const RGB> colors() const;
    static std::optional<TrailStyle> fromRawValue(std::string_view text);
};

struct RunOutcome {
    enum Value : std::uint8_t { victory, death };
    Value value = victory;

    constexpr RunOutcome() = default;
    constexpr RunOutcome(Value v) : value(v) {}
    constexpr operator Value() const { return value; }

    static constexpr std::array<Value, 2> allCases{victory, death};

    std::string_view rawValue() const;
    static std::optional<RunOutcome> fromRawValue(std::string_view text);
};

// Daily (with the day it belongs to) or practice.
struct RunMode {
    enum class Kind : std::uint8_t { daily, practice };
    Kind kind = Kind::practice;
    std::int64_t dayNumber = 0;  // daily only
    std::string dayKey;          // daily only

    static RunMode daily(std::int64_t dayNumber, std::string dayKey) {
        return RunMode{Kind::daily, dayNumber, std::move(dayKey)};
    }
    static RunMode practice() { return RunMode{}; }

    bool isDaily() const { return kind == Kind::daily; }
    // "DAILY DUNGEON #12" or "PRACTICE RUN".
    std::string title() const;

    // Practice modes are all alike; daily modes compare their day.
    friend bool operator==(const RunMode& a, const RunMode& b) {
        if (a.kind != b.kind) return false;
        return a.kind == Kind::practice || (a.dayNumber == b.dayNumber && a.dayKey == b.dayKey);
    }
};

// What a run is started with; the world keeps it unchanged for the whole run.
struct RunConfig {
    RunMode mode;
    std::uint64_t seed = 0;
    PlayerClass playerClass;
    TrailStyle trail;        // cosmetic only: the simulation never reads it
    bool assist = false;     // the player takes no damage
    bool fragile = false;    // the player starts with one half-heart

    friend bool operator==(const RunConfig&, const RunConfig&) = default;
};

// JSON forms. Enumerations are written as their raw text; a RunMode as {"daily":{...}} or
// {"practice":{}}. Readers give none with a message on anything else.
nlohmann::json toJson(PlayerClass value);
nlohmann::json toJson(TrailStyle value);
nlohmann::json toJson(RunOutcome value);
nlohmann::json toJson(const RunMode& mode);
std::optional<PlayerClass> playerClassFromJson(const nlohmann::json& j, std::string* error = nullptr);
std::optional<TrailStyle> trailStyleFromJson(const nlohmann::json& j, std::string* error = nullptr);
std::optional<RunOutcome> runOutcomeFromJson(const nlohmann::json& j, std::string* error = nullptr);
std::optional<RunMode> runModeFromJson(const nlohmann::json& j, std::string* error = nullptr);

namespace json {
// The same readers for use inside a larger record's reader: they throw JsonReadError
// naming the key (see JsonRead.h).
PlayerClass readPlayerClass(const nlohmann::json& v, std::string_view key);
TrailStyle readTrailStyle(const nlohmann::json& v, std::string_view key);
RunOutcome readRunOutcome(const nlohmann::json& v, std::string_view key);
RunMode readRunMode(const nlohmann::json& v, std::string_view key);
}  // namespace json

}  // namespace qv
