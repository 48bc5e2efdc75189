// The recipe of every sound effect.
#include <array>
#include <cmath>

#include "audio/Synth.h"
#include "world/SeededRandom.h"

namespace qv::Synth {

namespace {

constexpr Wave sq(double duty) { return Wave::square(duty); }
constexpr Wave kSine = Wave::sine();
constexpr Wave kSaw = Wave::saw();
constexpr Wave kTri = Wave::triangle();
constexpr Wave kNoise = Wave::noise();

// One voice per note, made from the note and its position j in the run.
template <typename Make>
void arpeggiate(std::vector<Voice>& voices, std::initializer_list<double> notes, Make make) {
    // Counts from 0, so with a delay of 0.06 * j the four notes of a run start at 0, 0.06, 0.12
    // and 0.18.
    int j = 0;
    for (double note : notes) voices.push_back(make(note, j++));
}

}  // namespace

// Each variant step is 0.6 of an equal-tempered semitone: variant 0 gives exactly 1, variant 1
// about 1.035 and variant 2 about 1.072.
double variantPitchFactor(int variant) { return std::pow(2.0, 0.6 * variant / 12.0); }

std::uint64_t variantSeedBase(int variant) {
    // Adding 1 keeps variant 0 from a seed of 0. Variants lie 40503 apart, so the small offsets
    // added below, the largest being 99, cannot run into the next variant's seeds. The cast comes
    // first, which makes the sum unsigned.
    return 40503ULL * (static_cast<std::uint64_t>(variant) + 1);
}

// Builds the voice list for one effect. Variants differ through two values: k scales the pitches
// of many tonal voices, and s seeds the noise. Recipes that use neither give the same voices for
// each variant. Noise voices all hold from and to at 1 and get their character from filters,
// envelope and seed. The designated initialisers must keep the member order of Voice, and members
// left out take their defaults.
std::vector<Voice> effectVoices(SFX sfx, int variant) {
    const double k = variantPitchFactor(variant);
    const std::uint64_t s = variantSeedBase(variant);
    std::vector<Voice> v;
    // With no default label the compiler can warn about an effect without a recipe; an unknown
    // value leaves the list empty.
    switch (sfx) {
        case SFX::swing:
            v.push_back({.wave = kNoise, .from = 1, .to = 1, .duration = 0.13, .volume = 0.5, .attack = 0.01,
                         .decay = 5, .highpass = 1400, .seed = s});
            // A falling tone under the hiss; in variant 1 it runs from about 725 to 269 instead of
            // 700 to 260.
            v.push_back({.wave = kSine, .from = 700 * k, .to = 260 * k, .duration = 0.1, .volume = 0.25, .decay = 6});
            break;
        // Heavier than swing through longer layers, a lower highpass (900 against 1400) and a
        // lowpassed saw in place of the sine.
        case SFX::swingHeavy:
            v.push_back({.wave = kNoise, .from = 1, .to = 1, .duration = 0.2, .volume = 0.55, .attack = 0.015,
                         .decay = 4, .highpass = 900, .seed = s});
            v.push_back({.wave = kSaw, .from = 220 * k, .to = 70 * k, .duration = 0.18, .volume = 0.3, .decay = 5,
                         .lowpass = 900});
            break;
        case SFX::bow:
            v.push_back({.wave = kTri, .from = 640 * k, .to = 360 * k, .duration = 0.12, .volume = 0.45, .decay = 6});
            v.push_back({.wave = kNoise, .from = 1, .to = 1, .duration = 0.05, .volume = 0.3, .decay = 8,
                         .highpass = 3000, .seed = s});
            break;
        case SFX::multishot:
            // Pair by pair: each arrow's whistle, then its noise.
            for (int j = 0; j < 3; ++j) {
                // The arrows start at 0, 0.035 and 0.07 and last 0.12, so they overlap and the
                // last ends at 0.19. Their tones begin at 700, 790 and 880 before scaling and meet
                // at 380.
                const double at = 0.035 * j;
                v.push_back({.wave = kTri, .from = (700 + 90 * j) * k, .to = 380 * k, .duration = 0.12,
                             .volume = 0.35, .delay = at, .decay = 6});
                // Adding j gives each burst its own noise; with one seed the three would repeat
                // the same burst.
                v.push_back({.wave = kNoise, .from = 1, .to = 1, .duration = 0.05, .volume = 0.25, .delay = at,
                             .decay = 8, .highpass = 3000, .seed = s + static_cast<std::uint64_t>(j)});
            }
            break;
        // The two filters leave a band from 500 to 2400, and the tone under it rises where the
        // swings' tones fall.
        case SFX::throwLob:
            v.push_back({.wave = kNoise, .from = 1, .to = 1, .duration = 0.22, .volume = 0.4, .attack = 0.05,
                         .decay = 3, .lowpass = 2400, .highpass = 500, .seed = s});
            v.push_back({.wave = kSine, .from = 300 * k, .to = 520 * k, .duration = 0.2, .volume = 0.15,
                         .attack = 0.03, .decay = 3});
            break;
        case SFX::explosion:
            v.push_back({.wave = kNoise, .from = 1, .to = 1, .duration = 0.7, .volume = 0.9, .attack = 0.002,
                         .decay = 5, .lowpass = 1600, .seed = s});
            // The end pitch is left unscaled, so variants start apart (120 or about 124) and
            // settle on the same 38.
            v.push_back({.wave = kSine, .from = 120 * k, .to = 38, .duration = 0.45, .volume = 0.8, .decay = 4});
            // A short crack above the rumble. Its shifted seed keeps it from being the same noise
            // stream filtered differently.
            v.push_back({.wave = kNoise, .from = 1, .to = 1, .duration = 0.1, .volume = 0.4, .decay = 9,
                         .highpass = 2500, .seed = s + 7});
            break;
        // The braces give bubbles its own scope; without them later case labels would jump past
        // its initialisation, which C++ rejects.
        case SFX::acid: {
            v.push_back({.wave = kNoise, .from = 1, .to = 1, .duration = 0.5, .volume = 0.25, .attack = 0.05,
                         .decay = 3, .lowpass = 3000, .highpass = 800, .seed = s});
            // Seven bubbles whose pitches come from their own stream, so they move with the variant.
            SeededRandom bubbles = SeededRandom::init(s + 99);
            for (int j = 0; j < 7; ++j) {
                // The shift keeps the top 53 bits and the factor is 2 to the power -53, so u runs
                // from 0 up to but not including 1, each value exact in a double.
                const double u = static_cast<double>(bubbles.next() >> 11) * 1.1102230246251565e-16;
                // Ranges from 280 to just under 720; u = 0.5 gives 500, and that bubble glides up
                // to 800, both before scaling by k.
                const double base = 280 + 440 * u;
                // Bubbles come every 0.05 and last 0.06, so neighbours overlap slightly; the last
                // ends at 0.36, inside the 0.5 of noise.
                v.push_back({.wave = kSine, .from = base * k, .to = base * k * 1.6, .duration = 0.06,
                             .volume = 0.25, .delay = 0.05 * j, .attack = 0.004, .decay = 5});
            }
            break;
        }
        case SFX::hit:
            v.push_back({.wave = sq(0.5), .from = 240 * k, .to = 110 * k, .duration = 0.075, .volume = 0.35,
                         .decay = 6, .lowpass = 2500});
            v.push_back({.wave = kNoise, .from = 1, .to = 1, .duration = 0.05, .volume = 0.45, .decay = 7,
                         .highpass = 1500, .seed = s});
            break;
        case SFX::crit:
            v.push_back({.wave = sq(0.5), .from = 260 * k, .to = 110 * k, .duration = 0.08, .volume = 0.35,
                         .decay = 6, .lowpass = 2500});
            v.push_back({.wave = kNoise, .from = 1, .to = 1, .duration = 0.06, .volume = 0.45, .decay = 7,
                         .highpass = 1500, .seed = s});
            // What sets a crit apart from a hit: two sines a fifth apart (2220 is 1.5 times 1480),
            // starting 0.01 late, after the blow's onset.
            v.push_back({.wave = kSine, .from = 1480 * k, .to = 1560 * k, .duration = 0.16, .volume = 0.3,
                         .delay = 0.01, .decay = 5});
            v.push_back({.wave = kSine, .from = 2220 * k, .to = 2300 * k, .duration = 0.12, .volume = 0.15,
                         .delay = 0.01, .decay = 6});
            break;
        case SFX::bossHit:
            v.push_back({.wave = sq(0.3), .from = 180 * k, .to = 90 * k, .duration = 0.09, .volume = 0.35,
                         .decay = 6, .lowpass = 2000});
            // 440 and 623 stand in no simple ratio (about 1.416), which makes the pair ring like
            // metal and not like a chord.
            v.push_back({.wave = kSine, .from = 440 * k, .to = 430 * k, .duration = 0.25, .volume = 0.2, .decay = 6});
            v.push_back({.wave = kSine, .from = 623 * k, .to = 610 * k, .duration = 0.22, .volume = 0.15, .decay = 7});
            v.push_back({.wave = kNoise, .from = 1, .to = 1, .duration = 0.05, .volume = 0.4, .decay = 7,
                         .highpass = 1800, .seed = s});
            break;
        case SFX::enemyDie:
            v.push_back({.wave = sq(0.25), .from = 620 * k, .to = 90 * k, .duration = 0.24, .volume = 0.32,
                         .decay = 3, .lowpass = 3000});
            v.push_back({.wave = kNoise, .from = 1, .to = 1, .duration = 0.18, .volume = 0.35, .decay = 5,
                         .lowpass = 2500, .seed = s});
            break;
        case SFX::eliteDie:
            v.push_back({.wave = sq(0.25), .from = 520 * k, .to = 60 * k, .duration = 0.45, .volume = 0.35,
                         .decay = 3, .lowpass = 2600});
            v.push_back({.wave = kNoise, .from = 1, .to = 1, .duration = 0.45, .volume = 0.5, .decay = 4,
                         .lowpass = 1800, .seed = s});
            // This layer is not scaled by k, so its low end is the same in each variant, while the
            // ring that follows at 0.05 is scaled.
            v.push_back({.wave = kSine, .from = 90, .to = 40, .duration = 0.35, .volume = 0.6, .decay = 4});
            v.push_back({.wave = kSine, .from = pitch(88) * k, .to = pitch(88) * k, .duration = 0.3, .volume = 0.15,
                         .delay = 0.05, .decay = 4});
            break;
        case SFX::spawn:
            v.push_back({.wave = kSine, .from = 220 * k, .to = 880 * k, .duration = 0.38, .volume = 0.25,
                         .attack = 0.08, .decay = 2, .vibratoRate = 18, .vibratoDepth = 0.04});
            v.push_back({.wave = kNoise, .from = 1, .to = 1, .duration = 0.35, .volume = 0.12, .attack = 0.1,
                         .decay = 2, .highpass = 4000, .seed = s});
            break;
        case SFX::enemyShoot:
            v.push_back({.wave = sq(0.5), .from = 920 * k, .to = 380 * k, .duration = 0.08, .volume = 0.22,
                         .decay = 5, .lowpass = 3500});
            break;
        case SFX::chargeWindup:
            // A long attack on the noise and a weak decay on the saw make this swell up, not die
            // away. The saw is unscaled, so variants differ by their noise alone.
            v.push_back({.wave = kSaw, .from = 70, .to = 170, .duration = 0.55, .volume = 0.35, .attack = 0.05,
                         .decay = 0.5, .vibratoRate = 30, .vibratoDepth = 0.05, .lowpass = 900});
            v.push_back({.wave = kNoise, .from = 1, .to = 1, .duration = 0.5, .volume = 0.15, .attack = 0.2,
                         .decay = 1, .lowpass = 600, .seed = s});
            break;
        case SFX::impact:
            v.push_back({.wave = kSine, .from = 90, .to = 32, .duration = 0.3, .volume = 0.9, .decay = 4});
            v.push_back({.wave = kNoise, .from = 1, .to = 1, .duration = 0.25, .volume = 0.5, .decay = 6,
                         .lowpass = 1000, .seed = s});
            break;
        case SFX::hurt:
            v.push_back({.wave = sq(0.5), .from = 330, .to = 110, .duration = 0.26, .volume = 0.35, .decay = 3,
                         .vibratoRate = 35, .vibratoDepth = 0.08, .lowpass = 2200});
            v.push_back({.wave = kNoise, .from = 1, .to = 1, .duration = 0.15, .volume = 0.4, .decay = 6,
                         .lowpass = 3000, .seed = s});
            break;
        case SFX::dodge:
            v.push_back({.wave = kNoise, .from = 1, .to = 1, .duration = 0.2, .volume = 0.45, .attack = 0.03,
                         .decay = 4, .lowpass = 3500, .highpass = 700, .seed = s});
            v.push_back({.wave = kSine, .from = 380 * k, .to = 760 * k, .duration = 0.14, .volume = 0.1,
                         .attack = 0.02, .decay = 4});
            break;
        case SFX::block:
            // Three sines sound like a struck ring: the higher the partial, the quieter and
            // shorter it is. 784 is about 1.5 times 523, but 1209 is about 2.31 times, which
            // breaks the harmony.
            v.push_back({.wave = kSine, .from = 523 * k, .to = 520 * k, .duration = 0.28, .volume = 0.3, .decay = 5});
            v.push_back({.wave = kSine, .from = 784 * k, .to = 780 * k, .duration = 0.24, .volume = 0.22, .decay = 6});
            v.push_back({.wave = kSine, .from = 1209 * k, .to = 1200 * k, .duration = 0.18, .volume = 0.15, .decay = 7});
            v.push_back({.wave = kNoise, .from = 1, .to = 1, .duration = 0.04, .volume = 0.4, .decay = 8,
                         .highpass = 2000, .seed = s});
            break;
        case SFX::reflect:
            v.push_back({.wave = kSine, .from = 1200 * k, .to = 1900 * k, .duration = 0.13, .volume = 0.35, .decay = 4});
            // Starts an octave above the sine, at 2400 against 1200, and is faint at 0.08, so it
            // adds an edge and not a second note.
            v.push_back({.wave = sq(0.125), .from = 2400 * k, .to = 2600 * k, .duration = 0.08, .volume = 0.08,
                         .decay = 5});
            break;
        case SFX::tick:
            v.push_back({.wave = kNoise, .from = 1, .to = 1, .duration = 0.03, .volume = 0.5, .decay = 8,
                         .highpass = 3000, .seed = s});
            break;
        case SFX::potion:
            arpeggiate(v, {60, 64, 67, 72}, [](double x, int j) {
                // Each note slides up by 0.3 in note number. The pitches are not scaled by k, so
                // variants differ just in the noise that follows.
                return Voice{.wave = kSine, .from = pitch(x), .to = pitch(x + 0.3), .duration = 0.16, .volume = 0.3,
                             .delay = 0.06 * j, .attack = 0.01, .decay = 3};
            });
            v.push_back({.wave = kNoise, .from = 1, .to = 1, .duration = 0.3, .volume = 0.06, .attack = 0.05,
                         .decay = 2, .highpass = 5000, .seed = s});
            break;
        case SFX::denied:
            // The first tone ends at 0.09 and the lower one starts at 0.1, so they stay two
            // separate beeps. Neither k nor s is used: the variants are identical.
            v.push_back({.wave = sq(0.5), .from = 196, .to = 196, .duration = 0.09, .volume = 0.25, .decay = 2,
                         .lowpass = 1500});
            v.push_back({.wave = sq(0.5), .from = 147, .to = 147, .duration = 0.14, .volume = 0.25, .delay = 0.1,
                         .decay = 2, .lowpass = 1500});
            break;
        case SFX::coin:
            v.push_back({.wave = sq(0.5), .from = pitch(83), .to = pitch(83), .duration = 0.06, .volume = 0.18,
                         .decay = 1, .lowpass = 6000});
            // Starts at 0.055, just before the first note ends at 0.06, so the two join without a
            // gap.
            v.push_back({.wave = sq(0.5), .from = pitch(88), .to = pitch(88), .duration = 0.16, .volume = 0.18,
                         .delay = 0.055, .decay = 3, .lowpass = 6000});
            break;
        case SFX::heart:
            arpeggiate(v, {67, 71, 74, 79}, [](double x, int j) {
                return Voice{.wave = kTri, .from = pitch(x), .to = pitch(x), .duration = 0.18, .volume = 0.32,
                             .delay = 0.055 * j, .decay = 3};
            });
            break;
        case SFX::pickup:
            v.push_back({.wave = sq(0.25), .from = pitch(72), .to = pitch(72), .duration = 0.1, .volume = 0.2,
                         .decay = 3, .lowpass = 5000});
            v.push_back({.wave = sq(0.25), .from = pitch(79), .to = pitch(79), .duration = 0.1, .volume = 0.2,
                         .delay = 0.06, .decay = 3, .lowpass = 5000});
            break;
        case SFX::key:
            arpeggiate(v, {76, 79, 83, 88, 91}, [](double x, int j) {
                return Voice{.wave = sq(0.25), .from = pitch(x), .to = pitch(x), .duration = 0.22, .volume = 0.22,
                             .delay = 0.07 * j, .decay = 3, .lowpass = 6000};
            });
            // Enters at 0.3, just after the fifth note at 0.28, and rings on to 0.9, while the run
            // is over by 0.5.
            v.push_back({.wave = kSine, .from = pitch(100), .to = pitch(100), .duration = 0.6, .volume = 0.1,
                         .delay = 0.3, .attack = 0.05, .decay = 3, .vibratoRate = 9, .vibratoDepth = 0.01});
            break;
        case SFX::lootCommon:
        case SFX::lootRare:
        case SFX::lootEpic:
        case SFX::lootLegendary: {
            static constexpr std::array<double, 6> kNotes = {72, 76, 79, 84, 88, 91};
            static constexpr std::array<std::size_t, 4> kCounts = {2, 3, 4, 6};
            // Turns the effect into a position from 0 to 3, which needs the four loot effects to
            // be consecutive in SFX, as playLoot in the manager does too.
            const std::size_t rarity = index(sfx) - index(SFX::lootCommon);
            // Takes the first notes of one shared run: lootEpic is position 2 and gets 4 notes, 72
            // to 84, with the flag true. Returning here leaves v unused, and neither k nor s plays
            // a part.
            return jingleVoices(std::span(kNotes.data(), kCounts[rarity]), rarity >= 2);
        }
        case SFX::chest:
            v.push_back({.wave = kSaw, .from = 110, .to = 140, .duration = 0.25, .volume = 0.25, .attack = 0.03,
                         .decay = 1, .vibratoRate = 22, .vibratoDepth = 0.06, .lowpass = 900});
            // The stages overlap: the creak lasts to 0.25, this thud runs from 0.22 to 0.42, and
            // the run of notes starts at 0.3.
            v.push_back({.wave = kSine, .from = 60, .to = 40, .duration = 0.2, .volume = 0.6, .delay = 0.22, .decay = 5});
            arpeggiate(v, {79, 83, 86, 91}, [](double x, int j) {
                return Voice{.wave = kTri, .from = pitch(x), .to = pitch(x), .duration = 0.25, .volume = 0.25,
                             .delay = 0.3 + 0.06 * j, .decay = 3};
            });
            break;
        case SFX::doorWhoosh:
            v.push_back({.wave = kNoise, .from = 1, .to = 1, .duration = 0.3, .volume = 0.3, .attack = 0.08,
                         .decay = 3, .lowpass = 1800, .highpass = 300, .seed = s});
            break;
        case SFX::doorSlam:
            v.push_back({.wave = kSine, .from = 80, .to = 40, .duration = 0.3, .volume = 0.8, .decay = 5});
            v.push_back({.wave = sq(0.5), .from = 220, .to = 210, .duration = 0.12, .volume = 0.15, .delay = 0.02,
                         .decay = 6, .lowpass = 1400});
            v.push_back({.wave = kNoise, .from = 1, .to = 1, .duration = 0.15, .volume = 0.35, .decay = 6,
                         .lowpass = 2000, .seed = s});
            break;
        case SFX::wave:
            // The same call twice: each lasts 0.15, so a gap of 0.03 comes before the second at
            // 0.18.
            for (double at : {0.0, 0.18})
                v.push_back({.wave = sq(0.5), .from = 440, .to = 660, .duration = 0.15, .volume = 0.2, .delay = at,
                             .decay = 1, .lowpass = 2500});
            break;
        case SFX::clear:
            arpeggiate(v, {69, 73, 76, 81}, [](double x, int j) {
                return Voice{.wave = sq(0.25), .from = pitch(x), .to = pitch(x), .duration = 0.3, .volume = 0.22,
                             .delay = 0.08 * j, .decay = 2.5, .lowpass = 5000};
            });
            // Comes in with the fourth note, which starts at 0.08 * 3 = 0.24, and outlasts it,
            // ending at 0.84 against 0.54.
            v.push_back({.wave = kTri, .from = 220, .to = 220, .duration = 0.6, .volume = 0.25, .delay = 0.24,
                         .decay = 2});
            break;
        case SFX::keySpawn:
            v.push_back({.wave = kSine, .from = 600, .to = 1800, .duration = 0.45, .volume = 0.25, .attack = 0.05,
                         .decay = 2, .vibratoRate = 14, .vibratoDepth = 0.02});
            v.push_back({.wave = kNoise, .from = 1, .to = 1, .duration = 0.4, .volume = 0.08, .attack = 0.1,
                         .decay = 2, .highpass = 6000, .seed = s});
            break;
        case SFX::unlock:
            v.push_back({.wave = sq(0.5), .from = 180, .to = 170, .duration = 0.08, .volume = 0.25, .decay = 6,
                         .lowpass = 1500});
            v.push_back({.wave = kSine, .from = 70, .to = 45, .duration = 0.25, .volume = 0.6, .delay = 0.06,
                         .decay = 5});
            arpeggiate(v, {62, 65, 69, 74}, [](double x, int j) {
                return Voice{.wave = kSaw, .from = pitch(x), .to = pitch(x), .duration = 0.3, .volume = 0.15,
                             .delay = 0.2 + 0.08 * j, .decay = 2, .lowpass = 2500};
            });
            break;
        case SFX::bossRoar:
            v.push_back({.wave = kSaw, .from = 62, .to = 48, .duration = 1.3, .volume = 0.6, .attack = 0.15,
                         .decay = 1.5, .vibratoRate = 7, .vibratoDepth = 0.06, .lowpass = 700});
            // Starts a fifth above the first saw (93 is 1.5 times 62). The different vibrato
            // rates, 7 and 5.5, keep the two from wobbling in step.
            v.push_back({.wave = kSaw, .from = 93, .to = 70, .duration = 1.2, .volume = 0.35, .attack = 0.2,
                         .decay = 1.5, .vibratoRate = 5.5, .vibratoDepth = 0.05, .lowpass = 900});
            v.push_back({.wave = kNoise, .from = 1, .to = 1, .duration = 1.1, .volume = 0.3, .attack = 0.2,
                         .decay = 2, .lowpass = 900, .seed = s});
            break;
        case SFX::bossPhase:
            v.push_back({.wave = kSine, .from = 110, .to = 30, .duration = 0.8, .volume = 0.9, .decay = 3});
            v.push_back({.wave = kNoise, .from = 1, .to = 1, .duration = 0.7, .volume = 0.5, .decay = 3,
                         .lowpass = 1500, .seed = s});
            // The notes are listed downwards and each also slides down by 0.5, so the run sinks
            // along with the sine. The last one ends at 0.77, just inside the sine's 0.8.
            arpeggiate(v, {74, 70, 67, 62}, [](double x, int j) {
                return Voice{.wave = kSaw, .from = pitch(x), .to = pitch(x - 0.5), .duration = 0.4, .volume = 0.15,
                             .delay = 0.1 + 0.09 * j, .decay = 2, .lowpass = 2600};
            });
            break;
        case SFX::bossDash:
            v.push_back({.wave = kNoise, .from = 1, .to = 1, .duration = 0.4, .volume = 0.5, .attack = 0.04,
                         .decay = 3, .lowpass = 1300, .highpass = 150, .seed = s});
            v.push_back({.wave = kSaw, .from = 90, .to = 180, .duration = 0.35, .volume = 0.2, .attack = 0.03,
                         .decay = 3, .lowpass = 800});
            break;
        case SFX::slam:
            v.push_back({.wave = kSine, .from = 85, .to = 28, .duration = 0.7, .volume = 1, .decay = 3.5});
            v.push_back({.wave = kNoise, .from = 1, .to = 1, .duration = 0.6, .volume = 0.6, .decay = 4,
                         .lowpass = 900, .seed = s});
            // The offset of 3 gives this burst other noise than the layer above, which uses s
            // itself.
            v.push_back({.wave = kNoise, .from = 1, .to = 1, .duration = 0.1, .volume = 0.3, .decay = 8,
                         .highpass = 2000, .seed = s + 3});
            break;
        case SFX::summon:
            v.push_back({.wave = kSine, .from = 180, .to = 520, .duration = 0.7, .volume = 0.25, .attack = 0.15,
                         .decay = 1.5, .vibratoRate = 6, .vibratoDepth = 0.03});
            // Runs slightly sharp of the first sine, by 7 at the start and 25 at the end, so the
            // pair beats faster as it rises.
            v.push_back({.wave = kSine, .from = 187, .to = 545, .duration = 0.7, .volume = 0.25, .attack = 0.15,
                         .decay = 1.5, .vibratoRate = 6.5, .vibratoDepth = 0.03});
            v.push_back({.wave = kTri, .from = 90, .to = 260, .duration = 0.7, .volume = 0.15, .attack = 0.15,
                         .decay = 1.5});
            break;
        case SFX::victory: {
            struct Note {
                double note, at, length;
            };
            // Each entry is a note, its start and its length. The last starts at 0.96 and lasts
            // 0.9, so the melody ends at 1.86.
            static constexpr std::array<Note, 6> kMelody = {
                {{72, 0, 0.26}, {76, 0.14, 0.26}, {79, 0.28, 0.26}, {84, 0.42, 0.6}, {83, 0.82, 0.24}, {84, 0.96, 0.9}}};
            for (const Note& n : kMelody)
                v.push_back({.wave = sq(0.25), .from = pitch(n.note), .to = pitch(n.note), .duration = n.length,
                             .volume = 0.25, .delay = n.at, .decay = 1.5, .lowpass = 5500});
            // Pairs of note and start: the second and third fall together with the melody notes at
            // 0.42 and 0.96.
            static constexpr std::array<std::array<double, 2>, 3> kBass = {{{48, 0}, {55, 0.42}, {52, 0.96}}};
            for (const auto& [note, at] : kBass)
                v.push_back({.wave = kTri, .from = pitch(note), .to = pitch(note), .duration = 0.7, .volume = 0.35,
                             .delay = at, .decay = 1.5});
            // A soft chord under the final note, also at 0.96; it ends last, at 1.96.
            for (double note : {64.0, 67.0, 72.0})
                v.push_back({.wave = kSaw, .from = pitch(note), .to = pitch(note), .duration = 1, .volume = 0.08,
                             .delay = 0.96, .attack = 0.05, .decay = 1.5, .lowpass = 2500});
            break;
        }
        case SFX::death:
            v.push_back({.wave = sq(0.5), .from = pitch(64), .to = pitch(52), .duration = 0.9, .volume = 0.25,
                         .decay = 1.5, .vibratoRate = 6, .vibratoDepth = 0.02, .lowpass = 2200});
            // Begins on the note the square is sliding down to, 52, and sinks another 12 to 40, so
            // the fall seems to go on. It outlasts the square, ending at 1.3 against 0.9.
            v.push_back({.wave = kTri, .from = pitch(52), .to = pitch(40), .duration = 1.2, .volume = 0.35,
                         .delay = 0.1, .decay = 1.5});
            v.push_back({.wave = kNoise, .from = 1, .to = 1, .duration = 0.6, .volume = 0.2, .decay = 3,
                         .lowpass = 900, .seed = s});
            break;
        case SFX::uiTap:
            // One fixed sine with neither k nor s, so all variants are alike.
            v.push_back({.wave = kSine, .from = 1300, .to = 1100, .duration = 0.04, .volume = 0.25, .decay = 6});
            break;
        case SFX::uiConfirm:
            v.push_back({.wave = sq(0.25), .from = pitch(76), .to = pitch(76), .duration = 0.07, .volume = 0.18,
                         .decay = 3, .lowpass = 5000});
            v.push_back({.wave = sq(0.25), .from = pitch(83), .to = pitch(83), .duration = 0.12, .volume = 0.18,
                         .delay = 0.06, .decay = 3, .lowpass = 5000});
            break;
        case SFX::uiBack:
            // The confirm sound turned round: that one climbs from 76 to 83, this one drops from
            // 79 to 72.
            v.push_back({.wave = sq(0.25), .from = pitch(79), .to = pitch(79), .duration = 0.07, .volume = 0.15,
                         .decay = 3, .lowpass = 4000});
            v.push_back({.wave = sq(0.25), .from = pitch(72), .to = pitch(72), .duration = 0.1, .volume = 0.15,
                         .delay = 0.06, .decay = 3, .lowpass = 4000});
            break;
    }
    return v;
}

// Renders one variant: the recipe gives the voices and mix joins them into one buffer. The code
// here draws its variation from the variant number alone, not from a clock or a shared generator.
Buffer effect(SFX sfx, int variant) {
    const std::vector<Voice> voices = effectVoices(sfx, variant);
    return mix(voices, 0.02);
}

}  // namespace qv::Synth
