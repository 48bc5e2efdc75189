#pragma once

#include <cstddef>

#include "platform/audio/AudioOutput.h"

namespace qv {

// An output without a device: it runs when told and renders only when pulled by hand.
class ManualAudioOutput : public AudioOutput {
public:
    bool start(AudioGraph& graph) override {
        ++starts;
        graph_ = &graph;
        running = available;
        lost = false;
        return running;
    }
    void stop() override {
        ++stops;
        running = false;
        graph_ = nullptr;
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
    int stops = 0;

private:
    AudioGraph* graph_ = nullptr;
};

}  // namespace qv
