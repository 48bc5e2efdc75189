/*
 * Renders the whole sound bank and checks its buffers from several sides: how many there are,
 * whether the thread count matters, whether each equals the same sound rendered directly through
 * Synth, and whether length, peak and hash match a stored table. The tests share const banks built
 * on first use, so none depends on another having run. Table rows and entries() are compared by
 * position, which ties the table to the order effects by case and variant, then coin chimes, then
 * music loops.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "audio/SoundBank.h"
#include "world/SeededRandom.h"

namespace qv {
namespace {

// Rendering the bank takes most of this program's time (ctest runs each test in a process of
// its own), so each rendering happens at most once per process, when a test first needs it.
class SoundBankTest : public testing::Test {
protected:
    // The bank rendered with an argument of 1 is the reference that the other checks read. It is
    // const and handed out by reference, so no test can change what a later one sees in the same
    // process.
    static const SoundBank& bank() {
        static const SoundBank rendered = SoundBank::render(1);
        return rendered;
    }
    // Only the thread comparison calls this, so a process running another test doesn't pay for a
    // second rendering.
    static const SoundBank& bankOnManyThreads() {
        static const SoundBank rendered = SoundBank::render(5);
        return rendered;
    }
};

// Hashes the raw bytes of the floats, not their values, so even 0.0 and -0.0 give different input.
// The result therefore also depends on the platform's float layout and byte order.
std::uint64_t hashOf(const std::vector<float>& samples) {
    return fnv1a64(std::string_view(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(float)));
}

// Largest absolute sample, so a negative swing counts as much as a positive one. An empty buffer
// gives 0.
float peakOf(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

// One expected row for one bank entry. Rows are matched by position and the name is then compared,
// so a new, removed or moved sound needs its row changed at the same place.
struct Golden {
    const char* name;
    std::size_t samples;
    float peak;
    std::uint64_t hash;
};

// Every buffer as this build renders it. A change to any sample of any sound shows up here;
// when a recipe changes on purpose, regenerate with `quorvale-lab sounds`.
const Golden kGolden[] = {
    {"swing-0", 6615, 0.420073301f, 0xfb166d4bc5273690ULL},
    {"swing-1", 6615, 0.416334897f, 0xbe2b2319ccd57f36ULL},
    {"swing-2", 6615, 0.48462069f, 0x910216abe3fe804cULL},
    {"swingHeavy-0", 9702, 0.622517765f, 0x24f9f4a9f6309319ULL},
    {"bow-0", 6173, 0.431607097f, 0x26f141947d28225dULL},
    {"bow-1", 6173, 0.430709392f, 0x12cc67abdbfdc5e5ULL},
    {"bow-2", 6173, 0.432488889f, 0xc6d8217e5d4d6ba4ULL},
    {"multishot-0", 9261, 0.347792506f, 0x1eb8738878cc1753ULL},
    {"throwLob-0", 10584, 0.175011367f, 0xe9aac4c292600ba8ULL},
    {"explosion-0", 31752, 0.920000017f, 0xc8de9e944612a650ULL},
    {"acid-0", 22932, 0.243890047f, 0x2891ebfa3577c118ULL},
    {"hit-0", 4189, 0.446486473f, 0x90daeb24e9974fe3ULL},
    {"hit-1", 4189, 0.449449897f, 0xb7f10eff13b8de66ULL},
    {"hit-2", 4189, 0.462124527f, 0x25a0db91d305f0ddULL},
    {"crit-0", 8379, 0.518927574f, 0x6289a452ff5e73b1ULL},
    {"bossHit-0", 11907, 0.615791142f, 0x82a059d72f2805f7ULL},
    {"enemyDie-0", 11466, 0.478627026f, 0x3cfbc633576e1e00ULL},
    {"enemyDie-1", 11466, 0.497589052f, 0x24595b264d0d0a60ULL},
    {"enemyDie-2", 11466, 0.450688124f, 0x5612ca32a46b7cd7ULL},
    {"eliteDie-0", 20727, 0.920000017f, 0x7d3b20563e33c10aULL},
    {"spawn-0", 17640, 0.21704255f, 0xe7f18bc02176a7beULL},
    {"enemyShoot-0", 4410, 0.169221684f, 0x3e911a802b504e6bULL},
    {"enemyShoot-1", 4410, 0.170666784f, 0x65d9252429184923ULL},
    {"enemyShoot-2", 4410, 0.171164259f, 0x4f1272269b22d8bcULL},
    {"chargeWindup-0", 25137, 0.330515414f, 0xc4679fa9b8c9a357ULL},
    {"impact-0", 14112, 0.920000017f, 0x0c26cec0b07ee046ULL},
    {"hurt-0", 12348, 0.545542598f, 0xa3f680fbea38c705ULL},
    {"dodge-0", 9702, 0.169089198f, 0x5cddee86147c7c62ULL},
    {"dodge-1", 9702, 0.201102465f, 0x63a0f19c4cf5d2f3ULL},
    {"dodge-2", 9702, 0.176983476f, 0xa1d47d1af5b103c8ULL},
    {"block-0", 13230, 0.655007184f, 0xa634977cf3f95d8fULL},
    {"block-1", 13230, 0.664085627f, 0x5d471f1d320bb632ULL},
    {"block-2", 13230, 0.635251045f, 0xaa7120b59a9b31adULL},
    {"reflect-0", 6615, 0.363748848f, 0xafc6e8e7909cbff9ULL},
    {"tick-0", 2205, 0.155834049f, 0xa20e78a6e4eae2d5ULL},
    {"tick-1", 2205, 0.162967041f, 0x0dc11a1d3529837aULL},
    {"tick-2", 2205, 0.191406339f, 0x4863029805e68ea8ULL},
    {"potion-0", 15876, 0.342905283f, 0x8178c686e911cb79ULL},
    {"denied-0", 11466, 0.235357493f, 0x9d55ab2f22b7635bULL},
    {"coin-0", 10363, 0.175376073f, 0x7075ce047daf3e96ULL},
    {"heart-0", 16096, 0.391212523f, 0xccb45f4131edd1d0ULL},
    {"pickup-0", 7938, 0.203531325f, 0xf6cfdca1fde8d6f6ULL},
    {"key-0", 40572, 0.319772542f, 0x963768724e690a29ULL},
    {"lootCommon-0", 16096, 0.299654126f, 0x71bea23be7725b5dULL},
    {"lootRare-0", 18963, 0.359851807f, 0xc5b7c5910bdc34ceULL},
    {"lootEpic-0", 47628, 0.391384065f, 0x82d4a4bd441b29eaULL},
    {"lootLegendary-0", 53361, 0.398273706f, 0xc3ca169e8f922aadULL},
    {"chest-0", 33075, 0.540886283f, 0x48ee7e1a845c388fULL},
    {"doorWhoosh-0", 14112, 0.0744515657f, 0x9ee7886eeefa3b3fULL},
    {"doorSlam-0", 14112, 0.747121274f, 0xa1c1841897eca4f7ULL},
    {"wave-0", 15434, 0.194706768f, 0x6cdcc92b44d51de1ULL},
    {"clear-0", 37926, 0.540242434f, 0xdbd76ef4db54a403ULL},
    {"keySpawn-0", 20727, 0.21865207f, 0x378f129bd7144e0cULL},
    {"unlock-0", 33516, 0.544661343f, 0x42d0be4d1e4dc84dULL},
    {"bossRoar-0", 58212, 0.687052011f, 0x6eb6989a9c3eccc9ULL},
    {"bossPhase-0", 36162, 0.920000017f, 0x69da42c2c58f630eULL},
    {"bossDash-0", 18522, 0.283017308f, 0xcfe0fde63c930f94ULL},
    {"slam-0", 31752, 0.920000017f, 0x02dc171b481d1e9dULL},
    {"summon-0", 31752, 0.407106638f, 0x89174f38e4dbdab7ULL},
    {"victory-0", 87318, 0.747353435f, 0x1e98c526fafd740cULL},
    {"death-0", 58212, 0.571996093f, 0x8e460a0f46ec4721ULL},
    {"uiTap-0", 2646, 0.13564603f, 0x9d8cc239995e1132ULL},
    {"uiConfirm-0", 8820, 0.166107535f, 0xc2c2e88353bb6d6dULL},
    {"uiBack-0", 7938, 0.137410104f, 0xdc8be35654152aeaULL},
    {"coinChime-0", 10363, 0.175376073f, 0x7075ce047daf3e96ULL},
    {"coinChime-1", 10363, 0.174279377f, 0x71d15c1cbd2d8f01ULL},
    {"coinChime-2", 10363, 0.1688779f, 0x6b6e8dc8263989a1ULL},
    {"coinChime-3", 10363, 0.175338745f, 0xab5296a4933c8720ULL},
    {"coinChime-4", 10363, 0.173650697f, 0x6ea7620a8c46f226ULL},
    {"coinChime-5", 10363, 0.173869327f, 0x06994d2c712e6d24ULL},
    {"coinChime-6", 10363, 0.175268218f, 0x08eef6158aab090cULL},
    {"coinChime-7", 10363, 0.170141861f, 0x88e9e7de44f0c17dULL},
    {"coinChime-8", 10363, 0.17423211f, 0xafdb562e76ae4613ULL},
    {"coinChime-9", 10363, 0.173752174f, 0x1b0d8863bb54dc50ULL},
    {"music-menu", 920347, 0.43731302f, 0xceed5c2c158a6762ULL},
    {"music-dungeon", 717559, 0.794188082f, 0x2cfd2808f8da03aeULL},
    {"music-boss", 604800, 0.850000024f, 0x8d6a2b8f4489e02dULL},
};

TEST_F(SoundBankTest, HoldsEveryEffectVariantChimeAndLoop) {
    std::size_t effectBuffers = 0;
    for (SFX sfx : allSFX()) {
        const auto& variants = bank().effects[index(sfx)];
        EXPECT_EQ(static_cast<int>(variants.size()), SoundBank::variantCount(sfx)) << rawValue(sfx);
        effectBuffers += variants.size();
    }
    // Eight effects have three variants and the other 40 have one: 8 * 3 + 40 = 64. With 10 chimes
    // and 3 loops that makes the 77 rows of kGolden.
    EXPECT_EQ(effectBuffers, 64u);
    for (SFX sfx : {SFX::swing, SFX::bow, SFX::hit, SFX::enemyDie, SFX::enemyShoot, SFX::dodge, SFX::block, SFX::tick})
        EXPECT_EQ(SoundBank::variantCount(sfx), 3) << rawValue(sfx);
    EXPECT_EQ(SoundBank::variantCount(SFX::swingHeavy), 1);
    EXPECT_EQ(SoundBank::variantCount(SFX::potion), 1);
    EXPECT_EQ(bank().coins.size(), 10u);
    for (const auto& loop : bank().music) EXPECT_TRUE(loop);
    // The coin effect and the first chime are the same recipe.
    EXPECT_EQ(*bank().coins[0], *bank().effects[index(SFX::coin)][0]);
}

TEST_F(SoundBankTest, SameSamplesOnOneThreadAndOnMany) {
    const auto one = bank().entries();
    const auto many = bankOnManyThreads().entries();
    // Stops the test on a size mismatch, since the loop indexes both lists with the same i.
    ASSERT_EQ(one.size(), many.size());
    for (std::size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(one[i].name, many[i].name);
        // Compares inside EXPECT_TRUE so that a failure reports the sound's name and not sample
        // values from buffers that can hold hundreds of thousands of floats.
        EXPECT_TRUE(*one[i].samples == *many[i].samples) << one[i].name;
    }
}

TEST_F(SoundBankTest, SameSamplesAsRenderingEachSoundOnItsOwn) {
    for (SFX sfx : allSFX())
        for (int v = 0; v < SoundBank::variantCount(sfx); ++v)
            EXPECT_TRUE(Synth::effect(sfx, v) == *bank().effects[index(sfx)][static_cast<std::size_t>(v)])
                << rawValue(sfx) << " " << v;
    // Chimes have no SFX case, so they are mixed here from their voices. The 0.02 s tail must
    // match the bank's, as another length would make the vectors unequal.
    for (int i = 0; i < SoundBank::kCoinChimes; ++i)
        EXPECT_TRUE(Synth::mix(SoundBank::coinChimeVoices(i), 0.02) == *bank().coins[static_cast<std::size_t>(i)])
            << i;
    for (MusicTrack track : allMusicTracks())
        EXPECT_TRUE(Synth::renderTrack(track) == *bank().music[index(track)]) << rawValue(track);
}

TEST_F(SoundBankTest, LengthsPeaksAndHashesOfEveryBuffer) {
    const auto entries = bank().entries();
    // Guards the kGolden[i] access below, which would run past the array if the bank held more
    // entries than the table has rows.
    ASSERT_EQ(entries.size(), std::size(kGolden));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Golden& g = kGolden[i];
        const std::vector<float>& s = *entries[i].samples;
        SCOPED_TRACE(g.name);
        EXPECT_EQ(entries[i].name, g.name);
        EXPECT_EQ(s.size(), g.samples);
        // Exact float equality is intended: the table's literals carry enough digits to name one
        // float each, so 0.920000017f is the same value as 0.92f.
        EXPECT_EQ(peakOf(s), g.peak);
        // Catches changes that leave length and peak alone, such as two samples trading places.
        EXPECT_EQ(hashOf(s), g.hash);
    }
}

TEST_F(SoundBankTest, EffectsStartSilentEndInTheirTailAndStayUnderTheLimit) {
    for (const auto& entry : bank().entries()) {
        const std::vector<float>& s = *entry.samples;
        SCOPED_TRACE(entry.name);
        // Loops skip the silence checks because their notes and echoes wrap round from the end to
        // the start. Their peak limit is 0.85, not 0.92.
        if (entry.name.starts_with("music-")) {
            EXPECT_LE(peakOf(s), 0.85f);
            continue;
        }
        // Every effect voice fades in, so the first sample is silent; the 0.02 s tail is too.
        EXPECT_EQ(s.front(), 0.0f);
        // The tail is 0.02 * 44,100 = 882 samples; checking 800 leaves room for rounding where the
        // last voice ends. The subtraction is unsigned and needs at least 800 samples, and the
        // shortest effect, tick, has 2,205. ASSERT stops at the first sound that isn't silent
        // there instead of reporting every sample.
        for (std::size_t i = s.size() - 800; i < s.size(); ++i) ASSERT_EQ(s[i], 0.0f) << i;
        EXPECT_LE(peakOf(s), 0.92f);
        // The lower bound catches a sound that rendered almost silent. The quietest effect in the
        // table, doorWhoosh, peaks at about 0.074.
        EXPECT_GT(peakOf(s), 0.05f);
    }
    // The loudest effects were scaled down to the limit, the boss loop to its normalised peak.
    EXPECT_NEAR(peakOf(*bank().effects[index(SFX::explosion)][0]), 0.92f, 1e-7);
    // Scaling multiplies by a rounded quotient, so the peak may miss the target slightly.
    // Neighbouring floats here are about 6e-8 apart, so 1e-7 allows one step.
    EXPECT_NEAR(peakOf(*bank().music[index(MusicTrack::boss)]), 0.85f, 1e-7);
}

}  // namespace
}  // namespace qv
