#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/Synth.h"
#include "world/SeededRandom.h"

namespace qv::Synth {
namespace {

// A voice that holds +1 (a square wave at full duty) so that only the envelope shapes it.
Voice flat(double duration, double volume) {
    return {.wave = Wave::square(1.0), .from = 100, .to = 100, .duration = duration, .volume = volume, .attack = 0};
}

std::vector<float> samplesOf(const Voice& v) {
    std::vector<float> out(sampleCount(v));
    voiceSamples(v, out);
    return out;
}

const PlacedVoice* firstNoteAt(const TrackScore& score, std::size_t start, Wave::Kind kind, double volume = -1) {
    for (const PlacedVoice& n : score.notes)
        if (n.start == start && n.voice.wave.kind == kind && (volume < 0 || n.voice.volume == volume)) return &n;
    return nullptr;
}

TEST(Synth, ExactFigures) {
    // Pitch factors of the effect variants, in steps of 0.6 semitone.
    EXPECT_EQ(variantPitchFactor(0), 1.0);
    EXPECT_EQ(variantPitchFactor(1), 1.0352649238413776);
    EXPECT_EQ(variantPitchFactor(2), 1.0717734625362931);
    EXPECT_EQ(variantSeedBase(0), 40503u);
    EXPECT_EQ(variantSeedBase(1), 2u * 40503u);
    EXPECT_EQ(pitch(69), 440.0);
    EXPECT_EQ(pitch(81), 880.0);

    // A hi-hat lasts 0.035 s, which is 1,543 samples.
    const TrackScore dungeon = trackScore(MusicTrack::dungeon);
    const PlacedVoice* hat = firstNoteAt(dungeon, 0, Wave::Kind::noise);
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->voice.duration, 0.035);
    EXPECT_EQ(sampleCount(hat->voice), 1543u);

    // Echo delays and loop lengths; (0.75 x beat) x 44,100 for the boss is 14,174.99..., so 14,174.
    const TrackScore menu = trackScore(MusicTrack::menu);
    const TrackScore boss = trackScore(MusicTrack::boss);
    EXPECT_EQ(menu.echoDelay, 21570u);
    EXPECT_EQ(dungeon.echoDelay, 16817u);
    EXPECT_EQ(boss.echoDelay, 14174u);
    EXPECT_EQ(menu.length, 920347u);
    EXPECT_EQ(dungeon.length, 717559u);
    EXPECT_EQ(boss.length, 604800u);

    // The empty mix is 0.02 s of silence.
    const Buffer empty = mix({}, 0.02);
    EXPECT_EQ(empty.size(), 882u);
    for (float s : empty) EXPECT_EQ(s, 0.0f);

    // The first sample of a voice with an attack is exactly 0; without one it has full gain.
    Voice tone{.wave = Wave::square(0.5), .from = 440, .to = 440, .duration = 0.01, .volume = 0.5, .decay = 3};
    EXPECT_EQ(samplesOf(tone)[0], 0.0f);
    tone.attack = 0;
    EXPECT_EQ(samplesOf(tone)[0], 0.5f);

    // At 22,050 Hz the first advanced phase is exactly 0.5, where square(0.5) is already -1.
    const Voice nyquist{.wave = Wave::square(0.5), .from = 22050, .to = 22050, .duration = 0.001, .volume = 0.5,
                        .attack = 0};
    const std::vector<float> alternating = samplesOf(nyquist);
    EXPECT_EQ(alternating[0], -0.5f);
    EXPECT_GT(alternating[1], 0.0f);
    EXPECT_LT(alternating[2], 0.0f);

