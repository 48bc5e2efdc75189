#pragma once

// The small values that describe a run: class, trail, mode, outcome and the configuration
// the world is started with.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

namespace qv {

// Each enumeration is stored and looked up by its case name (its raw value).

enum class PlayerClass { knight, archer, alchemist };
inline constexpr std::array<PlayerClass, 3> kAllPlayerClasses = {PlayerClass::knight, PlayerClass::archer,
                                                                 PlayerClass::alchemist};
std::string_view rawValue(PlayerClass value);
// How the class is named to the player: "Knight".
std::string_view displayName(PlayerClass value);
// Exact, case-sensitive match of the case name; none for anything else.
std::optional<PlayerClass> playerClassFromRawValue(std::string_view raw);

enum class TrailStyle { none, ember, aurora, prism };
inline constexpr std::array<TrailStyle, 4> kAllTrailStyles = {TrailStyle::none, TrailStyle::ember,
                                                              TrailStyle::aurora, TrailStyle::prism};
std::string_view rawValue(TrailStyle value);
std::string_view displayName(TrailStyle value);
std::optional<TrailStyle> trailStyleFromRawValue(std::string_view raw);

enum class RunOutcome { victory, death };
inline constexpr std::array<RunOutcome, 2> kAllRunOutcomes = {RunOutcome::victory, RunOutcome::death};
std::string_view rawValue(RunOutcome value);
std::optional<RunOutcome> runOutcomeFromRawValue(std::string_view raw);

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
    PlayerClass playerClass = PlayerClass::knight;
    TrailStyle trail = TrailStyle::none;  // cosmetic only: the simulation never reads it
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
