/*
 * Draws 64 random ids and checks their text: the version digit 4 at index 14, a variant digit of
 * 8, 9, A or B at index 19, and no repeats.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "scene/RandomUuid.h"

namespace qv {
namespace {

TEST(RandomUuid, CarriesTheVersionAndVariantAndDiffersEachTime) {
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) {
        const Uuid id = randomUuid();
        const std::string text = id.uuidString();
        EXPECT_EQ(text[14], '4') << text;
        EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 64u);
}

}  // namespace
}  // namespace qv