    // The menu arpeggio's first bar: MIDI 69, 72, 76, 79, 84, 81, 84, 79, every fourth accented.
    // Each bar adds its pad (four tones), its two bass notes, then the arpeggio.
    const double notes[8] = {69, 72, 76, 79, 84, 81, 84, 79};
    const double step = (4.0 * (60.0 / 92.0)) / 8;
    for (int i = 0; i < 8; ++i) {
        const PlacedVoice& n = menu.notes[static_cast<std::size_t>(6 + i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(n.voice.wave, Wave::triangle());
        EXPECT_EQ(n.voice.from, pitch(notes[i]));
        EXPECT_EQ(n.voice.to, pitch(notes[i]));
        EXPECT_EQ(n.voice.volume, i % 4 == 0 ? 1.2 * 0.1 : 0.1);
        EXPECT_EQ(n.start, static_cast<std::size_t>((i * step + 0.0) * 44100.0));
    }
    EXPECT_EQ(menu.notes[6].voice.from, 440.0);
}

TEST(Synth, ShortVoicesAndEmptyBuffersAddNothing) {
    Buffer buffer(10, 0.0f);
    renderVoice(flat(0.5 / 44100.0, 1), buffer, 0, false);
    renderVoice(flat(0, 1), buffer, 0, true);
    for (float s : buffer) EXPECT_EQ(s, 0.0f);
    Buffer none;
    renderVoice(flat(0.01, 1), none, 0, false);
    renderVoice(flat(0.01, 1), none, 0, true);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(sampleCount(flat(1.0 / 44100.0, 1)), 1u);
}

TEST(Synth, EffectModeCutsAtTheEndAndLoopModeWraps) {
    const Voice v = flat(50.0 / 44100.0, 0.5);
    const std::vector<float> samples = samplesOf(v);
    ASSERT_EQ(samples.size(), 50u);

    Buffer effect(100, 0.0f);
    renderVoice(v, effect, 80, false);
    Buffer loop(100, 0.0f);
    renderVoice(v, loop, 80, true);
    for (std::size_t i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(effect[i], i >= 80 ? samples[i - 80] : 0.0f);
        EXPECT_EQ(loop[i], i >= 80 ? samples[i - 80] : i < 30 ? samples[i + 20] : 0.0f);
    }
    // Rendering into a buffer adds to what is there.
    renderVoice(v, loop, 80, true);
    EXPECT_EQ(loop[85], samples[5] + samples[5]);
    // A start past the end of an effect adds nothing.
    Buffer late(10, 0.0f);
    renderVoice(v, late, 10, false);
    for (float s : late) EXPECT_EQ(s, 0.0f);
}

TEST(Synth, Envelopes) {
    // No decay: a straight line from full gain down towards 0.
    const Voice linear = flat(0.01, 0.5);
    const std::vector<float> line = samplesOf(linear);
    const double n = static_cast<double>(line.size());
    for (std::size_t i = 0; i < line.size(); ++i)
        EXPECT_EQ(line[i], static_cast<float>((1.0 - static_cast<double>(i) / n) * (1.0 * 1.0) * 0.5));

    // However small the decay, (1 - p^8) brings the voice close to 0 at its end.
    Voice slow = flat(0.1, 1);
    slow.decay = 0.01;
    const std::vector<float> fall = samplesOf(slow);
    EXPECT_EQ(fall[0], 1.0f);
    EXPECT_LT(fall.back(), 0.002f);
    EXPECT_GT(fall[fall.size() / 2], 0.99f);

    // The attack rises linearly: t / attack.
    Voice rise = flat(0.1, 1);
    rise.attack = 0.001;  // 44.1 samples
    rise.decay = 0.0;
    const std::vector<float> ramp = samplesOf(rise);
    EXPECT_EQ(ramp[0], 0.0f);
    EXPECT_FLOAT_EQ(ramp[22], static_cast<float>((1.0 - 22.0 / 4410.0) * (22.0 / 44100.0 / 0.001)));
    EXPECT_FLOAT_EQ(ramp[45], static_cast<float>(1.0 - 45.0 / 4410.0));
}

TEST(Synth, WavesAndFilters) {
    // Saw and triangle at 441 Hz (100 samples a period), read straight off the phase.
    const Voice saw{.wave = Wave::saw(), .from = 441, .to = 441, .duration = 0.01, .volume = 1, .attack = 0};
    const Voice tri{.wave = Wave::triangle(), .from = 441, .to = 441, .duration = 0.01, .volume = 1, .attack = 0};
    const Voice sine{.wave = Wave::sine(), .from = 441, .to = 441, .duration = 0.01, .volume = 1, .attack = 0};
    EXPECT_FLOAT_EQ(samplesOf(saw)[24], static_cast<float>((2 * 0.25 - 1) * (1 - 24.0 / 441.0)));
    EXPECT_NEAR(samplesOf(tri)[24], 0.0f, 1e-12);
    EXPECT_FLOAT_EQ(samplesOf(tri)[49], static_cast<float>(-1 * (1 - 49.0 / 441.0)));
    EXPECT_FLOAT_EQ(samplesOf(sine)[24], static_cast<float>(1 - 24.0 / 441.0));

    // Noise uses one draw per sample and depends on its seed only.
    Voice noise{.wave = Wave::noise(), .from = 1, .to = 1, .duration = 0.01, .volume = 1, .attack = 0, .seed = 7};
    const std::vector<float> a = samplesOf(noise);
    noise.from = noise.to = 5000;
    EXPECT_EQ(samplesOf(noise), a);
    noise.seed = 8;
    EXPECT_NE(samplesOf(noise), a);

    // With both filters set the high-pass sees the low-passed signal.
    Voice both = noise;
    both.lowpass = 1000;
    both.highpass = 500;
    SeededRandom random = SeededRandom::init(both.seed);
    const double la = 1.0 - std::exp(-(2.0 * 3.141592653589793) * 1000 / 44100.0);
    const double hb = 1.0 / ((2.0 * 3.141592653589793) * 500 / 44100.0 + 1.0);
    double lp = 0, hp = 0, previous = 0;
    const std::vector<float> filtered = samplesOf(both);
    for (std::size_t i = 0; i < filtered.size(); ++i) {
        const double u = static_cast<double>(random.next() >> 11) * 1.1102230246251565e-16;
        double x = 2.0 * u - 1.0;
        lp = (x - lp) * la + lp;
        x = lp;
        hp = (hp + x - previous) * hb;
        previous = x;
        x = hp;
        ASSERT_EQ(filtered[i], static_cast<float>((1.0 - static_cast<double>(i) / 441.0) * x)) << i;
    }
}

TEST(Synth, MixLengthAndPeakLimit) {
    EXPECT_EQ(mix({}, 0.01).size(), 441u);
    EXPECT_EQ(mix({}, 1.5 / 44100.0).size(), 1u);
    EXPECT_EQ(mix({}, 0).size(), 1u);

    std::vector<Voice> quiet = {flat(0.05, 0.9)};
    quiet[0].delay = 0.01;
    EXPECT_EQ(longestEnd(quiet), 0.060000000000000005);
    const Buffer q = mix(quiet, 0.02);
    EXPECT_EQ(q.size(), static_cast<std::size_t>((0.060000000000000005 + 0.02) * 44100.0));
    EXPECT_EQ(q[441], 0.9f);  // 0.9 is at most 0.92: not scaled
    EXPECT_EQ(q[440], 0.0f);

    const std::vector<Voice> loud = {flat(0.05, 0.8), flat(0.05, 0.8)};
    const Buffer l = mix(loud, 0.02);
    const float peak = 0.8f + 0.8f;
    EXPECT_EQ(l[0], peak * (0.92f / peak));
    EXPECT_NEAR(l[0], 0.92f, 1e-7);
}

TEST(Synth, Jingles) {
    const double two[] = {72, 76};
    const std::vector<Voice> small = jingleVoices(two, true);
    ASSERT_EQ(small.size(), 4u);
    EXPECT_EQ(small[2].from, pitch(84));
    EXPECT_EQ(small[3].from, pitch(88));
    EXPECT_EQ(small[3].delay, 0.065 * 2);

    const double six[] = {72, 76, 79, 84, 88, 91};
    const std::vector<Voice> big = jingleVoices(six, true);
    ASSERT_EQ(big.size(), 9u);
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(big[k].wave, Wave::square(0.25));
        EXPECT_EQ(big[k].delay, 0.065 * static_cast<double>(k));
    }
    for (std::size_t k = 6; k < 9; ++k) {
        EXPECT_EQ(big[k].wave, Wave::sine());
        EXPECT_EQ(big[k].from, pitch(six[k - 3] + 12));
        EXPECT_EQ(big[k].delay, 0.065 * 6);
        EXPECT_NEAR(big[k].delay, 0.39, 1e-15);
    }
    EXPECT_EQ(jingleVoices(six, false).size(), 6u);
    EXPECT_EQ(jingle(six, true), mix(big, 0.02));
    EXPECT_EQ(effect(SFX::lootLegendary, 0), jingle(six, true));
    EXPECT_EQ(effect(SFX::lootCommon, 0), jingle(two, false));
}

TEST(Synth, EffectVariants) {
    // Variant 1 of swing differs only in the sine's pitch and the noise seed.
    const std::vector<Voice> v0 = effectVoices(SFX::swing, 0);
    std::vector<Voice> v1 = effectVoices(SFX::swing, 1);
    ASSERT_EQ(v0.size(), 2u);
    ASSERT_EQ(v1.size(), 2u);
    EXPECT_EQ(v0[0].seed, 40503u);
    EXPECT_EQ(v1[0].seed, 81006u);
    EXPECT_EQ(v1[1].from, 700 * 1.0352649238413776);
    EXPECT_EQ(v1[1].to, 260 * 1.0352649238413776);
    v1[0].seed = v0[0].seed;
    v1[1].from = v0[1].from;
    v1[1].to = v0[1].to;
    EXPECT_EQ(v0, v1);

    // Multishot adds its voices pair by pair, and its noise seeds count up.
    const std::vector<Voice> multi = effectVoices(SFX::multishot, 0);
    ASSERT_EQ(multi.size(), 6u);
    for (std::size_t j = 0; j < 3; ++j) {
        EXPECT_EQ(multi[2 * j].wave, Wave::triangle());
        EXPECT_EQ(multi[2 * j + 1].wave, Wave::noise());
        EXPECT_EQ(multi[2 * j + 1].seed, 40503u + j);
        EXPECT_EQ(multi[2 * j].delay, multi[2 * j + 1].delay);
    }

    // The acid bubbles move with the variant.
    EXPECT_NE(effectVoices(SFX::acid, 0)[1].from, effectVoices(SFX::acid, 1)[1].from / variantPitchFactor(1));
    EXPECT_EQ(effectVoices(SFX::acid, 0).size(), 8u);

    // Same case and variant, same samples.
    EXPECT_EQ(effect(SFX::acid, 2), effect(SFX::acid, 2));
    for (SFX sfx : allSFX()) EXPECT_FALSE(effect(sfx, 0).empty()) << rawValue(sfx);
}

TEST(Synth, Songs) {
    const TrackScore menu = trackScore(MusicTrack::menu);
    // No lead and no drums: four pad tones, two bass notes and eight arpeggio notes a bar.
    EXPECT_EQ(menu.notes.size(), 8u * (4 + 2 + 8));

    const Song boss = song(MusicTrack::boss);
    const TrackScore bossScore = trackScore(MusicTrack::boss);
    const TrackScore dungeon = trackScore(MusicTrack::dungeon);
    const double bossBar = 4.0 * (60.0 / 140.0);
    const double dungeonBar = 4.0 * (60.0 / 118.0);

    // The bass: in the boss loop it jumps an octave on every second step with the brighter
    // filter; in the dungeon loop it stays low.
    for (int k = 0; k < 8; ++k) {
        const auto start = static_cast<std::size_t>((k * (bossBar / 8) + 0.0) * 44100.0);
        const PlacedVoice* note = firstNoteAt(bossScore, start, Wave::Kind::saw, boss.bassVolume);
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->voice.from, pitch(k % 2 == 1 ? 50 : 38)) << k;
        EXPECT_EQ(note->voice.lowpass, 900.0);
        EXPECT_EQ(note->voice.volume, boss.bassVolume);
    }
    std::size_t dungeonBass = 0;
    for (const PlacedVoice& n : dungeon.notes) {
        if (n.voice.volume != 0.26) continue;
        ++dungeonBass;
        EXPECT_EQ(n.voice.lowpass, 600.0);
        EXPECT_EQ(n.voice.wave, Wave::saw());
    }
    EXPECT_EQ(dungeonBass, 64u);

