#include "audio/SoundBank.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <map>
#include <numeric>
#include <thread>
#include <tuple>

namespace qv {

namespace {

// Runs fn(0) ... fn(count - 1) on up to `threads` threads (the caller's among them), handing
// out indices in ascending order.
template <typename Fn>
void parallelFor(std::size_t count, unsigned threads, Fn fn) {
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) fn(i);
    };
    const unsigned helpers = static_cast<unsigned>(std::min<std::size_t>(threads, count)) - (count > 0 ? 1 : 0);
    std::vector<std::jthread> pool;
    pool.reserve(helpers);
    for (unsigned t = 0; t < helpers; ++t) pool.emplace_back(work);
    work();
}

// One buffer of the bank before its samples exist: its length, its voices at their start
// indices, and how it is finished.
struct Plan {
    std::size_t length = 0;
    bool loop = false;
    std::size_t echoDelay = 0;
    std::vector<Synth::PlacedVoice> voices;
};

Plan effectPlan(std::span<const Synth::Voice> voices) {
    Plan plan;
    const double length = (Synth::longestEnd(voices) + 0.02) * Synth::kRate;
    plan.length = length >= 1.0 ? static_cast<std::size_t>(length) : 1;
    for (const Synth::Voice& v : voices) plan.voices.push_back({v, static_cast<std::size_t>(v.delay * Synth::kRate)});
    return plan;
}

Plan trackPlan(MusicTrack track) {
    Synth::TrackScore score = Synth::trackScore(track);
    Plan plan;
    plan.length = score.length;
    plan.loop = true;
    plan.echoDelay = score.echoDelay;
    plan.voices = std::move(score.notes);
    return plan;
}

// Everything the samples of a voice depend on, bit for bit; its delay is not among them. Many
// notes of the loops (kicks, repeated chords) are the same voice and are computed once.
using VoiceKey = std::tuple<int, std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t,
                            std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t, bool, std::uint64_t, bool,
                            std::uint64_t, std::uint64_t>;

VoiceKey keyOf(const Synth::Voice& v) {
    auto bits = [](double d) { return std::bit_cast<std::uint64_t>(d); };
    return {static_cast<int>(v.wave.kind), bits(v.wave.duty), bits(v.from), bits(v.to), bits(v.duration),
            bits(v.volume), bits(v.attack), bits(v.decay), bits(v.vibratoRate), bits(v.vibratoDepth),
            v.lowpass.has_value(), bits(v.lowpass.value_or(0)), v.highpass.has_value(),
            bits(v.highpass.value_or(0)), v.seed};
}

// Stores for voice samples and shared factors that grow as needed and are reused from one group
// of buffers to the next. Every element is written before it is read, so nothing is zero-filled.
class Scratch {
public:
    float* samples(std::size_t count) { return grow(samples_, sampleCapacity_, count); }
    double* factors(std::size_t count) { return grow(factors_, factorCapacity_, count); }

private:
    template <typename T>
    static T* grow(std::unique_ptr<T[]>& store, std::size_t& capacity, std::size_t count) {
        if (count > capacity) {
            store.reset(new T[count]);
            capacity = count;
        }
        return store.get();
    }
    std::unique_ptr<float[]> samples_;
    std::unique_ptr<double[]> factors_;
    std::size_t sampleCapacity_ = 0;
    std::size_t factorCapacity_ = 0;
};

