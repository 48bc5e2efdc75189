#pragma once

#include <optional>
#include <string>

namespace qv {

// SDL's video, started ahead of the window. Starting it sets the process's locale for a
// moment (the X input method is opened under the user's locale), so it starts before any
// other thread lays out or formats text: the window itself is then made while the worker
// prepares the first screen. The window starts video of its own as well (SDL counts the
// starts); this one ends when it goes, after the window.
class VideoSubsystem {
public:
    // None, with SDL's reason in `error`, when video cannot start.
    static std::optional<VideoSubsystem> start(std::string* error = nullptr);
    ~VideoSubsystem();
    VideoSubsystem(VideoSubsystem&& other) noexcept;
    VideoSubsystem& operator=(VideoSubsystem&& other) noexcept;
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;

private:
    VideoSubsystem() = default;
    bool started_ = false;
};

}  // namespace qv
