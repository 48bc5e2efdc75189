/*
 * Pairs each successful start of SDL's video with one quit, a duty that moves with the object.
 */
#include "platform/window/VideoSubsystem.h"

#include <SDL.h>

#include <utility>

namespace qv {

std::optional<VideoSubsystem> VideoSubsystem::start(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("cannot start SDL video: ") + SDL_GetError();
        return std::nullopt;
    }
    VideoSubsystem video;
    video.started_ = true;
    return video;
}

// Clearing the source keeps the local in start() from quitting video as it returns.
VideoSubsystem::VideoSubsystem(VideoSubsystem&& other) noexcept : started_(other.started_) { other.started_ = false; }

// The swap leaves a start already held here to `other`, whose destructor ends it.
VideoSubsystem& VideoSubsystem::operator=(VideoSubsystem&& other) noexcept {
    std::swap(started_, other.started_);
    return *this;
}

VideoSubsystem::~VideoSubsystem() {
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace qv