// Renders a group of buffers: each distinct voice once, in parallel, then the buffers' sums.
std::vector<SampleBuffer> renderGroup(std::span<const Plan> plans, unsigned threads, Scratch& scratch) {
    // Every distinct voice, with as many samples as its longest use needs, and every
    //    envelope or glide that more than one of them shares.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    struct Job {
        const Synth::Voice* voice;
        std::size_t count = 0;
        std::size_t offset = 0;
        std::size_t envelope = kNone;  // indices into shapes
        std::size_t glide = kNone;
    };
    struct Shape {
        bool isGlide = false;
        std::size_t samples = 0;  // the voice length it belongs to
        double value = 0;         // the decay or the glide ratio
        std::size_t count = 0;    // how many of its samples are needed
        std::size_t users = 0;
        std::size_t offset = 0;
    };
    std::vector<Job> jobs;
    std::vector<Shape> shapes;
    std::map<VoiceKey, std::size_t> jobOf;
    std::map<std::tuple<bool, std::size_t, std::uint64_t>, std::size_t> shapeOf;
    auto shapeFor = [&](bool isGlide, std::size_t n, double value) {
        auto [it, isNew] = shapeOf.try_emplace({isGlide, n, std::bit_cast<std::uint64_t>(value)}, shapes.size());
        if (isNew) shapes.push_back({isGlide, n, value, 0, 0, 0});
        ++shapes[it->second].users;
        return it->second;
    };
    std::vector<std::vector<std::size_t>> uses(plans.size());
    for (std::size_t p = 0; p < plans.size(); ++p) {
        for (const Synth::PlacedVoice& placed : plans[p].voices) {
            const Synth::Voice& voice = placed.voice;
            const std::size_t n = Synth::sampleCount(voice);
            std::size_t count = n;
            if (!plans[p].loop) count = placed.start >= plans[p].length ? 0 : std::min(n, plans[p].length - placed.start);
            auto [it, isNew] = jobOf.try_emplace(keyOf(voice), jobs.size());
            if (isNew) {
                Job job{&voice};
                job.envelope = shapeFor(false, n, voice.decay);
                const double r = Synth::glideRatio(voice);
                if (r != 1.0 && voice.wave.kind != Synth::Wave::Kind::noise) job.glide = shapeFor(true, n, r);
                jobs.push_back(job);
            }
            jobs[it->second].count = std::max(jobs[it->second].count, count);
            uses[p].push_back(it->second);
        }
    }
    std::size_t sampleTotal = 0;
    for (Job& job : jobs) {
        job.offset = sampleTotal;
        sampleTotal += job.count;
        for (std::size_t s : {job.envelope, job.glide})
            if (s != kNone) shapes[s].count = std::max(shapes[s].count, job.count);
    }
    std::size_t shapeTotal = 0;
    for (Shape& s : shapes) {
        if (s.users < 2) continue;
        s.offset = shapeTotal;
        shapeTotal += s.count;
    }
    float* const samples = scratch.samples(sampleTotal);
    double* const factors = scratch.factors(shapeTotal);

    // The shared shapes (in stretches, as the longest are a few times longer than a typical
    //    voice), then the voices, longest first so that no thread is left with a long one at the
    //    end.
    auto longestFirst = [](std::size_t count, auto length) {
        std::vector<std::size_t> order(count);
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return length(a) > length(b); });
        return order;
    };
    constexpr std::size_t kStretch = 1 << 15;
    struct Stretch {
        std::size_t item;
        std::size_t lo;
        std::size_t hi;
    };
    std::vector<Stretch> shapeStretches;
    for (std::size_t s = 0; s < shapes.size(); ++s)
        if (shapes[s].users >= 2)
            for (std::size_t lo = 0; lo < shapes[s].count; lo += kStretch)
                shapeStretches.push_back({s, lo, std::min(lo + kStretch, shapes[s].count)});
    parallelFor(shapeStretches.size(), threads, [&](std::size_t k) {
        const Stretch& st = shapeStretches[k];
        const Shape& s = shapes[st.item];
        const std::span<double> out(factors + s.offset + st.lo, st.hi - st.lo);
        if (s.isGlide)
            Synth::glide(s.samples, s.value, st.lo, out);
        else
            Synth::envelope(s.samples, s.value, st.lo, out);
    });
    auto shared = [&](std::size_t s) -> const double* {
        return s != kNone && shapes[s].users >= 2 ? factors + shapes[s].offset : nullptr;
    };
    const auto jobOrder = longestFirst(jobs.size(), [&](std::size_t i) { return jobs[i].count; });
    parallelFor(jobOrder.size(), threads, [&](std::size_t k) {
        const Job& job = jobs[jobOrder[k]];
        Synth::voiceSamples(*job.voice, std::span(samples + job.offset, job.count),
                            {shared(job.envelope), shared(job.glide)});
    });

    // Each buffer adds its voices in its own order. A loop is split into stretches of
    //    samples: every stretch still takes the voices in order, so every sum is the same.
    std::vector<Synth::Buffer> mixed(plans.size());
    for (std::size_t p = 0; p < plans.size(); ++p) mixed[p].assign(plans[p].length, 0.0f);
    std::vector<Stretch> mixStretches;
    for (std::size_t p : longestFirst(plans.size(), [&](std::size_t i) { return plans[i].length; })) {
        const std::size_t step = plans[p].loop ? kStretch : plans[p].length;
        for (std::size_t lo = 0; lo < plans[p].length; lo += step)
            mixStretches.push_back({p, lo, std::min(lo + step, plans[p].length)});
    }
    parallelFor(mixStretches.size(), threads, [&](std::size_t k) {
        const Stretch& st = mixStretches[k];
        const Plan& plan = plans[st.item];
        Synth::Buffer& buffer = mixed[st.item];
        for (std::size_t v = 0; v < plan.voices.size(); ++v) {
            const float* voice = samples + jobs[uses[st.item][v]].offset;
            const std::size_t start = plan.voices[v].start;
            const std::size_t n = Synth::sampleCount(plan.voices[v].voice);
            if (plan.loop) {
                Synth::addWrapped(voice, n, start, buffer.data(), plan.length, st.lo, st.hi);
            } else if (start < plan.length) {
                const std::size_t end = std::min(n, plan.length - start);
                for (std::size_t i = 0; i < end; ++i) buffer[start + i] += voice[i];
            }
        }
        if (!plan.loop) Synth::limitPeak(buffer);
    });

    // The loops' echoes and normalisation (a group holds at most one loop).
    std::vector<SampleBuffer> buffers(plans.size());
    for (std::size_t p = 0; p < plans.size(); ++p) {
        if (plans[p].loop) Synth::finishLoop(mixed[p], plans[p].echoDelay);
        buffers[p] = std::make_shared<const std::vector<float>>(std::move(mixed[p]));
    }
    return buffers;
}

}  // namespace