    // Drums of bar 0: kicks, snares with their seeds, hi-hats with theirs.
    auto drumsOfBar = [](const TrackScore& s, double bar, int b, double volume) {
        std::vector<const PlacedVoice*> found;
        const auto from = static_cast<std::size_t>(b * bar * 44100.0);
        const auto to = static_cast<std::size_t>((b + 1) * bar * 44100.0);
        for (const PlacedVoice& n : s.notes) {
            const bool drum = n.voice.wave == Wave::noise() || n.voice.from == 150;
            if (drum && n.start >= from && n.start < to && n.voice.volume == volume) found.push_back(&n);
        }
        return found;
    };
    const double bossBeat = 60.0 / 140.0;
    const auto bossKicks = drumsOfBar(bossScore, bossBar, 0, 0.55);
    ASSERT_EQ(bossKicks.size(), 3u);
    EXPECT_EQ(bossKicks[2]->start, static_cast<std::size_t>((3 * bossBeat + 0.0) * 44100.0));
    const auto bossSnares = drumsOfBar(bossScore, bossBar, 0, 0.22);
    ASSERT_EQ(bossSnares.size(), 2u);
    EXPECT_EQ(bossSnares[0]->voice.seed, 6u);
    EXPECT_EQ(bossSnares[1]->voice.seed, 8u);
    EXPECT_EQ(bossSnares[1]->start, bossKicks[2]->start);
    const auto snaresBar1 = drumsOfBar(dungeon, dungeonBar, 1, 0.22);
    ASSERT_EQ(snaresBar1.size(), 2u);
    EXPECT_EQ(snaresBar1[0]->voice.seed, 10u);
    EXPECT_EQ(snaresBar1[1]->voice.seed, 12u);
    EXPECT_EQ(drumsOfBar(dungeon, dungeonBar, 0, 0.55).size(), 2u);

