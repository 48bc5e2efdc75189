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
    // Stops pulling and closes the device. Once it returns the graph is never touched again,
    // so the graph may go. Harmless when not running.
    virtual void stop() = 0;
    // True while the device is open and playing.
    virtual bool isRunning() const = 0;
    // True when the device that was playing has gone away (unplugged headphones, a sound
    // server restart): the owner should start() again.
    virtual bool wasLost() const = 0;
};

// SDL's audio device: mono, 44,100 Hz, 32-bit float, converted by SDL to whatever the
// hardware takes. A machine without any sound device gives an output that never runs; it
// says so once on stderr and, until SDL lists a device, retries without touching the backend.
std::unique_ptr<AudioOutput> makeSdlAudioOutput();

}  // namespace qv
