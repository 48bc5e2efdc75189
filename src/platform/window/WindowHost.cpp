#include "platform/window/WindowHost.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string_view>
#include <thread>

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/scene/Scene.h"

namespace qv {

namespace {

constexpr double kFramePeriod = 1.0 / 60;
// How far into a frame covered by a held picture textures are made for what is beneath it;
// what is left waits for the next frame.
constexpr double kPrepareSeconds = 0.016;
// The timings kept: a window left open for hours must not grow with every frame.
constexpr std::size_t kTimingsKept = 7200;

int driverIndex(const char* name) {
    const int n = SDL_GetNumRenderDrivers();
    for (int i = 0; i < n; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == name) return i;
    }
    return -1;
}

}  // namespace

struct WindowHost::Impl {
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<SceneRenderer> renderer;
    std::unique_ptr<HeldPicture> held;
    std::string rendererName;
    bool vsync = false;
    bool closed = false;
    std::function<void(const SDL_Event&)> onEvent;
    std::vector<FrameTiming> timings;
    RenderStats stats;
    std::optional<double> lastFrameStart;
    Cursor cursor = Cursor::arrow;
    SDL_Cursor* crosshair = nullptr;
    // What the window shows: the scenes last drawn, and whether it must be drawn again
    // whatever they say (uncovered, resized, a scene presented).
    const Scene* drawnScene = nullptr;
    const Scene* drawnOverlay = nullptr;
    bool mustDraw = true;
    bool heldDrawn = false;  // the last frame drawn showed a held picture
    // The window's picture is not what was last presented (uncovered, resized, read back).
    bool pictureLost = true;

    ~Impl() {
        if (crosshair) {
            SDL_SetCursor(SDL_GetDefaultCursor());
            SDL_FreeCursor(crosshair);
        }
        held.reset();
        renderer.reset();  // GPU textures go before their renderer
        if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    Size viewSize() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return {static_cast<double>(w), static_cast<double>(h)};
    }

    double pixelScale() const {
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GetRendererOutputSize(sdlRenderer, &pw, &ph);
        return w > 0 && pw > 0 ? static_cast<double>(pw) / w : 1.0;
    }
};

namespace {

// The OpenGL driver (Mesa's swrast_dri.so and its kin) is unloaded with the window, and what it
// leaks is then reported at exit from an unknown module that no suppression can name. Under
// the leak checker it stays loaded, so its leaks carry its name (cmake/lsan.supp).
void keepGlDriversLoadedForTheLeakChecker() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.ends_with("_dri.so")) dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

}  // namespace

std::optional<WindowHost> WindowHost::create(const WindowOptions& options, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why + ": " + SDL_GetError();
        return std::nullopt;
    };
    auto impl = std::make_unique<Impl>();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");
    impl->videoStarted = true;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(1, options.width), std::max(1, options.height), flags);
    if (!impl->window) return fail("cannot open a window");

    if (options.preferOpenGL) {
        if (const int gl = driverIndex("opengl"); gl >= 0) {
            impl->sdlRenderer = SDL_CreateRenderer(impl->window, gl, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        }
    }
    if (!impl->sdlRenderer) {
        impl->sdlRenderer = SDL_CreateRenderer(impl->window, driverIndex("software"), SDL_RENDERER_SOFTWARE);
    }
    if (!impl->sdlRenderer) return fail("cannot create a renderer for the window");
    keepGlDriversLoadedForTheLeakChecker();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(impl->sdlRenderer, &info);
    impl->rendererName = info.name ? info.name : "";
    impl->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    impl->renderer = std::make_unique<SceneRenderer>(impl->sdlRenderer, options.worker);
    impl->held = std::make_unique<HeldPicture>(impl->sdlRenderer, *impl->renderer);
    return WindowHost(std::move(impl));
}

WindowHost::WindowHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
WindowHost::WindowHost(WindowHost&&) noexcept = default;
WindowHost& WindowHost::operator=(WindowHost&&) noexcept = default;
WindowHost::~WindowHost() = default;

