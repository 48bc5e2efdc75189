#include <SDL.h>

#include <cstdio>
#include <optional>

#include "platform/audio/AudioOutput.h"

namespace qv {
namespace {

class SdlAudioOutput : public AudioOutput {
public:
    ~SdlAudioOutput() override {
        stop();
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool start(AudioGraph& graph) override {
        stop();
        if (!initialised_) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                reportNoDevice();
                return false;
            }
            initialised_ = true;
        }
        // Opening where SDL lists no device only fails, and the sound backend (ALSA) prints
        // its complaints on every try: ask SDL's list first, and after a failed open wait
        // until the list changes. A negative count means SDL cannot list; then just try.
        const int devices = SDL_GetNumAudioDevices(0);
        if (devices == 0 || (failedWithDevices_ && *failedWithDevices_ == devices)) {
            reportNoDevice();
            return false;
        }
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
        if (device_ == 0) {
            failedWithDevices_ = devices;
            reportNoDevice();
            return false;
        }
        failedWithDevices_.reset();
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    // Closing waits for a callback in progress, so the graph is free once this returns.
    void stop() override {
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        device_ = 0;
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

    // One line for the player, however often the device is looked for.
    void reportNoDevice() {
        if (reported_) return;
        reported_ = true;
        std::fprintf(stderr, "quorvale: no sound device; playing without sound\n");
    }

    bool initialised_ = false;
    bool reported_ = false;
    // SDL's device count when an open last failed.
    std::optional<int> failedWithDevices_;
    SDL_AudioDeviceID device_ = 0;
    AudioGraph* graph_ = nullptr;
};

}  // namespace

std::unique_ptr<AudioOutput> makeSdlAudioOutput() { return std::make_unique<SdlAudioOutput>(); }

}  // namespace qv
