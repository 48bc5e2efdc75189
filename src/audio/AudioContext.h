#pragma once

#include <functional>
#include <memory>

#include "audio/AudioManager.h"
#include "audio/SoundBank.h"
#include "platform/audio/AudioGraph.h"
#include "platform/audio/AudioOutput.h"
#include "platform/dispatch/DispatchContext.h"
#include "platform/dispatch/LiveInstance.h"

namespace qv {

struct AudioOptions {
    // The device; none gives SDL's.
    std::unique_ptr<AudioOutput> output;
    // Renders the bank, once, in the background; none gives the whole bank on all cores.
    std::function<SoundBank()> renderBank;
};

// The sound layer of the context: the graph, the output pulling from it, and the manager
// playing into it (AudioManager::shared()). Built after the dispatch layer it posts to; torn
// down by stopping the output first, so its thread is gone before the manager and the graph.
class AudioContext {
public:
    AudioContext(DispatchContext& dispatch, AudioOptions options = {});
    ~AudioContext();
    AudioContext(const AudioContext&) = delete;
    AudioContext& operator=(const AudioContext&) = delete;

    AudioGraph& graph() { return graph_; }
    AudioOutput& output() { return *output_; }
    AudioManager& manager() { return manager_; }

private:
    AudioGraph graph_;
    std::unique_ptr<AudioOutput> output_;
    AudioManager manager_;
    LiveInstance<AudioManager> liveManager_;
};

}  // namespace qv
