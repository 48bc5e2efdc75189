#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/ui/Text.h"

namespace qv::view {
namespace {

const TextSpec kLabel{.style = {.font = {FontFace::bold, 14}}, .lineLimit = 1};

std::string countdown(int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "New dungeon in %02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

// What one countdown text holds in a cache.
std::size_t bytesOfOneCountdown() {
    TextCache probe;
    probe.layout(countdown(0), kLabel, kInfinity);
    return probe.bytes();
}

TEST(TextCache, LaysOutEachTextSpecAndWidthOnce) {
    TextCache cache;
    const SharedTextBlock shared = cache.layout("PLAY DAILY", kLabel, kInfinity);
    const TextBlock& a = *shared;
    EXPECT_GT(a.width, 0);
    EXPECT_FALSE(a.empty());
    // The cached outline holds no spare room.
    EXPECT_EQ(a.outline.elements().capacity(), a.outline.elements().size());
    EXPECT_EQ(cache.layout("PLAY DAILY", kLabel, kInfinity), shared) << "the same block, not a copy";
    EXPECT_EQ(cache.layoutsMade(), 1u);
    cache.layout("PLAY DAILY", kLabel, 40);  // cut to a narrower width: another block
    TextSpec larger = kLabel;
    larger.style.font.size = 20;
    cache.layout("PLAY DAILY", larger, kInfinity);
    cache.layout("PRACTICE", kLabel, kInfinity);
    EXPECT_EQ(cache.layoutsMade(), 4u);
    EXPECT_EQ(cache.size(), 4u);
    EXPECT_GE(cache.bytes(), 4 * textBlockBytes(a));
}

TEST(TextCache, StaysWithinItsByteBoundDroppingTheLeastRecentlyUsed) {
    const std::size_t oneText = bytesOfOneCountdown();
    TextCache cache(20 * oneText, 20 * oneText);
    for (int s = 0; s < 500; ++s) {
        cache.layout(countdown(s), kLabel, kInfinity);
        if (s % 10 == 0) cache.layout(countdown(0), kLabel, kInfinity);  // kept in use
        ASSERT_LE(cache.bytes(), cache.byteLimit()) << s;
    }
    EXPECT_LT(cache.size(), 21u);
    EXPECT_GT(cache.size(), 10u);
    const std::uint64_t made = cache.layoutsMade();
    cache.layout(countdown(0), kLabel, kInfinity);
    cache.layout(countdown(499), kLabel, kInfinity);
    EXPECT_EQ(cache.layoutsMade(), made) << "the most recently used stay";
    cache.layout(countdown(1), kLabel, kInfinity);
    EXPECT_EQ(cache.layoutsMade(), made + 1) << "the least recently used went";
}

TEST(TextCache, ABlockLargerThanTheBoundIsStillGiven) {
    TextCache cache(64, 64);
    const SharedTextBlock b = cache.layout(countdown(42), kLabel, kInfinity);
    EXPECT_FALSE(b->empty());
    EXPECT_EQ(cache.size(), 1u);
    cache.layout(countdown(43), kLabel, kInfinity);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_FALSE(b->empty()) << "a block dropped from the cache lives on where it is shown";
}

TEST(TextCache, TrimKeepsWhatWasUsedSinceTheLastTrimAndRestsWithinItsRestingBound) {
    const std::size_t oneText = bytesOfOneCountdown();
    TextCache cache(1000 * oneText, 5 * oneText);
    // A screen of 30 texts, laid out again and again, each time trimmed: above the resting
    // bound, but every one of them in use.
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < 30; ++i) cache.layout("row " + std::to_string(i), kLabel, kInfinity);
        cache.trim();
    }
    EXPECT_EQ(cache.layoutsMade(), 30u);
    EXPECT_EQ(cache.size(), 30u);
    // Another screen: a countdown changing between its layouts. What the first screen and the
    // countdown's past texts held goes, down to the resting bound.
    for (int s = 0; s < 100; ++s) {
        cache.layout("HISTORY", kLabel, kInfinity);
        cache.layout(countdown(s), kLabel, kInfinity);
        cache.trim();
        ASSERT_LE(cache.bytes(), cache.restingByteLimit() + 2 * oneText) << s;
    }
    const std::uint64_t made = cache.layoutsMade();
    cache.layout("HISTORY", kLabel, kInfinity);
    cache.layout(countdown(99), kLabel, kInfinity);
    EXPECT_EQ(cache.layoutsMade(), made);
}

}  // namespace
// A screen's rough first layout lays out no text: it notes, once each, the texts whose width
// does not depend on the rest of the layout, and those found in the cache are given as they are.
TEST(TextCache, RecordingNotesTheTextsToLayOutWithoutLayingThemOut) {
    TextCache cache;
    const SharedTextBlock known = cache.layout("PLAY DAILY", kLabel, kInfinity);
    cache.startRecording();
    EXPECT_EQ(cache.layout("PLAY DAILY", kLabel, kInfinity), known);
    for (int i = 0; i < 2; ++i) {
        EXPECT_GT(cache.layout("PRACTICE", kLabel, kInfinity)->width, 0) << "a rough block stands in";
        cache.layout("PRACTICE", kLabel, 0);
        cache.layout("PRACTICE", kLabel, 37.5);  // a width the rough layout made up
    }
    const std::vector<TextCache::Request> requests = cache.stopRecording();
    EXPECT_EQ(cache.layoutsMade(), 1u);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].text, "PRACTICE");
    EXPECT_EQ(requests[0].maxWidth, kInfinity);
    EXPECT_EQ(requests[1].maxWidth, 0);
    for (const TextCache::Request& r : requests) cache.layout(r.text, r.spec, r.maxWidth);
    EXPECT_EQ(cache.layoutsMade(), 3u);
    EXPECT_EQ(cache.size(), 3u);
}

}  // namespace qv::view
