/*
 * Pins the texts, equality rules and JSON form of the values that describe a run before it starts.
 * The enumeration tests go from value to text and back, and the mode tests do the same through
 * JSON objects. The reading tests then feed malformed input to the same readers, which answer
 * nullopt and, when given a string pointer, leave a message there. Messages are matched by
 * substring, so the rest of their wording stays free to change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "world/RunConfig.h"

namespace qv {
namespace {

TEST(RunEnumerations, RawTextsAndDisplayNames) {
    std::vector<std::string> classes;
    // Joining both texts of a value and comparing whole lists also fixes the order and number of
    // entries in the array, so adding or moving a class fails here.
    for (auto c : kAllPlayerClasses) classes.push_back(std::string(rawValue(c)) + "/" + std::string(displayName(c)));
    EXPECT_EQ(classes, (std::vector<std::string>{"knight/Knight", "archer/Archer", "alchemist/Alchemist"}));
    std::vector<std::string> trails;
    for (auto t : kAllTrailStyles) trails.push_back(std::string(rawValue(t)) + "/" + std::string(displayName(t)));
    EXPECT_EQ(trails, (std::vector<std::string>{"none/No Trail", "ember/Ember", "aurora/Aurora", "prism/Prism"}));
    EXPECT_EQ(rawValue(RunOutcome::victory), "victory");
    EXPECT_EQ(rawValue(RunOutcome::death), "death");
}

TEST(RunEnumerations, LookupIsExact) {
    EXPECT_EQ(trailStyleFromRawValue("ember"), TrailStyle::ember);
    EXPECT_EQ(trailStyleFromRawValue("Ember"), std::nullopt);
    EXPECT_EQ(trailStyleFromRawValue(" ember"), std::nullopt);
    // An empty text is no match either; it does not fall back to TrailStyle::none, whose raw text
    // is "none".
    EXPECT_EQ(trailStyleFromRawValue(""), std::nullopt);
    EXPECT_EQ(playerClassFromRawValue("alchemist"), PlayerClass::alchemist);
    EXPECT_EQ(playerClassFromRawValue("Knight"), std::nullopt);
    EXPECT_EQ(runOutcomeFromRawValue("death"), RunOutcome::death);
    EXPECT_EQ(runOutcomeFromRawValue("win"), std::nullopt);
}

TEST(RunMode, TitlesAndEquality) {
    EXPECT_EQ(RunMode::daily(1, "2026-12-10").title(), "DAILY DUNGEON #1");
    EXPECT_EQ(RunMode::daily(12, "2026-12-21").title(), "DAILY DUNGEON #12");
    EXPECT_EQ(RunMode::practice().title(), "PRACTICE RUN");
    EXPECT_EQ(RunMode::daily(1, "2026-12-10"), RunMode::daily(1, "2026-12-10"));
    EXPECT_NE(RunMode::daily(1, "2026-12-10"), RunMode::daily(2, "2026-12-10"));
    EXPECT_NE(RunMode::daily(1, "2026-12-10"), RunMode::daily(1, "2026-12-11"));
    EXPECT_NE(RunMode::daily(1, "2026-12-10"), RunMode::practice());
    // Equality looks at the day fields for daily runs but not for practice, so a leftover day
    // number of 5 must not make two practice modes differ.
    RunMode stray = RunMode::practice();
    stray.dayNumber = 5;
    EXPECT_EQ(stray, RunMode::practice());
}

TEST(RunMode, JsonForm) {
    EXPECT_EQ(toJson(RunMode::practice()).dump(), R"({"practice":{}})");
    EXPECT_EQ(toJson(RunMode::daily(1, "2026-12-10")), nlohmann::json::parse(R"({"daily":{"dayNumber":1,"dayKey":"2026-12-10"}})"));
    // The day number and key are carried as they are, without a range or format check: a negative
    // number, an empty key and the largest 64-bit value all have to come back equal.
    for (const RunMode& m : {RunMode::practice(), RunMode::daily(-3, ""), RunMode::daily(INT64_MAX, "x")}) {
        EXPECT_EQ(runModeFromJson(toJson(m)), m);
    }
}

TEST(RunMode, JsonReading) {
    // The count covers recognised keys, not all keys. An object with "daily" and "extra" counts
    // one and is read, {"extra":1} counts none, and "practice" beside "daily" counts two; the last
    // two get this message.
    const std::string kKeys = "Invalid number of keys found, expected one.";
    struct Case { const char* text; std::optional<RunMode> mode; std::string error; };
    // For failing cases, error is a fragment the message must contain, mostly the name of the
    // offending field. 9223372036854775808 is one above the signed 64-bit maximum; the parser
    // holds it as unsigned, so the reader has to check the range instead of converting.
    const std::vector<Case> cases = {
        {R"({"practice":{}})", RunMode::practice(), ""},
        {R"({"practice":{"x":1}})", RunMode::practice(), ""},
        {R"({"daily":{"dayNumber":1,"dayKey":"2026-12-10"},"extra":true})", RunMode::daily(1, "2026-12-10"), ""},
        {R"({"daily":{"dayNumber":7,"dayKey":"2026-12-16","more":null}})", RunMode::daily(7, "2026-12-16"), ""},
        {R"({})", std::nullopt, kKeys},
        {R"({"extra":1})", std::nullopt, kKeys},
        {R"({"practice":{},"daily":{"dayNumber":1,"dayKey":"2026-12-10"}})", std::nullopt, kKeys},
        {R"({"daily":{"dayKey":"2026-12-10"}})", std::nullopt, "dayNumber"},
        {R"({"daily":{"dayNumber":1}})", std::nullopt, "dayKey"},
        {R"({"daily":{"dayNumber":1.5,"dayKey":"2026-12-10"}})", std::nullopt, "dayNumber"},
        {R"({"daily":{"dayNumber":"1","dayKey":"2026-12-10"}})", std::nullopt, "dayNumber"},
        {R"({"daily":{"dayNumber":9223372036854775808,"dayKey":"2026-12-10"}})", std::nullopt, "dayNumber"},
        {R"({"daily":{"dayNumber":1,"dayKey":20261210}})", std::nullopt, "dayKey"},
        {R"({"daily":[1,"2026-12-10"]})", std::nullopt, "daily"},
        {R"({"practice":null})", std::nullopt, "practice"},
        {R"({"practice":[]})", std::nullopt, "practice"},
        {R"("practice")", std::nullopt, "object"},
        {R"(null)", std::nullopt, "object"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(runModeFromJson(nlohmann::json::parse(c.text), &error), c.mode) << c.text;
        if (!c.mode) {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
        }
    }
}

TEST(RunEnumerations, JsonReadingIsStrict) {
    EXPECT_EQ(toJson(PlayerClass::archer), "archer");
    EXPECT_EQ(toJson(TrailStyle::prism), "prism");
    EXPECT_EQ(toJson(RunOutcome::death), "death");
    EXPECT_EQ(playerClassFromJson("archer"), PlayerClass::archer);
    EXPECT_EQ(trailStyleFromJson("aurora"), TrailStyle::aurora);
    EXPECT_EQ(runOutcomeFromJson("victory"), RunOutcome::victory);
    std::string error;
    EXPECT_EQ(playerClassFromJson("wizard", &error), std::nullopt);
    EXPECT_NE(error.find("wizard"), std::string::npos);
    // A number is refused even where it could pass as a position in the enumeration; the raw text
    // is the sole accepted form.
    EXPECT_EQ(playerClassFromJson(0), std::nullopt);
    EXPECT_EQ(trailStyleFromJson("Prism"), std::nullopt);
    EXPECT_EQ(runOutcomeFromJson(nullptr), std::nullopt);
}

TEST(RunConfig, DefaultsAndEquality) {
    RunConfig c;
    EXPECT_EQ(c.mode, RunMode::practice());
    EXPECT_EQ(c.playerClass, PlayerClass::knight);
    EXPECT_EQ(c.trail, TrailStyle::none);
    EXPECT_FALSE(c.assist);
    EXPECT_FALSE(c.fragile);
    RunConfig d = c;
    // Changing nothing but the seed must break equality, which also shows that the default seed is
    // not the maximum.
    d.seed = UINT64_MAX;
    EXPECT_NE(c, d);
}

}  // namespace
}  // namespace qv
