/*
 * Pins down the random generator, the two hash functions and the vector helpers. The generator
 * tests work by copying it: a copy shares the state but not later draws, so it can predict or
 * check what the original does next. Fixed expected numbers make a change of algorithm show up
 * even when the results still look random.
 */
#include <gtest/gtest.h>

#include <vector>

#include "world/SeededRandom.h"
#include "world/Vec2.h"

#include <nlohmann/json.hpp>

namespace qv {
namespace {

TEST(SeededRandom, FirstDrawsFromSeedZero) {
    auto r = SeededRandom::init(0);
    std::vector<std::int64_t> got;
    for (int i = 0; i < 5; ++i) got.push_back(r.nextInt(100));
    EXPECT_EQ(got, (std::vector<std::int64_t>{60, 74, 10, 41, 73}));
}

// A bound of 1 leaves only the answer 0, yet the state must advance by exactly one next(), so the
// stream does not depend on the bound here.
TEST(SeededRandom, NextIntOfOneStillDraws) {
    auto r = SeededRandom::init(7);
    auto copy = r;
    EXPECT_EQ(r.nextInt(1), 0);
    copy.next();
    EXPECT_EQ(r, copy);
}

TEST(SeededRandom, CopiesContinueTheSameStream) {
    auto a = SeededRandom::init(12345);
    for (int i = 0; i < 10; ++i) a.next();
    auto b = a;
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.next(), b.next());
    EXPECT_EQ(SeededRandom::init(99).next(), SeededRandom::init(99).next());
}

TEST(SeededRandom, WeightedIndexWithoutDrawing) {
    struct Case { std::vector<std::int64_t> weights; };
    // No weights, a total of 0 and a total of -1: each gives index 0 and leaves the state alone.
    for (const auto& c : {Case{{}}, Case{{0, 0}}, Case{{-3, 2}}}) {
        auto r = SeededRandom::init(3);
        const auto before = r;
        EXPECT_EQ(r.weightedIndex(c.weights), 0u);
        EXPECT_EQ(r, before);
    }
}

TEST(SeededRandom, WeightedIndexFollowsTheWeights) {
    auto r = SeededRandom::init(5);
    // Even a draw of 0 must skip the weight of zero.
    const std::vector<std::int64_t> zeroFirst{0, 5};
    for (int i = 0; i < 50; ++i) EXPECT_EQ(r.weightedIndex(zeroFirst), 1u);

    // With the same stream, nextInt(100) < 70 must pick index 0, and so on by band.
    const std::vector<std::int64_t> weights{70, 24, 5, 1};
    for (int i = 0; i < 2000; ++i) {
        auto probe = r;
        const auto c = probe.nextInt(100);
        // The running totals are 70, 94, 99 and 100, so a draw of 93 gives index 1 and 94 gives
        // index 2.
        const std::size_t expected = c < 70 ? 0 : c < 94 ? 1 : c < 99 ? 2 : 3;
        ASSERT_EQ(r.weightedIndex(weights), expected);
    }
}

TEST(SeededRandom, NextDoubleStaysBelowOne) {
    // Starts with every state bit set, an extreme case for rounding up to 1.0.
    auto r = SeededRandom::fromState(~0ULL, ~0ULL, ~0ULL, ~0ULL);
    for (int i = 0; i < 1000; ++i) {
        double d = r.nextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
}

TEST(SeededRandomDeath, BadBoundsStopTheProgram) {
    auto r = SeededRandom::init(1);
    EXPECT_DEATH(r.nextInt(0), "not positive");
    EXPECT_DEATH(r.nextInt(-4), "not positive");
    // The sum of these two no longer fits in 64 signed bits.
    const std::vector<std::int64_t> huge{INT64_MAX, 1};
    EXPECT_DEATH(r.weightedIndex(huge), "overflow");
}

TEST(Hashing, KnownValues) {
    EXPECT_EQ(fnv1a64(""), 0xCBF29CE484222325ULL);
    EXPECT_EQ(fnv1a64("a"), 0xAF63DC4C8601EC8CULL);
    EXPECT_EQ(splitmix64(0), 0ULL);
    // The second argument carries on from an earlier hash, so text can be hashed in pieces.
    EXPECT_EQ(fnv1a64("bc", fnv1a64("a")), fnv1a64("abc"));
}

TEST(Vec2, NormalisingGuardsTinyVectors) {
    EXPECT_EQ(Vec2(0, 0).normalized(), Vec2(0, 0));
    EXPECT_EQ(Vec2(1e-10, 0).normalized(), Vec2(0, 0));
    EXPECT_EQ(Vec2(3, 4).normalized(), Vec2(0.6, 0.8));
    EXPECT_FALSE(Vec2(std::nan(""), 0) == Vec2(std::nan(""), 0));
}

// Both fields are required and must be numbers, not text; the error names the missing one. Whole
// values are written with ".0".
TEST(Vec2, JsonForm) {
    auto v = vec2FromJson(nlohmann::json::parse(R"({"x": 1.5, "y": -2})"));
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, Vec2(1.5, -2.0));
    std::string error;
    EXPECT_FALSE(vec2FromJson(nlohmann::json::parse(R"({"x": 1.5})"), &error));
    EXPECT_NE(error.find("\"y\""), std::string::npos);
    EXPECT_FALSE(vec2FromJson(nlohmann::json::parse(R"({"x": "1", "y": 2})")));
    EXPECT_EQ(toJson(Vec2(1, 2)).dump(), R"({"x":1.0,"y":2.0})");
}

}  // namespace
}  // namespace qv
