/*
 * Turns voice recipes into float samples. One voice is computed on its own by voiceSamples, then
 * renderVoice adds it to a buffer, either cut off at the end or wrapped round it. Effects go
 * through mix, which sums the voices at their delays and then limits the peak; music goes through
 * renderTrack, which wraps the notes into a loop and hands it to finishLoop for echo and
 * levelling. The functions keep no state between calls, so what they return follows from their
 * arguments.
 */
#include "audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "world/SeededRandom.h"

namespace qv::Synth {

namespace {

constexpr double kTwoPi = 2.0 * 3.141592653589793;

}  // namespace

// Twelve semitones double the frequency: note 69 gives 440 Hz and note 81 gives 880 Hz.
double pitch(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

std::size_t sampleCount(const Voice& voice) {
    const double n = voice.duration * kRate;
    // Testing before the cast matters, since converting a negative double to an unsigned type is
    // undefined. Half a second gives 22050 samples.
    return n >= 1.0 ? static_cast<std::size_t>(n) : 0;
}

// Dividing by the whole count, not by out.size(), makes a piece computed from `first` equal the
// same stretch of the full envelope. `count` must not be 0 when `out` holds anything.
void envelope(std::size_t count, double decay, std::size_t first, std::span<double> out) {
    const double n = static_cast<double>(count);
    for (std::size_t k = 0; k < out.size(); ++k) {
        const double p = static_cast<double>(first + k) / n;
        // The factor 1 - p^8 brings the exponential down to zero at the end, which it would not
        // reach alone. It hardly acts before then: about 0.996 at p = 0.5, but 0.57 at p = 0.9.
        out[k] = decay > 0 ? (1.0 - std::pow(p, 8.0)) * std::exp(-decay * p) : 1.0 - p;
    }
}

void glide(std::size_t count, double ratio, std::size_t first, std::span<double> out) {
    const double n = static_cast<double>(count);
    // The exponent grows evenly, so the pitch moves by equal musical steps: with ratio 2 the
    // halfway factor is about 1.414.
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = std::pow(ratio, static_cast<double>(first + k) / n);
}

void addWrapped(const float* samples, std::size_t n, std::size_t start, float* loop, std::size_t loopLength,
                std::size_t lo, std::size_t hi) {
    if (loopLength == 0) return;
    // A start beyond the loop's end is folded back into it. With length 10, start 8 and n 5, two
    // samples land on 8 and 9, then three on 0 to 2.
    std::size_t at = start % loopLength;
    std::size_t done = 0;
    while (done < n) {
        // One stretch without wrapping: loop[at ...] gets samples[done ...].
        const std::size_t stretch = std::min(n - done, loopLength - at);
        // Clips the stretch to [lo, hi). An empty overlap adds nothing, but `done` still advances
        // so later stretches read the right samples.
        const std::size_t a = std::max(at, lo);
        const std::size_t b = std::min(at + stretch, hi);
        if (a < b) {
            const float* from = samples + done + (a - at);
            for (std::size_t j = a; j < b; ++j) loop[j] += from[j - a];
        }
        done += stretch;
        at = 0;
    }
}

// The floor of 1 Hz keeps a voice with a zero start frequency from dividing by zero.
double glideRatio(const Voice& voice) { return voice.to / std::max(voice.from, 1.0); }

void voiceSamples(const Voice& voice, std::span<float> out, SharedShapes shapes) {
    // `total` stays the divisor for p even when `out` is shorter, so a cut voice is an exact
    // prefix of the full one rather than a squeezed copy.
    const std::size_t total = sampleCount(voice);
    const std::size_t count = std::min(out.size(), total);
    if (count == 0) return;

    SeededRandom random = SeededRandom::init(voice.seed);
    const bool lowpass = voice.lowpass.has_value();
    const bool highpass = voice.highpass.has_value();
    // Smoothing factor of the low-pass: a cut-off of 6000 Hz gives about 0.575, so each sample
    // moves the state a little over half way to the input.
    const double a = lowpass ? 1.0 - std::exp(-kTwoPi * *voice.lowpass / kRate) : 0.0;
    const double b = highpass ? 1.0 / (kTwoPi * *voice.highpass / kRate + 1.0) : 0.0;
    const double r = glideRatio(voice);
    // pow(1, p) is exactly 1, so a voice without a glide can skip it and stay bit-exact.
    const bool glides = r != 1.0;
    const bool vibrato = voice.vibratoDepth > 0;
    const bool noise = voice.wave.kind == Wave::Kind::noise;
    const double n = static_cast<double>(total);

    // Phase and filter states carry over from sample to sample, so a voice has to be computed from
    // its first sample on, unlike the envelope and glide factors.
    double phase = 0;
    double lpState = 0;
    double hpState = 0;
    double hpPrevious = 0;
    bool attacking = voice.attack > 0;

    for (std::size_t i = 0; i < count; ++i) {
        const double p = static_cast<double>(i) / n;
        const double t = static_cast<double>(i) / kRate;

        double x;
        if (noise) {
            // Noise ignores the frequency, so its phase is never needed.
            const double u = static_cast<double>(random.next() >> 11) * 1.1102230246251565e-16;
            x = 2.0 * u - 1.0;
        } else {
            double f = !glides ? voice.from : voice.from * (shapes.glide != nullptr ? shapes.glide[i] : std::pow(r, p));
            if (vibrato) f = f * (1.0 + voice.vibratoDepth * std::sin(kTwoPi * voice.vibratoRate * t));
            // Phase is summed in periods instead of computed as f * t, so a changing frequency
            // bends the wave without jumps. Removing the whole part keeps it in [0, 1).
            phase = phase + f / kRate;
            phase = phase - std::floor(phase);
            switch (voice.wave.kind) {
                case Wave::Kind::square: x = phase < voice.wave.duty ? 1.0 : -1.0; break;
                case Wave::Kind::sine: x = std::sin(kTwoPi * phase); break;
                case Wave::Kind::saw: x = 2.0 * phase - 1.0; break;
                case Wave::Kind::triangle: x = std::abs(phase - 0.5) * 4.0 - 1.0; break;
                default: x = 0; break;
            }
        }
        if (lowpass) {
            lpState = (x - lpState) * a + lpState;
            x = lpState;
        }
        if (highpass) {
            // For a constant input the difference is zero and the state shrinks by b each sample,
            // which removes any steady offset. The input here has already passed the low-pass, if
            // there is one.
            hpState = (hpState + x - hpPrevious) * b;
            hpPrevious = x;
            x = hpState;
        }
        double g = 1.0;
        if (attacking) {
            // t only grows, so once the fade-in is complete it stays complete.
            g = std::min(t / voice.attack, 1.0);
            attacking = g < 1.0;
        }
        // The fallback formulas must match envelope(), or a voice would sound different with and
        // without shared shapes.
        const double e = shapes.envelope != nullptr ? shapes.envelope[i]
                         : voice.decay > 0          ? (1.0 - std::pow(p, 8.0)) * std::exp(-voice.decay * p)
                                                    : 1.0 - p;
        // The product is formed in double and rounded to float once, at the end.
        out[i] = static_cast<float>(e * (x * g) * voice.volume);
    }
}

void renderVoice(const Voice& voice, Buffer& buffer, std::size_t start, bool wrap) {
    const std::size_t n = sampleCount(voice);
    if (n == 0 || buffer.empty()) return;
    const std::size_t size = buffer.size();
    if (!wrap) {
        if (start >= size) return;
        // Only the part that fits is computed. The subtraction cannot underflow, because start <
        // size was checked above.
        const std::size_t count = std::min(n, size - start);
        std::vector<float> samples(count);
        voiceSamples(voice, samples);
        for (std::size_t i = 0; i < count; ++i) buffer[start + i] += samples[i];
        return;
    }
    std::vector<float> samples(n);
    voiceSamples(voice, samples);
    addWrapped(samples.data(), n, start, buffer.data(), size, 0, size);
}

double longestEnd(std::span<const Voice> voices) {
    double longest = 0;
    for (const Voice& v : voices) longest = std::max(longest, v.delay + v.duration);
    return longest;
}

void limitPeak(Buffer& buffer) {
    float peak = 0;
    // Measured on absolute values, so a negative swing counts too. A peak of 1.84 gives a gain of
    // 0.5, while quieter buffers are left as they are.
    for (float s : buffer) peak = std::max(peak, std::abs(s));
    if (peak > 0.92f) {
        const float gain = 0.92f / peak;
        for (float& s : buffer) s = s * gain;
    }
}

Buffer mix(std::span<const Voice> voices, double tail) {
    const double length = (longestEnd(voices) + tail) * kRate;
    // At least one silent sample is allocated, so the result is not empty even without voices.
    Buffer buffer(length >= 1.0 ? static_cast<std::size_t>(length) : 1, 0.0f);
    // Delays must not be negative, as they are cast to an unsigned index.
    for (const Voice& v : voices) renderVoice(v, buffer, static_cast<std::size_t>(v.delay * kRate), false);
    limitPeak(buffer);
    return buffer;
}

std::vector<Voice> jingleVoices(std::span<const double> notes, bool sparkle) {
    std::vector<Voice> voices;
    for (std::size_t k = 0; k < notes.size(); ++k) {
        Voice v;
        v.wave = Wave::square(0.25);
        v.from = pitch(notes[k]);
        v.to = v.from;
        v.duration = 0.28;
        v.volume = 0.2;
        // Notes start 65 ms apart but last 280 ms, so up to five sound at once.
        v.delay = 0.065 * static_cast<double>(k);
        v.attack = 0.004;
        v.decay = 2.5;
        v.lowpass = 6000;
        voices.push_back(v);
    }
    if (sparkle) {
        // Takes the last three notes, or all when there are fewer; the test keeps the unsigned
        // subtraction from wrapping.
        const std::size_t first = notes.size() > 3 ? notes.size() - 3 : 0;
        for (std::size_t k = first; k < notes.size(); ++k) {
            Voice v;
            v.wave = Wave::sine();
            v.from = pitch(notes[k] + 12.0);
            v.to = v.from;
            v.duration = 0.8;
            v.volume = 0.1;
            // The sparkle voices share one delay, one step after the last note: four notes put
            // them at 0.26 s, as a chord.
            v.delay = 0.065 * static_cast<double>(notes.size());
            v.attack = 0.04;
            v.decay = 2.5;
            v.vibratoRate = 7;
            v.vibratoDepth = 0.008;
            voices.push_back(v);
        }
    }
    return voices;
}

Buffer jingle(std::span<const double> notes, bool sparkle) {
    const std::vector<Voice> voices = jingleVoices(notes, sparkle);
    return mix(voices, 0.02);
}

void finishLoop(Buffer& loop, std::size_t echoDelay) {
    const std::size_t size = loop.size();
    if (size == 0) return;
    // A delay that is a multiple of the length becomes 0 and needs its own branch, because the
    // stretch loop below advances by d and would never end.
    const std::size_t d = echoDelay % size;
    for (float feedback : {0.22f, 0.18f}) {
        // Ascending and in place: early samples echo the loop's end, later ones echo samples
        // this pass has already changed. Within a stretch of d samples no sample reads another
        // of the same stretch, so each stretch is a plain loop the compiler may vectorise.
        if (d == 0) {
            for (float& x : loop) x = x * feedback + x;
            continue;
        }
        for (std::size_t lo = 0; lo < size; lo += d) {
            const std::size_t hi = std::min(lo + d, size);
            float* x = loop.data();
            // With size 10 and d 4, samples 0 to 3 read 6 to 9, then 4 to 7 read 0 to 3, and 8 to
            // 9 read 4 to 5.
            const float* echo = lo == 0 ? x + (size - d) : x + (lo - d);
            for (std::size_t i = lo; i < hi; ++i) x[i] = echo[i - lo] * feedback + x[i];
        }
    }
    // The peak is taken after both passes, since the echoes can raise it.
    float peak = 0;
    for (float s : loop) peak = std::max(peak, std::abs(s));
    if (peak > 0.85f) {
        const float gain = 0.85f / peak;
        for (float& s : loop) s = s * gain;
    }
}

Buffer renderTrack(MusicTrack track) {
    const TrackScore score = trackScore(track);
    Buffer loop(score.length, 0.0f);
    // Wrapping carries the tail of a late note into the loop's beginning, so the repeat has no
    // gap. The notes must be in before finishLoop, or they would get no echo; their order affects
    // float rounding.
    for (const PlacedVoice& note : score.notes) renderVoice(note.voice, loop, note.start, true);
    finishLoop(loop, score.echoDelay);
    return loop;
}

}  // namespace qv::Synth
