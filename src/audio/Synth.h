#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "audio/SFX.h"

// The synthesiser: every sound effect, coin chime and music loop of the game is computed from
// a short recipe of voices. Everything here is a pure function of its arguments (fixed seeds,
// no shared state), so every machine computes the same samples and any number of calls may run
// on different threads at once.
namespace qv::Synth {

inline constexpr int kSampleRate = 44100;
// The same, for the arithmetic of times and sample counts.
inline constexpr double kRate = kSampleRate;

// Mono 32-bit float samples at 44,100 Hz; sample i lies at i / 44,100 s.
using Buffer = std::vector<float>;

// The oscillator shape.
struct Wave {
    enum class Kind : std::uint8_t { square, sine, saw, triangle, noise };
    Kind kind = Kind::sine;
    double duty = 0;  // square: fraction of each period at +1

    static constexpr Wave square(double duty) { return {Kind::square, duty}; }
    static constexpr Wave sine() { return {Kind::sine, 0}; }
    static constexpr Wave saw() { return {Kind::saw, 0}; }
    static constexpr Wave triangle() { return {Kind::triangle, 0}; }
    static constexpr Wave noise() { return {Kind::noise, 0}; }

    friend constexpr bool operator==(const Wave&, const Wave&) = default;
};

// One oscillator with an exponential pitch glide, optional vibrato and filters, a linear
// attack and a fixed envelope. The defaults are those of an effect voice that names nothing.
struct Voice {
    Wave wave;
    double from = 0;       // start frequency, Hz
    double to = 0;         // end frequency, Hz
    double duration = 0;   // seconds
    double volume = 0;     // linear gain
    double delay = 0;      // start inside a mixed effect, seconds
    double attack = 0.004; // linear fade-in, seconds; 0 means none
    double decay = 0;      // exp(-decay * p) fall; 0 selects a linear fade-out
    double vibratoRate = 0;
    double vibratoDepth = 0;  // fraction of the frequency; 0 means none
    std::optional<double> lowpass = std::nullopt;   // one-pole cut-off, Hz
    std::optional<double> highpass = std::nullopt;  // one-pole cut-off, Hz
    std::uint64_t seed = 1;          // noise generator seed

    friend bool operator==(const Voice&, const Voice&) = default;
};

// The pitch of a (possibly fractional) MIDI note: 440 * 2^((n - 69) / 12) Hz.
double pitch(double note);

// Number of samples a voice lasts: the integer part of duration * 44,100 (0 when negative).
std::size_t sampleCount(const Voice& voice);

// Per-sample factors that depend only on a voice's length and one of its fields, so voices
// that share them can share one computation: the envelope (length and decay) and the pitch
// glide r^p (length and glide ratio r).
struct SharedShapes {
    const double* envelope = nullptr;
    const double* glide = nullptr;
};

// The first out.size() samples this voice adds to a buffer (each already the 32-bit value that
// is added). Depends on nothing but the voice, which is what lets the bank render voices apart.
// Shapes, when given, must hold at least out.size() samples of this voice's factors.
void voiceSamples(const Voice& voice, std::span<float> out, SharedShapes shapes = {});

// The envelope of a voice of `count` samples with this decay, for samples first, first + 1, ...
// (out.size() of them; each is computed on its own, so a long one can be split up).
void envelope(std::size_t count, double decay, std::size_t first, std::span<double> out);
// The glide factor r^p of a voice of `count` samples, for samples first, first + 1, ...
void glide(std::size_t count, double ratio, std::size_t first, std::span<double> out);
// The glide ratio of a voice: to / max(from, 1).
double glideRatio(const Voice& voice);

// Adds samples[0 ... n) of a voice that starts at `start` into those indices of the loop
// `loop` (length `loopLength`, wrapping around its end) that lie in [lo, hi). Adding the voices
// of a loop in order over disjoint ranges gives the same sums as adding them over the whole.
void addWrapped(const float* samples, std::size_t n, std::size_t start, float* loop, std::size_t loopLength,
                std::size_t lo, std::size_t hi);

// Adds one voice into `buffer` from sample `start`. wrap false (effects): samples past the end
// are dropped. wrap true (loops): indices wrap around the end.
void renderVoice(const Voice& voice, Buffer& buffer, std::size_t start, bool wrap);

// The largest delay + duration, in seconds; 0 for no voices.
double longestEnd(std::span<const Voice> voices);

// All voices at their delays in a buffer `tail` seconds longer than the longest, peak-limited
// to 0.92.
Buffer mix(std::span<const Voice> voices, double tail);

// A rising square-wave fanfare over MIDI notes, optionally with a sine sparkle an octave up.
std::vector<Voice> jingleVoices(std::span<const double> notes, bool sparkle);
Buffer jingle(std::span<const double> notes, bool sparkle);

// The pitch factor and noise seed base of an effect variant.
double variantPitchFactor(int variant);
std::uint64_t variantSeedBase(int variant);

// The voice list of one effect variant (not for the loot cases, which are jingles).
std::vector<Voice> effectVoices(SFX sfx, int variant);
// The mixed buffer of one effect variant; never empty.
Buffer effect(SFX sfx, int variant);

// A chord of a song: a root MIDI note and semitone intervals above it.
struct Chord {
    double root = 0;
    std::vector<double> intervals;
};

// The description of one music loop.
struct Song {
    double bpm = 120;
    int bars = 8;
    std::vector<Chord> chords;  // bar b uses chord b modulo the count
    bool drums = false;
    double arpVolume = 0;
    double bassVolume = 0;
    double padVolume = 0;   // 0 silences the pad
    double leadVolume = 0;  // 0 silences the lead
    Wave arpWave;
    std::uint64_t seed = 0;  // the lead's generator
    bool driving = false;    // octave-jumping bass, brighter bass, extra kick, twice the hi-hats
};

Song song(MusicTrack track);

// A voice placed at a sample index of a loop.
struct PlacedVoice {
    Voice voice;
    std::size_t start = 0;
};

// Everything a loop is made of before its samples are computed: its length, its notes in the
// order they are added, and the echo delay of its two echo passes.
struct TrackScore {
    std::size_t length = 0;
    std::size_t echoDelay = 0;
    std::vector<PlacedVoice> notes;
};

TrackScore trackScore(MusicTrack track);

// The two circular echo passes and the normalisation to a peak of 0.85, in place.
void finishLoop(Buffer& loop, std::size_t echoDelay);
// Scales a mixed effect down to a peak of 0.92 when it is louder, in place.
void limitPeak(Buffer& buffer);

// The finished loop of a track.
Buffer renderTrack(MusicTrack track);

}  // namespace qv::Synth