int SoundBank::variantCount(SFX sfx) {
    // swing, bow, hit, enemyDie, enemyShoot, dodge, block and tick are heard many times a
    // room, so each comes in three pitches.
    const std::size_t i = index(sfx);
    return i <= 20 && ((0x162485u >> i) & 1u) != 0 ? 3 : 1;
}

std::vector<Synth::Voice> SoundBank::coinChimeVoices(int i) {
    const double low = Synth::pitch(83 + i);
    const double high = Synth::pitch(88 + i);
    return {
        {.wave = Synth::Wave::square(0.5), .from = low, .to = low, .duration = 0.06, .volume = 0.18, .delay = 0,
         .attack = 0.004, .decay = 1, .lowpass = 6000},
        {.wave = Synth::Wave::square(0.5), .from = high, .to = high, .duration = 0.16, .volume = 0.18,
         .delay = 0.055, .attack = 0.004, .decay = 3, .lowpass = 6000},
    };
}

SoundBank SoundBank::render(unsigned threads) {
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());

    // 1. The plans, in bank order: effects with their variants, coin chimes, loops. Cheap, and
    //    the only step that draws random numbers (the acid bubbles and the leads).
    std::vector<Plan> plans;
    for (SFX sfx : allSFX())
        for (int v = 0; v < variantCount(sfx); ++v) plans.push_back(effectPlan(Synth::effectVoices(sfx, v)));
    for (int i = 0; i < kCoinChimes; ++i) plans.push_back(effectPlan(coinChimeVoices(i)));
    for (MusicTrack track : allMusicTracks()) plans.push_back(trackPlan(track));

    // 2. The effects and chimes as one group, then each loop on its own: the groups reuse one
    //    store for their voices' samples, which keeps the memory the bank passes through small.
    std::vector<SampleBuffer> buffers;
    Scratch scratch;
    const std::size_t effectCount = plans.size() - kMusicTrackCount;
    for (SampleBuffer& b : renderGroup(std::span(plans).first(effectCount), threads, scratch)) buffers.push_back(std::move(b));
    for (std::size_t t = 0; t < kMusicTrackCount; ++t)
        buffers.push_back(renderGroup(std::span(plans).subspan(effectCount + t, 1), threads, scratch)[0]);

    SoundBank bank;
    std::size_t next = 0;
    for (SFX sfx : allSFX())
        for (int v = 0; v < variantCount(sfx); ++v) bank.effects[index(sfx)].push_back(buffers[next++]);
    for (int i = 0; i < kCoinChimes; ++i) bank.coins.push_back(buffers[next++]);
    for (MusicTrack track : allMusicTracks()) bank.music[index(track)] = buffers[next++];
    return bank;
}

std::vector<SoundBank::Entry> SoundBank::entries() const {
    std::vector<Entry> list;
    for (SFX sfx : allSFX()) {
        const auto& variants = effects[index(sfx)];
        for (std::size_t v = 0; v < variants.size(); ++v)
            list.push_back({std::string(rawValue(sfx)) + "-" + std::to_string(v), variants[v]});
    }
    for (std::size_t i = 0; i < coins.size(); ++i) list.push_back({"coinChime-" + std::to_string(i), coins[i]});
    for (MusicTrack track : allMusicTracks())
        if (music[index(track)]) list.push_back({"music-" + std::string(rawValue(track)), music[index(track)]});
    return list;
}

}  // namespace qv
