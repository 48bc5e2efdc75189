// links: qv_audio
#include <benchmark/benchmark.h>

#include <thread>

#include "audio/SoundBank.h"

// The whole bank is rendered at start-up before the menu music can start, so its time is the
// silence a player hears.
static void BM_SoundBankOneThread(benchmark::State& state) {
    // The argument is the thread count, so this is the baseline the threaded runs below are
    // compared with.
    for (auto _ : state) benchmark::DoNotOptimize(qv::SoundBank::render(1));
}
// Wall-clock time is what matters here: by default the library counts only the calling thread's
// CPU time, which would leave out work done on other threads.
BENCHMARK(BM_SoundBankOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_SoundBankAllCores(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(qv::SoundBank::render(0));
    // This is the machine's own figure, not a count taken from the render, and the standard lets
    // it be 0 when it cannot be found.
    state.counters["threads"] = std::thread::hardware_concurrency();
}
BENCHMARK(BM_SoundBankAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_SoundBankThreads(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(qv::SoundBank::render(static_cast<unsigned>(state.range(0))));
}
// Registers two runs, and state.range(0) hands render 2 in the first and 4 in the second.
BENCHMARK(BM_SoundBankThreads)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_MenuLoopAlone(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(qv::Synth::renderTrack(qv::MusicTrack::menu));
}
BENCHMARK(BM_MenuLoopAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

// One long pad note (a gliding, low-passed saw), the commonest kind of work in the loops.
static void BM_PadNote(benchmark::State& state) {
    const qv::Synth::TrackScore score = qv::Synth::trackScore(qv::MusicTrack::menu);
    // A reference into score, which must therefore live as long as the pad is used.
    const qv::Synth::Voice& pad = score.notes[0].voice;
    // Allocated once before the loop, so the timing covers filling the buffer and not making it.
    std::vector<float> out(qv::Synth::sampleCount(pad));
    for (auto _ : state) {
        qv::Synth::voiceSamples(pad, out);
        benchmark::DoNotOptimize(out.data());
    }
    // Counts samples as items, so the report shows samples a second.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
}
BENCHMARK(BM_PadNote)->Unit(benchmark::kMillisecond);

// The same note as BM_PadNote, but with its envelope and glide curves worked out before the timing
// starts and handed in. The gap between the two results is what computing those curves costs per
// note.
static void BM_PadNoteSharedShapes(benchmark::State& state) {
    const qv::Synth::TrackScore score = qv::Synth::trackScore(qv::MusicTrack::menu);
    const qv::Synth::Voice& pad = score.notes[0].voice;
    const std::size_t n = qv::Synth::sampleCount(pad);
    std::vector<float> out(n);
    std::vector<double> envelope(n), glide(n);
    qv::Synth::envelope(n, pad.decay, 0, envelope);
    qv::Synth::glide(n, qv::Synth::glideRatio(pad), 0, glide);
    for (auto _ : state) {
        qv::Synth::voiceSamples(pad, out, {envelope.data(), glide.data()});
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
}
BENCHMARK(BM_PadNoteSharedShapes)->Unit(benchmark::kMillisecond);
