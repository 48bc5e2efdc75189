#pragma once

// The game's one window: an SDL window and renderer (OpenGL first, SDL's software renderer
// when OpenGL cannot be had) and the frame loop that shows a scene in it.
//
// Each frame: the pending events (a close ends the loop, a size change resizes the scene),
// the main-thread queue drained, one scene frame (`Scene::runFrame` with the time in
// seconds), the scene drawn and presented, then a wait to keep about 60 frames a second
// where the renderer has no vertical sync.
//
// The host owns the window, the renderer and every GPU texture; destroying it frees them and
// closes SDL's video before SDL quits. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/canvas/Bitmap.h"
#include "platform/scene/HeldPicture.h"
#include "platform/scene/SceneGeometry.h"
#include "platform/scene/SceneRenderer.h"

union SDL_Event;

namespace qv {

class BackgroundWorker;
class MainQueue;
class Scene;

struct WindowOptions {
    std::string title = "Quorvale";
    int width = 1280;   // points
    int height = 720;
    bool resizable = true;
    // False goes straight to the software renderer.
    bool preferOpenGL = true;
    // Borrowed, for resampling pictures drawn smaller than their size off the main thread;
    // without one they are resampled on it. It must outlive the window.
    BackgroundWorker* worker = nullptr;
};

// The mouse pointer's look over the window.
enum class Cursor { arrow, crosshair };

// How one frame went, in seconds.
struct FrameTiming {
    double period = 0;  // from the previous frame's start to this one's
    double work = 0;    // handling the gathered events, queue, scene update, drawing and present
};

class WindowHost {
public:
    // The open window, or none with the reason in `error` (no display, no renderer).
    static std::optional<WindowHost> create(const WindowOptions& options, std::string* error = nullptr);

    WindowHost(WindowHost&&) noexcept;
    WindowHost& operator=(WindowHost&&) noexcept;
    ~WindowHost();

    // "opengl", "software", ...
    std::string rendererName() const;
    bool hasVsync() const;
    // The drawable area in points and its pixels per point.
    Size viewSize() const;
    double pixelScale() const;

    // Shows the scene: it takes the view's size and is told it moved to the view.
    void present(Scene& scene);
    // One frame as described above; false once the window has been closed. With an overlay
    // scene (presented too), it runs its frame after the scene's, follows the window's size
    // and is drawn over the scene in the same picture. The held picture, if any, is drawn
    // over both. Without `sceneRuns` the scene is drawn as it stands, its frame not run (a
    // run's first picture made ready beneath a held one, its world not yet moving).
    // `beforeDraw` runs once the scenes have run their frame, just before they are drawn.
    bool runFrame(Scene& scene, MainQueue* queue, Scene* overlay = nullptr, bool sceneRuns = true,
                  const std::function<void()>& beforeDraw = {});
    // Frames until the window is closed or `keepGoing` says no (checked before each frame).
    void run(Scene& scene, MainQueue* queue, const std::function<bool()>& keepGoing = {});

    // The window cannot be made smaller than this, in points.
    void setMinimumSize(int width, int height);
    // Desktop full screen: the window covers its display at the desktop's resolution (the
    // size change reaches the scene as any other). False when the window system refused.
    bool setFullScreen(bool fullScreen);
    bool isFullScreen() const;
    // The pointer's look while it is over the window (the system's own cursors).
    void setCursor(Cursor cursor);
    Cursor cursor() const;

    // SDL's id of the window: the one its keyboard, mouse and focus events carry.
    std::uint32_t windowId() const;

    // Sees every event before the host handles it (the input readers hook in here).
    void setEventHandler(std::function<void(const SDL_Event&)> handler);

    bool isClosed() const;
    // The recent frames' timings, oldest first (at least the last minute's at 60 Hz).
    const std::vector<FrameTiming>& frameTimings() const;
    RenderStats lastRenderStats() const;
    // The picture kept over what the window draws while its screen changes. While an overlay
    // stands over a scene at rest (a run under its menu), the window keeps a picture of what
    // it shows ready for it: a hold then takes that instead of drawing both scenes again.
    HeldPicture& heldPicture();
    // Presents the held picture alone, nothing drawn beneath it: a first frame that is one
    // picture made elsewhere, its scene's textures made in the frames after it.
    void presentHeldPicture();
    // Draws the scene as it stands, reads the pixels back (for checks and screenshots) and
    // presents them; none when the renderer cannot read.
    std::optional<Bitmap> drawAndRead(const Scene& scene, const Scene* overlay = nullptr);

    struct Impl;

private:
    explicit WindowHost(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace qv
