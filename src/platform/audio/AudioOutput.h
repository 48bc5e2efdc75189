#pragma once

#include <memory>

#include "platform/audio/AudioGraph.h"

namespace qv {

// The sound device behind an AudioGraph: it pulls samples from the graph on its own thread.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Opens the device (if needed) and starts pulling from the graph. False when there is no
    // device to be had; calling it again later retries.
    virtual bool start(AudioGraph& graph) = 0;
    // True while the device is open and playing.
    virtual bool isRunning() const = 0;
    // True when the device that was playing has gone away (unplugged headphones, a sound
    // server restart): the owner should start() again.
    virtual bool wasLost() const = 0;
};

// SDL's audio device: mono, 44,100 Hz, 32-bit float, converted by SDL to whatever the
// hardware takes. A machine without any sound device gives an output that never runs.
std::unique_ptr<AudioOutput> makeSdlAudioOutput();

// An output without a device, for tests and muted runs: it runs when told and renders only
// when pulled by hand.
class ManualAudioOutput : public AudioOutput {
public:
    bool start(AudioGraph& graph) override {
        ++starts;
        graph_ = &graph;
        running = available;
        lost = false;
        return running;
    }
    bool isRunning() const override { return running; }
    bool wasLost() const override { return lost; }

    // Simulates the device going away.
    void loseDevice() {
        running = false;
        lost = true;
    }
    void pull(float* out, std::size_t frames) {
        if (graph_ && running) graph_->render(out, frames);
    }

    bool available = true;
    bool running = false;
    bool lost = false;
    int starts = 0;

private:
    AudioGraph* graph_ = nullptr;
};

}  // namespace qv
