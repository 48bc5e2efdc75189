#include "platform/scene/internal/QuadBatcher.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

#include "platform/scene/Occlusion.h"
#include "platform/scene/SceneRenderer.h"
#include "platform/window/XvfbDisplay.h"

namespace qv {
namespace {

constexpr int kSize = 96;

// A renderer drawing into a picture of kSize x kSize that can be read back: SDL's software
// renderer on a surface, or its OpenGL renderer on a texture of a hidden window.
class Target {
public:
    static std::unique_ptr<Target> software() {
        auto t = std::make_unique<Target>();
        t->surface_ = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
        t->renderer_ = t->surface_ ? SDL_CreateSoftwareRenderer(t->surface_) : nullptr;
        return t->renderer_ ? std::move(t) : nullptr;
    }
    static std::unique_ptr<Target> openGL() {
        auto t = std::make_unique<Target>();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
        t->video_ = true;
        t->window_ = SDL_CreateWindow("batcher", 0, 0, kSize, kSize, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        t->renderer_ = t->window_ ? SDL_CreateRenderer(t->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
        if (!t->renderer_) return nullptr;
        keepDriverLoaded();
        t->picture_ = SDL_CreateTexture(t->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kSize, kSize);
        if (!t->picture_ || SDL_SetRenderTarget(t->renderer_, t->picture_) != 0) return nullptr;
        return t;
    }
    ~Target() {
        for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
        if (picture_) SDL_DestroyTexture(picture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        if (window_) SDL_DestroyWindow(window_);
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    SDL_Renderer* renderer() const { return renderer_; }

    // Random premultiplied pixels.
    SDL_Texture* texture(int w, int h, std::mt19937& random) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
        for (std::uint32_t& p : pixels) {
            const std::uint32_t a = random() % 256;
            const auto part = [&] { return a == 0 ? 0u : random() % (a + 1); };
            p = a << 24 | part() << 16 | part() << 8 | part();
        }
        SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
        textures.push_back(t);
        return t;
    }

    void clear() {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 30, 60, 90, 200);
        SDL_RenderClear(renderer_);
    }

    std::vector<std::uint32_t> pixels() {
        SDL_RenderFlush(renderer_);
        std::vector<std::uint32_t> out(static_cast<std::size_t>(kSize) * kSize);
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), kSize * 4);
        return out;
    }

    std::vector<SDL_Texture*> textures;

private:
    // Under the leak checker Mesa's driver stays loaded after the window, as WindowHost keeps
    // it, so that the blocks it keeps for itself carry its name (cmake/lsan.supp).
    static void keepDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__)
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void*) {
                if (std::string_view(info->dlpi_name ? info->dlpi_name : "").ends_with("_dri.so")) {
                    dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
                }
                return 0;
            },
            nullptr);
#endif
    }

    bool video_ = false;
    SDL_Surface* surface_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* picture_ = nullptr;
};

enum class Blend { normal, additive, none };

struct QueuedQuad {
    PixelQuad at;
    TexturePart picture;
    Blend blend;
    double r, g, b, a;
};

SDL_BlendMode modeOf(Blend blend, const RendererBlending& blending) {
    switch (blend) {
        case Blend::normal: return blending.normalMode;
        case Blend::additive: return blending.additiveMode;
        case Blend::none: break;
    }
    return SDL_BLENDMODE_NONE;
}

// Quads that cross each other or lie apart, of a few textures (some as parts of one page, as
// the atlas gives them), plain colour, three blend modes; upright, mirrored and turned.
std::vector<QueuedQuad> randomQuads(std::mt19937& random, const std::vector<SDL_Texture*>& textures) {
    std::uniform_real_distribution<double> unit(0, 1);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<QueuedQuad> quads(20 + pick(60));
    for (QueuedQuad& q : quads) {
        const double w = 2 + 24 * unit(random), h = 2 + 24 * unit(random);
        const double cx = kSize * unit(random), cy = kSize * unit(random);
        // Whole pixels half the time, where the filter can be left out.
        const bool onGrid = pick(2) == 0;
        const int which = pick(int(textures.size()) + 3);
        const bool plain = which >= int(textures.size()) + 2;
        const double turn = pick(4) == 0 ? 2 * M_PI * unit(random) : 0;
        // SDL's software renderer fills a mirrored plain quad drawn with others in one call
        // otherwise than alone, in whatever order (it looks for rectangles among the
        // triangles); no plain quad is mirrored.
        const double flip = !plain && pick(5) == 0 ? -1 : 1;
        const double x0 = onGrid ? std::round(cx) : cx, y0 = onGrid ? std::round(cy) : cy;
        double ww = onGrid ? std::round(w) : w, hh = onGrid ? std::round(h) : h;
        int texelsWide = 0, texelsHigh = 0;
        if (which < int(textures.size())) {
            SDL_QueryTexture(textures[which], nullptr, nullptr, &texelsWide, &texelsHigh);
            // Texel for pixel, drawn unfiltered, now and then.
            if (onGrid && pick(2) == 0) ww = texelsWide, hh = texelsHigh;
        }
        const double c = std::cos(turn), s = std::sin(turn);
        const auto corner = [&](double u, double v) {
            const double dx = flip * (u - 0.5) * ww, dy = (0.5 - v) * hh;
            return SDL_FPoint{float(x0 + dx * c - dy * s), float(y0 + dx * s + dy * c)};
        };
        q.at = {corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)};
        if (which < int(textures.size())) {
            q.picture = TexturePart::whole(textures[which], texelsWide, texelsHigh);
        } else if (!plain) {
            // A quarter of the first texture, as a picture on a shared page.
            const float u = float(which - int(textures.size())) * 0.5f;
            q.picture = {textures[0], u, 0.5f, u + 0.5f, 1, 4, 4};
        }
        q.blend = pick(5) > 0 ? Blend::normal : pick(2) == 0 ? Blend::additive : Blend::none;
        q.r = unit(random), q.g = unit(random), q.b = unit(random), q.a = 0.05 + 0.95 * unit(random);
    }
    return quads;
}