    const auto bossLoudHats = drumsOfBar(bossScore, bossBar, 0, 0.09);
    const auto bossSoftHats = drumsOfBar(bossScore, bossBar, 0, 0.06);
    EXPECT_EQ(bossLoudHats.size() + bossSoftHats.size(), 16u);
    EXPECT_EQ(bossLoudHats[0]->voice.seed, 100u);
    EXPECT_EQ(bossSoftHats[0]->voice.seed, 101u);
    EXPECT_EQ(bossLoudHats[1]->voice.seed, 102u);
    EXPECT_EQ(bossSoftHats[1]->voice.seed, 103u);
    EXPECT_EQ(drumsOfBar(dungeon, dungeonBar, 0, 0.09).size() + drumsOfBar(dungeon, dungeonBar, 0, 0.06).size(), 8u);

    // The lead sounds only in bars 2, 3, 6 and 7, and only where there are drums.
    std::size_t leadNotes = 0;
    for (const PlacedVoice& n : dungeon.notes) {
        if (n.voice.volume != 0.07) continue;
        ++leadNotes;
        const auto bar = static_cast<int>(static_cast<double>(n.start + 1) / (dungeonBar * 44100.0));
        EXPECT_TRUE(bar == 2 || bar == 3 || bar == 6 || bar == 7) << bar;
    }
    EXPECT_GT(leadNotes, 4u);

