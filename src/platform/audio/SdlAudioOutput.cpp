#include <SDL.h>

#include "platform/audio/AudioOutput.h"

namespace qv {
namespace {

class SdlAudioOutput : public AudioOutput {
public:
    ~SdlAudioOutput() override {
        close();
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool start(AudioGraph& graph) override {
        if (!initialised_) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
            initialised_ = true;
        }
        close();
        graph_ = &graph;
        SDL_AudioSpec want{};
        want.freq = AudioGraph::kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 1024;
        want.callback = &SdlAudioOutput::callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No allowed changes: SDL converts our mono float stream to the hardware's format.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) return false;
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    bool isRunning() const override {
        return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING;
    }

    // SDL marks a device that disappeared as stopped; we never stop ours ourselves.
    bool wasLost() const override {
        return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
    }

private:
    static void callback(void* userdata, Uint8* stream, int length) {
        auto* self = static_cast<SdlAudioOutput*>(userdata);
        self->graph_->render(reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / sizeof(float));
    }

    void close() {
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        device_ = 0;
    }

    bool initialised_ = false;
    SDL_AudioDeviceID device_ = 0;
    AudioGraph* graph_ = nullptr;
};

}  // namespace

std::unique_ptr<AudioOutput> makeSdlAudioOutput() { return std::make_unique<SdlAudioOutput>(); }

}  // namespace qv