// The quad drawn alone, straight through SDL, in the blend mode asked.
void drawAlone(SDL_Renderer* renderer, const RendererBlending& blending, const QueuedQuad& q) {
    const double k = blending.premultiplied ? q.a : 1;
    const SDL_Color c{colorByte(q.r * k), colorByte(q.g * k), colorByte(q.b * k), colorByte(q.a)};
    const TexturePart& p = q.picture;
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const float u = corners[i][0], w = corners[i][1];
        v[i].position = {q.at[0].x + (q.at[1].x - q.at[0].x) * u + (q.at[3].x - q.at[0].x) * w,
                         q.at[0].y + (q.at[1].y - q.at[0].y) * u + (q.at[3].y - q.at[0].y) * w};
        v[i].color = c;
        v[i].tex_coord = {p.u0 + (p.u1 - p.u0) * u, p.v0 + (p.v1 - p.v0) * (1 - w)};
    }
    const int indices[] = {0, 1, 2, 0, 2, 3};
    const SDL_BlendMode mode = modeOf(q.blend, blending);
    if (p.texture) {
        const bool unfiltered = !blending.software && drawnPixelForTexel(pointsOf(q.at), p.texelsWide, p.texelsHigh);
        SDL_SetTextureBlendMode(p.texture, mode);
        SDL_SetTextureScaleMode(p.texture, unfiltered ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    } else {
        SDL_SetRenderDrawBlendMode(renderer, mode);
    }
    SDL_RenderGeometry(renderer, p.texture, v, 4, indices, 6);
    SDL_RenderFlush(renderer);
}

// Drawn together, quads come out exactly as each drawn alone in turn, in their blend modes,
// though fewer draws go out: with the software renderer, and with OpenGL (where blending is
// premultiplied and a quad added is drawn as a normal one).
TEST(QuadBatcher, QuadsDrawnTogetherLookAsEachDrawnAloneInTurn) {
    test::XvfbDisplay xvfb;
    for (const bool openGL : {false, true}) {
        SCOPED_TRACE(openGL ? "OpenGL" : "software");
        if (openGL) {
            if (!xvfb.display()) GTEST_SKIP() << "OpenGL needs Xvfb: " << xvfb.whyNot();
            setenv("DISPLAY", xvfb.display()->c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
        }
        const std::unique_ptr<Target> target = openGL ? Target::openGL() : Target::software();
        ASSERT_TRUE(target) << SDL_GetError();
        const RendererBlending blending = openGL ? blendingOf(target->renderer()) : RendererBlending{};
        ASSERT_EQ(blending.premultiplied, openGL);
        std::mt19937 random(20261217);
        for (int i = 0; i < 3; ++i) target->texture(8 + 8 * i, 8, random);
        int drawsTogether = 0, quadCount = 0;
        for (int trial = 0; trial < 40; ++trial) {
            SCOPED_TRACE(trial);
            const std::vector<QueuedQuad> quads = randomQuads(random, target->textures);
            RenderStats stats;
            QuadBatcher batcher(target->renderer(), blending, stats);
            target->clear();
            batcher.beginFrame(kSize, kSize);
            for (const QueuedQuad& q : quads) batcher.quad(q.at, q.picture, modeOf(q.blend, blending), q.r, q.g, q.b, q.a);
            batcher.flush();
            const std::vector<std::uint32_t> together = target->pixels();
            target->clear();
            for (const QueuedQuad& q : quads) drawAlone(target->renderer(), blending, q);
            const std::vector<std::uint32_t> alone = target->pixels();
            std::size_t differing = 0;
            for (std::size_t i = 0; i < together.size(); ++i) differing += together[i] != alone[i];
            EXPECT_EQ(differing, 0u) << quads.size() << " quads";
            drawsTogether += stats.drawCalls;
            quadCount += static_cast<int>(quads.size());
        }
        // Drawings that do not meet are gathered: drawn only with the quads just before them of
        // their kind, four in five would be draws of their own.
        EXPECT_LT(drawsTogether * 5, quadCount * 3) << drawsTogether << " draws for " << quadCount << " quads";
    }
}

}  // namespace
}  // namespace qv