    // The last bar's pad runs past the loop's end.
    for (const TrackScore* s : {&menu, &dungeon, &bossScore}) {
        bool wraps = false;
        for (const PlacedVoice& n : s->notes) wraps = wraps || n.start + sampleCount(n.voice) > s->length;
        EXPECT_TRUE(wraps);
    }
}

TEST(Synth, WrappedAddsAreTheSameOverStretchesAsOverTheWhole) {
    // A voice longer than the loop goes round more than once.
    std::vector<float> voice(23);
    for (std::size_t i = 0; i < voice.size(); ++i) voice[i] = 0.1f * static_cast<float>(i + 1);
    std::vector<float> whole(10, 0.25f);
    addWrapped(voice.data(), voice.size(), 17, whole.data(), whole.size(), 0, whole.size());
    std::vector<float> expected(10, 0.25f);
    for (std::size_t i = 0; i < voice.size(); ++i) expected[(17 + i) % 10] += voice[i];
    EXPECT_EQ(whole, expected);

    std::vector<float> pieces(10, 0.25f);
    for (std::size_t lo : {0u, 3u, 4u, 9u})
        addWrapped(voice.data(), voice.size(), 17, pieces.data(), pieces.size(), lo,
                   lo == 0 ? 3 : lo == 3 ? 4 : lo == 4 ? 9 : 10);
    EXPECT_EQ(pieces, whole);
}

TEST(Synth, LoopFinishing) {
    // The first pass reads samples it has already changed; the second uses 0.18.
    Buffer loop = {0.0f, 0.0f, 0.0f, 0.0f, 0.5f};
    finishLoop(loop, 2);
    Buffer expected = {0.0f, 0.0f, 0.0f, 0.0f, 0.5f};
    for (float g : {0.22f, 0.18f})
        for (std::size_t i = 0; i < 5; ++i) expected[i] = expected[(i + 5 - 2) % 5] * g + expected[i];
    EXPECT_EQ(loop, expected);
    EXPECT_GT(loop[1], 0.0f);  // echo from the end of the loop

    // A delay of a whole loop echoes every sample onto itself.
    Buffer self = {0.5f, -0.25f};
    finishLoop(self, 2);
    EXPECT_EQ(self[0], (0.5f * 0.22f + 0.5f) * 0.18f + (0.5f * 0.22f + 0.5f));

    Buffer loud = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    finishLoop(loud, 3);
    float peak = 0;
    for (float s : loud) peak = std::max(peak, std::abs(s));
    EXPECT_NEAR(peak, 0.85f, 1e-7);
}

}  // namespace
}  // namespace qv::Synth
