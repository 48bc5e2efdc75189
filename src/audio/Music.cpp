// The three music loops: a song description per track and the notes it turns into.
#include <array>
#include <cmath>

#include "audio/Synth.h"
#include "world/SeededRandom.h"

namespace qv::Synth {

namespace {

// Intervals in semitones above a chord's root: root 57 with kMinor gives notes 57, 60 and 64. The
// arpeggio reads the second entry without a size check, so a chord needs at least two.
const std::vector<double> kMinor = {0, 3, 7};
const std::vector<double> kMajor = {0, 4, 7};
const std::vector<double> kMinor7 = {0, 3, 7, 10};
const std::vector<double> kMajor7 = {0, 4, 7, 11};
const std::vector<double> kDominant7 = {0, 4, 7, 10};

// The cast drops the fraction, so a note starts on the sample at or just before its time.
std::size_t sampleIndex(double seconds) { return static_cast<std::size_t>(seconds * kRate); }

}  // namespace

// Each track lists eight chords for its eight bars, so no chord index wraps. A shorter list would
// repeat, but an empty one would make trackScore take a remainder by zero.
Song song(MusicTrack track) {
    Song s;
    switch (track) {
        case MusicTrack::menu:
            s.bpm = 92;
            s.bars = 8;
            s.drums = false;
            s.arpVolume = 0.1;
            s.bassVolume = 0.22;
            s.padVolume = 0.1;
            // Zero skips the lead entirely in trackScore, so this track draws no random numbers
            // and its seed changes nothing.
            s.leadVolume = 0;
            s.arpWave = Wave::triangle();
            s.seed = 11;
            s.driving = false;
            s.chords = {{57, kMinor7}, {53, kMajor7}, {48, kMajor7}, {52, kMinor7},
                        {57, kMinor7}, {53, kMajor7}, {55, kDominant7}, {52, kMinor7}};
            break;
        case MusicTrack::dungeon:
            s.bpm = 118;
            s.bars = 8;
            s.drums = true;
            s.arpVolume = 0.08;
            s.bassVolume = 0.26;
            s.padVolume = 0.05;
            s.leadVolume = 0.07;
            s.arpWave = Wave::square(0.25);
            s.seed = 23;
            s.driving = false;
            s.chords = {{57, kMinor}, {53, kMajor}, {48, kMajor}, {55, kMajor},
                        {57, kMinor}, {53, kMajor}, {50, kMinor}, {52, kMajor}};
            break;
        case MusicTrack::boss:
            s.bpm = 140;
            s.bars = 8;
            s.drums = true;
            s.arpVolume = 0.09;
            s.bassVolume = 0.3;
            s.padVolume = 0.05;
            s.leadVolume = 0.08;
            s.arpWave = Wave::square(0.125);
            s.seed = 37;
            // With driving set, the bass alternates octaves under a higher lowpass, beat 3 gains a
            // kick and the hats double.
            s.driving = true;
            s.chords = {{50, kMinor}, {46, kMajor}, {43, kMinor}, {45, kMajor},
                        {50, kMinor}, {46, kMajor}, {48, kMajor}, {45, kMajor}};
            break;
    }
    return s;
}

// Writes the notes bar by bar. A note may sound past the end of the loop, because the sound bank
// wraps a loop's voices round to its start. At 140 bpm a beat is about 0.429 s, a bar 1.714 s and
// the eight bars 13.71 s.
TrackScore trackScore(MusicTrack track) {
    const Song s = song(track);
    const double beat = 60.0 / s.bpm;
    const double bar = 4.0 * beat;
    TrackScore score;
    score.length = static_cast<std::size_t>(s.bars * bar * kRate);
    score.echoDelay = static_cast<std::size_t>(0.75 * beat * kRate);
    // Only the lead draws from it, in the order its notes are written.
    SeededRandom random = SeededRandom::init(s.seed);
    // The start time is stored beside the voice and not in its delay, which the bank ignores for
    // placed notes.
    auto place = [&score](const Voice& v, double seconds) { score.notes.push_back({v, sampleIndex(seconds)}); };

    for (int b = 0; b < s.bars; ++b) {
        const Chord& chord = s.chords[static_cast<std::size_t>(b) % s.chords.size()];
        const double R = chord.root;
        const std::vector<double>& I = chord.intervals;
        const double t0 = b * bar;

        // Pad: each tone glides into tune over its length.
        if (s.padVolume > 0 && !I.empty()) {
            for (std::size_t i = 0; i < I.size(); ++i) {
                // Even tones start 0.3% sharp and odd ones 0.3% flat, so the chord is slightly
                // spread at first and closes up as the glides reach their targets.
                const double target = pitch(R + 12 + I[i]);
                // Five percent longer than the bar, so each chord overlaps the slow attack of the
                // next.
                place({.wave = Wave::saw(), .from = target * (i % 2 == 0 ? 1.003 : 0.997), .to = target,
                       .duration = 1.05 * bar, .volume = s.padVolume, .attack = 0.3 * bar, .decay = 0.8,
                       .lowpass = 1400},
                      t0);
            }
        }

        // Bass.
        {
            const int steps = s.drums || s.driving ? 8 : 2;
            const double step = bar / steps;
            for (int k = 0; k < steps; ++k) {
                // When driving, odd steps jump to the root itself: root 50 plays 38, 50, 38, 50
                // and so on.
                const double f = s.driving && k % 2 == 1 ? pitch(R) : pitch(R - 12);
                place({.wave = s.drums ? Wave::saw() : Wave::triangle(), .from = f, .to = f,
                       .duration = 0.92 * step, .volume = s.bassVolume, .attack = 0.005,
                       .decay = s.drums ? 2.5 : 1.0, .lowpass = s.driving ? 900.0 : 600.0},
                      k * step + t0);
            }
        }

        // Arpeggio: a ping-pong walk over the chord with its third and root an octave up.
        {
            std::vector<double> pattern = I;
            pattern.push_back(I[1] + 12);
            pattern.push_back(12);
            const int steps = s.drums ? 16 : 8;
            const double step = bar / steps;
            const int L = static_cast<int>(pattern.size());
            // One walk up and back without repeating either end. For kMinor the pattern is 0, 3,
            // 7, 15, 12, so L is 5 and P is 8, and steps 5, 6 and 7 fold back to entries 3, 2 and
            // 1. The two added tones keep P above zero.
            const int P = 2 * L - 2;
            for (int i = 0; i < steps; ++i) {
                int j = i % P;
                if (j >= L) j = P - j;
                const double f = pitch(R + 12 + pattern[static_cast<std::size_t>(j)]);
                // Notes last 1.6 steps and so overlap, and every fourth one is 20% louder.
                place({.wave = s.arpWave, .from = f, .to = f, .duration = 1.6 * step,
                       .volume = i % 4 == 0 ? 1.2 * s.arpVolume : s.arpVolume, .attack = 0.003, .decay = 5,
                       .lowpass = 4200},
                      i * step + t0);
            }
        }

        // Lead, on the second and fourth pair of bars.
        if (s.leadVolume > 0 && (b & 2) != 0) {
            const std::array<double, 4> lengths = {0.5 * beat, 0.5 * beat, 1 * beat, 1.5 * beat};
            double t = t0;
            // The small margin stops rounding in the summed lengths from starting an extra note
            // right at the bar line. A note begun before it may still run into the next bar.
            const double end = t0 + bar - 0.01;
            do {
                const double length = lengths[static_cast<std::size_t>(random.nextInt(4))];
                // One time in five this is a rest, which takes two draws where a note takes four.
                // Adding, removing or reordering draws changes every later lead note of the track.
                if (random.nextInt(100) < 80) {
                    const auto which = static_cast<std::size_t>(random.nextInt(static_cast<std::int64_t>(I.size())));
                    const double octave = random.nextInt(100) < 30 ? 12 : 0;
                    const double f = pitch(I[which] + octave + R + 24);
                    place({.wave = Wave::square(0.5), .from = f, .to = f, .duration = 0.95 * length,
                           .volume = s.leadVolume, .attack = 0.01, .decay = 1.6, .vibratoRate = 5.5,
                           .vibratoDepth = 0.006, .lowpass = 3200},
                          t);
                }
                t = t + length;
            } while (t < end);
        }

        // Drums.
        if (s.drums) {
            const std::uint64_t ub = static_cast<std::uint64_t>(b);
            // Beats count from 0: kicks fall on 0 and 2, the noise and triangle hits on 1 and 3.
            for (int q = 0; q < 4; ++q) {
                const double tq = q * beat + t0;
                const std::uint64_t uq = static_cast<std::uint64_t>(q);
                if (q % 2 == 0 || (q == 3 && s.driving))
                    place({.wave = Wave::sine(), .from = 150, .to = 42, .duration = 0.24, .volume = 0.55,
                           .attack = 0.001, .decay = 5},
                          tq);
                if (q % 2 == 1) {
                    // Each hit gets its own seed, so its noise differs from the others. Over eight
                    // bars these run from 6 to 36, clear of the hats' seeds, which start at 100.
                    place({.wave = Wave::noise(), .from = 1, .to = 1, .duration = 0.16, .volume = 0.22,
                           .attack = 0.001, .decay = 6, .lowpass = 5000, .highpass = 900, .seed = 4 * ub + uq + 5},
                          tq);
                    place({.wave = Wave::triangle(), .from = 200, .to = 160, .duration = 0.08, .volume = 0.15,
                           .attack = 0.001, .decay = 6},
                          tq);
                }
                // At most four hats a beat keeps their seeds distinct, since a beat advances the
                // seed by 4 and a bar by 16.
                const int h = s.driving ? 4 : 2;
                for (int j = 0; j < h; ++j)
                    place({.wave = Wave::noise(), .from = 1, .to = 1, .duration = 0.035,
                           .volume = j % 2 == 0 ? 0.09 : 0.06, .attack = 0.001, .decay = 7, .highpass = 7000,
                           .seed = 16 * ub + 4 * uq + static_cast<std::uint64_t>(j) + 100},
                          j * beat / h + tq);
            }
        }
    }
    return score;
}

}  // namespace qv::Synth
