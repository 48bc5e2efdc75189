/*
 * Turns a run's class, trail, outcome and mode into text and JSON and back. Each enum has an array
 * of raw names indexed by its numeric value: nameOf goes from value to name and lookup searches
 * the other way. The JSON form of an enum is that same raw name, while a mode is an object whose
 * key tells its kind. The readers in the json namespace throw on bad input, and the FromJson
 * functions catch that and give an empty optional with a message.
 */
#include "world/RunConfig.h"

#include <nlohmann/json.hpp>

#include "world/JsonRead.h"

namespace qv {

namespace {

// Position is the enum's number, so these arrays must keep the order of the enum's cases, and a
// raw array must agree with its display array. The raw names are what gets stored; changing one
// makes text already written with it unreadable.
constexpr std::array<std::string_view, 3> kClassRaw{"knight", "archer", "alchemist"};
constexpr std::array<std::string_view, 3> kClassDisplay{"Knight", "Archer", "Alchemist"};
constexpr std::array<std::string_view, 4> kTrailRaw{"none", "ember", "aurora", "prism"};
constexpr std::array<std::string_view, 4> kTrailDisplay{"No Trail", "Ember", "Aurora", "Prism"};
constexpr std::array<std::string_view, 2> kOutcomeRaw{"victory", "death"};

// The match is exact, including case: "archer" is found at position 1 and becomes that case, while
// "Archer" finds nothing. E cannot be deduced from the arguments, so callers name it.
template <class E, std::size_t N>
std::optional<E> lookup(const std::array<std::string_view, N>& names, std::string_view text) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == text) return static_cast<E>(i);
    }
    return std::nullopt;
}

// The text of a case; empty for a value that is no case.
template <std::size_t N, class E>
std::string_view nameOf(const std::array<std::string_view, N>& names, E value) {
    // A negative value becomes a huge index here, so the single test against N catches it too.
    const auto i = static_cast<std::size_t>(value);
    return i < N ? names[i] : std::string_view();
}

template <class E, std::size_t N>
E readNamed(const std::array<std::string_view, N>& names, const nlohmann::json& v, std::string_view key,
            std::string_view typeName) {
    const std::string& text = json::asString(v, key);
    if (auto e = lookup<E>(names, text)) return *e;
    // For key "playerClass" and text "wizard" the message reads "playerClass" names no class:
    // "wizard". fail throws, so no return is needed after it.
    json::fail("\"" + std::string(key) + "\" names no " + std::string(typeName) + ": \"" + text + "\"");
}

}  // namespace

std::string_view rawValue(PlayerClass value) { return nameOf(kClassRaw, value); }
std::string_view displayName(PlayerClass value) { return nameOf(kClassDisplay, value); }
std::optional<PlayerClass> playerClassFromRawValue(std::string_view raw) {
    return lookup<PlayerClass>(kClassRaw, raw);
}

std::string_view rawValue(TrailStyle value) { return nameOf(kTrailRaw, value); }
std::string_view displayName(TrailStyle value) { return nameOf(kTrailDisplay, value); }
std::optional<TrailStyle> trailStyleFromRawValue(std::string_view raw) {
    return lookup<TrailStyle>(kTrailRaw, raw);
}

std::string_view rawValue(RunOutcome value) { return nameOf(kOutcomeRaw, value); }
std::optional<RunOutcome> runOutcomeFromRawValue(std::string_view raw) {
    return lookup<RunOutcome>(kOutcomeRaw, raw);
}

std::string RunMode::title() const {
    // The day number appears in the title of a daily run alone.
    if (kind == Kind::practice) return "PRACTICE RUN";
    return "DAILY DUNGEON #" + std::to_string(dayNumber);
}

// Enums are stored by name rather than by number, unlike a loot rarity.
nlohmann::json toJson(PlayerClass value) { return std::string(rawValue(value)); }
nlohmann::json toJson(TrailStyle value) { return std::string(rawValue(value)); }
nlohmann::json toJson(RunOutcome value) { return std::string(rawValue(value)); }

// A practice run becomes {"practice":{}}; a daily one holds its dayNumber and dayKey in an object
// under "daily".
nlohmann::json toJson(const RunMode& mode) {
    if (mode.kind == RunMode::Kind::practice) return {{"practice", nlohmann::json::object()}};
    return {{"daily", {{"dayNumber", mode.dayNumber}, {"dayKey", mode.dayKey}}}};
}

namespace json {

PlayerClass readPlayerClass(const nlohmann::json& v, std::string_view key) {
    return readNamed<PlayerClass>(kClassRaw, v, key, "class");
}
TrailStyle readTrailStyle(const nlohmann::json& v, std::string_view key) {
    return readNamed<TrailStyle>(kTrailRaw, v, key, "trail");
}
RunOutcome readRunOutcome(const nlohmann::json& v, std::string_view key) {
    return readNamed<RunOutcome>(kOutcomeRaw, v, key, "outcome");
}

RunMode readRunMode(const nlohmann::json& v, std::string_view key) {
    asObject(v, key);
    const bool daily = v.contains("daily");
    const bool practice = v.contains("practice");
    // Equal flags mean both keys or neither. Past this check exactly one is present, which the
    // lookups below rely on, because operator[] on a const object needs the key to exist. A key
    // holding null counts as present and then fails asObject.
    if (daily == practice) {
        fail("\"" + std::string(key) + "\" is no RunMode: Invalid number of keys found, expected one.");
    }
    if (practice) {
        asObject(v["practice"], "practice");
        return RunMode::practice();
    }
    const nlohmann::json& d = asObject(v["daily"], "daily");
    // The full range is allowed, so this rejects just fractions, non-numbers and values above
    // INT64_MAX.
    const std::int64_t dayNumber = asInt64(member(d, "dayNumber"), "dayNumber", INT64_MIN, INT64_MAX);
    const std::string& dayKey = getString(d, "dayKey");
    return RunMode::daily(dayNumber, dayKey);
}

}  // namespace json

// The key passed here serves error messages alone; j is the value itself.
std::optional<PlayerClass> playerClassFromJson(const nlohmann::json& j, std::string* error) {
    return json::readJson([&] { return json::readPlayerClass(j, "playerClass"); }, error);
}
std::optional<TrailStyle> trailStyleFromJson(const nlohmann::json& j, std::string* error) {
    return json::readJson([&] { return json::readTrailStyle(j, "trail"); }, error);
}
std::optional<RunOutcome> runOutcomeFromJson(const nlohmann::json& j, std::string* error) {
    return json::readJson([&] { return json::readRunOutcome(j, "outcome"); }, error);
}
// A fault inside the mode is reported under the inner key, such as "dayNumber", rather than
// "mode".
std::optional<RunMode> runModeFromJson(const nlohmann::json& j, std::string* error) {
    return json::readJson([&] { return json::readRunMode(j, "mode"); }, error);
}

}  // namespace qv
