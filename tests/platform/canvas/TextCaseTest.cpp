/*
 * Checks that upperCased changes only ASCII letters and leaves digits, signs, a multi-byte
 * character and empty text alone.
 */
#include <gtest/gtest.h>

#include "platform/canvas/TextCase.h"

namespace qv {
namespace {

TEST(TextCase, RaisesAsciiLettersAndKeepsEveryOtherByte) {
    EXPECT_EQ(upperCased("Knight"), "KNIGHT");
    EXPECT_EQ(upperCased("Ember Blade \u00B7 +2 dmg"), "EMBER BLADE \u00B7 +2 DMG");
    EXPECT_EQ(upperCased(""), "");
}

}  // namespace
}  // namespace qv
