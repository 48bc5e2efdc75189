#include "world/RunConfig.h"

#include <nlohmann/json.hpp>

#include "world/JsonRead.h"

namespace qv {

namespace {

constexpr std::array<std::string_view, 3> kClassRaw{"knight", "archer", "alchemist"};
constexpr std::array<std::string_view, 3> kClassDisplay{"Knight", "Archer", "Alchemist"};
constexpr std::array<std::string_view, 4> kTrailRaw{"none", "ember", "aurora", "prism"};
constexpr std::array<std::string_view, 4> kTrailDisplay{"No Trail", "Ember", "Aurora", "Prism"};
constexpr std::array<std::string_view, 2> kOutcomeRaw{"victory", "death"};

constexpr std::array<RGB, 3> kEmber{Palette::orange, Palette::gold, Palette::red};
constexpr std::array<RGB, 3> kAurora{Palette::lime, Palette::cyan, Palette::blue};
constexpr std::array<RGB, 4> kPrism{Palette::magenta, Palette::cyan, Palette::gold, Palette::lime};

template <class E, std::size_t N>
std::optional<E> lookup(const std::array<std::string_view, N>& names, std::string_view text) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == text) return E(static_cast<typename E::Value>(i));
    }
    return std::nullopt;
}

template <class E, std::size_t N>
E readNamed(const std::array<std::string_view, N>& names, const nlohmann::json& v, std::string_view key,
            std::string_view typeName) {
    const std::string& text = json::asString(v, key);
    if (auto e = lookup<E>(names, text)) return *e;
    json::fail("\"" + std::string(key) + "\" names no " + std::string(typeName) + ": \"" + text + "\"");
}

}  // namespace

std::string_view PlayerClass::rawValue() const { return kClassRaw[value]; }
std::string_view PlayerClass::displayName() const { return kClassDisplay[value]; }
std::optional<PlayerClass> PlayerClass::fromRawValue(std::string_view text) {
    return lookup<PlayerClass>(kClassRaw, text);
}

std::string_view TrailStyle::rawValue() const { return kTrailRaw[value]; }
std::string_view TrailStyle::displayName() const { return kTrailDisplay[value]; }
std::span<const RGB> TrailStyle::colors() const {
    switch (value) {
        case none: return {};
        case ember: return kEmber;
        case aurora: return kAurora;
        case prism: return kPrism;
    }
    return {};
}
std::optional<TrailStyle> TrailStyle::fromRawValue(std::string_view text) {
    return lookup<TrailStyle>(kTrailRaw, text);
}

std::string_view RunOutcome::rawValue() const { return kOutcomeRaw[value]; }
std::optional<RunOutcome> RunOutcome::fromRawValue(std::string_view text) {
    return lookup<RunOutcome>(kOutcomeRaw, text);
}

std::string RunMode::title() const {
    if (kind == Kind::practice) return "PRACTICE RUN";
    return "DAILY DUNGEON #" + std::to_string(dayNumber);
}

nlohmann::json toJson(PlayerClass value) { return std::string(value.rawValue()); }
nlohmann::json toJson(TrailStyle value) { return std::string(value.rawValue()); }
nlohmann::json toJson(RunOutcome value) { return std::string(value.rawValue()); }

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
    if (daily == practice) {
        fail("\"" + std::string(key) + "\" is no RunMode: Invalid number of keys found, expected one.");
    }
    if (practice) {
        asObject(v["practice"], "practice");
        return RunMode::practice();
    }
    const nlohmann::json& d = asObject(v["daily"], "daily");
    const std::int64_t dayNumber = asInt64(member(d, "dayNumber"), "dayNumber", INT64_MIN, INT64_MAX);
    const std::string& dayKey = getString(d, "dayKey");
    return RunMode::daily(dayNumber, dayKey);
}

}  // namespace json

std::optional<PlayerClass> playerClassFromJson(const nlohmann::json& j, std::string* error) {
    return json::readJson([&] { return json::readPlayerClass(j, "playerClass"); }, error);
}
std::optional<TrailStyle> trailStyleFromJson(const nlohmann::json& j, std::string* error) {
    return json::readJson([&] { return json::readTrailStyle(j, "trail"); }, error);
}
std::optional<RunOutcome> runOutcomeFromJson(const nlohmann::json& j, std::string* error) {
    return json::readJson([&] { return json::readRunOutcome(j, "outcome"); }, error);
}
std::optional<RunMode> runModeFromJson(const nlohmann::json& j, std::string* error) {
    return json::readJson([&] { return json::readRunMode(j, "mode"); }, error);
}

}  // namespace qv
