/*
 * Checks that each effect and music track converts to its raw name and back to the same case, and
 * that text which isn't an exact name yields no case.
 */
#include <gtest/gtest.h>

#include "audio/SFX.h"

namespace qv {
namespace {

TEST(SFX, NamesRoundTripInDeclarationOrder) {
    ASSERT_EQ(allSFX().size(), 48u);
    for (std::size_t i = 0; i < allSFX().size(); ++i) {
        const SFX sfx = allSFX()[i];
        // Position in allSFX() has to equal index(), because arrays such as the sound bank's
        // effects are looked up by index().
        EXPECT_EQ(index(sfx), i);
        EXPECT_EQ(sfxFromRawValue(rawValue(sfx)), sfx);
    }
    EXPECT_EQ(rawValue(SFX::swing), "swing");
    EXPECT_EQ(rawValue(SFX::lootLegendary), "lootLegendary");
    EXPECT_EQ(rawValue(SFX::uiBack), "uiBack");
    EXPECT_EQ(index(SFX::lootCommon) + 3, index(SFX::lootLegendary));
}

TEST(SFX, TextThatIsNotExactlyACaseNameGivesNoCase) {
    for (const char* text : {"", "Swing", "swingheavy", "swing ", "menu"}) EXPECT_FALSE(sfxFromRawValue(text)) << text;
    EXPECT_EQ(sfxFromRawValue("swingHeavy"), SFX::swingHeavy);
}

TEST(MusicTrack, NamesRoundTrip) {
    EXPECT_EQ(rawValue(MusicTrack::menu), "menu");
    EXPECT_EQ(rawValue(MusicTrack::dungeon), "dungeon");
    EXPECT_EQ(rawValue(MusicTrack::boss), "boss");
    for (MusicTrack t : allMusicTracks()) EXPECT_EQ(musicTrackFromRawValue(rawValue(t)), t);
    EXPECT_FALSE(musicTrackFromRawValue("Boss"));
    EXPECT_FALSE(musicTrackFromRawValue(""));
    // An effect's name is no track name, so the two lookups stay separate.
    EXPECT_FALSE(musicTrackFromRawValue("swing"));
}

}  // namespace
}  // namespace qv