std::string WindowHost::rendererName() const { return impl_->rendererName; }

void WindowHost::setMinimumSize(int width, int height) { SDL_SetWindowMinimumSize(impl_->window, width, height); }

bool WindowHost::isFullScreen() const {
    return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

bool WindowHost::setFullScreen(bool fullScreen) {
    // The desktop's own mode: no change of display mode, the window covers the screen.
    return SDL_SetWindowFullscreen(impl_->window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

void WindowHost::setCursor(Cursor cursor) {
    Impl& m = *impl_;
    if (cursor == m.cursor) return;
    m.cursor = cursor;
    if (cursor == Cursor::crosshair) {
        if (!m.crosshair) m.crosshair = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_CROSSHAIR);
        // Without the system's crosshair (no mouse on the display) the arrow stays.
        if (m.crosshair) SDL_SetCursor(m.crosshair);
    } else {
        SDL_SetCursor(SDL_GetDefaultCursor());
    }
}

Cursor WindowHost::cursor() const { return impl_->cursor; }
std::uint32_t WindowHost::windowId() const { return SDL_GetWindowID(impl_->window); }
bool WindowHost::hasVsync() const { return impl_->vsync; }
Size WindowHost::viewSize() const { return impl_->viewSize(); }
double WindowHost::pixelScale() const { return impl_->pixelScale(); }
bool WindowHost::isClosed() const { return impl_->closed; }
const std::vector<FrameTiming>& WindowHost::frameTimings() const { return impl_->timings; }
RenderStats WindowHost::lastRenderStats() const { return impl_->stats; }
HeldPicture& WindowHost::heldPicture() { return *impl_->held; }

void WindowHost::presentHeldPicture() {
    Impl& m = *impl_;
    if (!m.held->holds()) return;
    m.held->forgetReady();
    m.held->drawOver();
    SDL_RenderPresent(m.sdlRenderer);
    m.mustDraw = true;  // the scene has drawn nothing yet
    // The window shows the picture whole: the frames that hold it make the scene's textures
    // beneath it instead of drawing it again.
    m.pictureLost = false;
}

void WindowHost::setEventHandler(std::function<void(const SDL_Event&)> handler) { impl_->onEvent = std::move(handler); }

void WindowHost::present(Scene& scene) {
    scene.presentIn(impl_->viewSize());
    impl_->mustDraw = true;
}

bool WindowHost::runFrame(Scene& scene, MainQueue* queue, Scene* overlay, bool sceneRuns,
                          const std::function<void()>& beforeDraw) {
    Impl& m = *impl_;
    if (m.closed) return false;
    const double start = steadySeconds();

    // SDL first gathers what the window system and the devices sent. The frame's work is timed
    // from there on, as the bare SDL programs the frame report is compared with time theirs.
    SDL_PumpEvents();
    const double workStart = steadySeconds();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        if (m.onEvent) m.onEvent(event);
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            m.closed = true;
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            scene.setSize(m.viewSize());
            if (overlay) overlay->setSize(m.viewSize());
            m.mustDraw = true;
            m.pictureLost = true;
            m.held->forgetReady();
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            m.mustDraw = true;
            m.pictureLost = true;
            m.held->forgetReady();
        }
    }
    if (m.closed) return false;
    if (queue) queue->drain();

    if (sceneRuns) scene.runFrame(start);
    if (overlay) overlay->runFrame(start);
    if (beforeDraw) beforeDraw();
    // Scenes at rest leave the window's picture as it is: nothing is drawn nor presented. A held
    // picture (a screen change) fading is drawn every frame, and once more after it is let go.
    const bool holding = m.held->holds();
    const bool atRest = !m.mustDraw && !holding && !m.heldDrawn && m.drawnScene == &scene &&
                        m.drawnOverlay == overlay && scene.unchangedByLastFrame() &&
                        (!overlay || overlay->unchangedByLastFrame());
    // A held picture drawn whole covers the window, which shows it already (it was made from
    // the window's picture, and drawn whole since): nothing new is seen, and the frame's time
    // goes to what gets ready beneath it, whose textures are made meanwhile.
    const bool covered = holding && m.held->opacity() >= 1 && !m.pictureLost;
    if (atRest) {
        m.stats = {};
        // A run under its menu is left from that menu, whose frames at rest have the time to
        // draw the window's picture that the change of screen holds (the menus alone are
        // quick to draw again when they are left).
        if (overlay && !m.held->hasReady()) {
            m.held->makeReady(scene, m.pixelScale(), overlay);
        } else {
            m.held->finishDrawing();
        }
    } else if (covered) {
        m.held->forgetReady();
        m.held->finishDrawing();
        m.stats = m.renderer->prepare(scene, m.pixelScale(), overlay, start + kPrepareSeconds);
        m.drawnScene = &scene;
        m.drawnOverlay = overlay;
        m.heldDrawn = true;
    } else {
        // A menu moving over a still run (its pause menu), and a run whose end is decided, are
        // drawn through the picture kept ready, which is then what the window shows whenever
        // the screen changes.
        if (!holding && ((overlay && scene.unchangedByLastFrame()) || scene.leftSoon())) {
            m.stats = m.held->drawThroughReady(scene, m.pixelScale(), overlay);
        } else {
            m.held->forgetReady();
            m.stats = m.renderer->render(scene, m.pixelScale(), overlay);
        }
        m.held->drawOver();
        SDL_RenderPresent(m.sdlRenderer);
        m.drawnScene = &scene;
        m.drawnOverlay = overlay;
        m.mustDraw = false;
        m.pictureLost = false;
        m.heldDrawn = holding;
        // A frame with time to spare makes a window's texture ready for the next screen's picture;
        // not while the menu over a run moves: a menu fading out gives its pictures' textures back
        // once it is gone, and making one more would take longer than the frame has left.
        if (steadySeconds() - start < kFramePeriod * 0.3 && (!overlay || overlay->unchangedByLastFrame())) {
            int w = 0, h = 0;
            if (SDL_GetRendererOutputSize(m.sdlRenderer, &w, &h) == 0 && m.renderer->keepSpare(w, h)) {
                ++m.stats.texturesCreated;
            }
        }
    }

    const double done = steadySeconds();
    FrameTiming timing;
    timing.work = done - workStart;
    timing.period = m.lastFrameStart ? start - *m.lastFrameStart : 0;
    m.lastFrameStart = start;
    if (m.timings.size() >= kTimingsKept) m.timings.erase(m.timings.begin(), m.timings.begin() + kTimingsKept / 2);
    m.timings.push_back(timing);

    // Without vertical sync nothing holds the loop to the display: wait out the rest of the
    // frame's sixtieth of a second.
    if (!m.vsync || timing.work < kFramePeriod * 0.5) {
        const double left = kFramePeriod - (steadySeconds() - start);
        if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
    return true;
}

void WindowHost::run(Scene& scene, MainQueue* queue, const std::function<bool()>& keepGoing) {
    while (!impl_->closed && (!keepGoing || keepGoing())) runFrame(scene, queue);
}

std::optional<Bitmap> WindowHost::drawAndRead(const Scene& scene, const Scene* overlay) {
    Impl& m = *impl_;
    m.held->forgetReady();
    m.stats = m.renderer->render(scene, m.pixelScale(), overlay);
    m.held->drawOver();
    m.mustDraw = true;  // what is presented next is the frame's own drawing
    m.pictureLost = true;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m.sdlRenderer, &w, &h);
    const int stride = bitmapStrideForWidth(w);
    if (w <= 0 || h <= 0 || stride <= 0) return std::nullopt;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * h);
    const bool ok = SDL_RenderReadPixels(m.sdlRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), stride) == 0;
    SDL_RenderPresent(m.sdlRenderer);
    if (!ok) return std::nullopt;
    // The frame is opaque (cleared to the scene's background), so straight equals premultiplied.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return Bitmap(w, h, stride, std::move(pixels));
}

}  // namespace qv
