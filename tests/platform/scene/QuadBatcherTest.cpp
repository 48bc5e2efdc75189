#include "platform/scene/internal/QuadBatcher.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Occlusion.h"
#include "platform/scene/SceneRenderer.h"
#include "platform/scene/internal/GpuTextureCache.h"
#include "platform/scene/internal/LabelTextureCache.h"
#include "platform/window/XvfbDisplay.h"
#include "SceneFixtures.h"

namespace qv {
namespace {

constexpr int kSize = 96;

// A renderer drawing into a picture of size x size (kSize unless told) that can be read back: SDL's software
// renderer on a surface, or its OpenGL renderer on a texture of a hidden window.
class Target {
public:
    static std::unique_ptr<Target> software() {
        auto t = std::make_unique<Target>();
        t->surface_ = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
        t->renderer_ = t->surface_ ? SDL_CreateSoftwareRenderer(t->surface_) : nullptr;
        return t->renderer_ ? std::move(t) : nullptr;
    }
    static std::unique_ptr<Target> openGL(int size = kSize) {
        auto t = std::make_unique<Target>();
        t->size_ = size;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
        t->video_ = true;
        t->window_ = SDL_CreateWindow("batcher", 0, 0, size, size, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        t->renderer_ = t->window_ ? SDL_CreateRenderer(t->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
        if (!t->renderer_) return nullptr;
        keepDriverLoaded();
        t->picture_ = SDL_CreateTexture(t->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size, size);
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
        std::vector<std::uint32_t> out(static_cast<std::size_t>(size_) * size_);
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), size_ * 4);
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

    int size_ = kSize;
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
            q.picture = {textures[0], u, 0.5f, u + 0.5f, 1, 4, 4, {}};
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

// Whether SDL's windows go to the Xvfb display (there is one).
bool useDisplay(const test::XvfbDisplay& xvfb) {
    if (!xvfb.display()) return false;
    setenv("DISPLAY", xvfb.display()->c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    return true;
}

// Drawn another way, a picture gives exactly the reference's pixels, or (not exact) pixels at
// most a level apart, at no more than one in a hundred of those the reference draws.
void expectLooksAlike(const std::vector<std::uint32_t>& drawn, const std::vector<std::uint32_t>& reference, bool exact) {
    ASSERT_EQ(drawn.size(), reference.size());
    std::size_t differing = 0, lit = 0;
    int most = 0;
    for (std::size_t i = 0; i < reference.size(); ++i) {
        differing += drawn[i] != reference[i];
        lit += reference[i] != reference.front();
        for (int k = 0; k < 32; k += 8) most = std::max(most, std::abs(int(drawn[i] >> k & 255) - int(reference[i] >> k & 255)));
    }
    if (exact) {
        EXPECT_EQ(differing, 0u) << "of " << lit << " pixels drawn";
    } else {
        EXPECT_LE(most, 1);
        EXPECT_LE(differing * 100, std::max<std::size_t>(lit, 100)) << "of " << lit << " pixels drawn";
    }
}

// Drawn together, quads come out exactly as each drawn alone in turn, in their blend modes,
// though fewer draws go out: with the software renderer, and with OpenGL (where blending is
// premultiplied and a quad added is drawn as a normal one).
TEST(QuadBatcher, QuadsDrawnTogetherLookAsEachDrawnAloneInTurn) {
    test::XvfbDisplay xvfb;
    for (const bool openGL : {false, true}) {
        SCOPED_TRACE(openGL ? "OpenGL" : "software");
        if (openGL && !useDisplay(xvfb)) GTEST_SKIP() << "OpenGL needs Xvfb: " << xvfb.whyNot();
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

// OpenGL drawing into a picture of kTargetSize x kTargetSize on Xvfb, premultiplied, with the
// caches and batcher a frame draws through.
class QuadBatcherOnGL : public ::testing::Test {
protected:
    static constexpr int kTargetSize = 200;

    void SetUp() override {
        if (!useDisplay(xvfb_)) GTEST_SKIP() << "OpenGL needs Xvfb: " << xvfb_.whyNot();
        target = Target::openGL(kTargetSize);
        ASSERT_TRUE(target) << SDL_GetError();
        blending = blendingOf(target->renderer());
        ASSERT_TRUE(blending.premultiplied);
        textures.emplace(target->renderer(), true, stats);
        batcher.emplace(target->renderer(), blending, stats);
    }
    void TearDown() override {
        batcher.reset();
        textures.reset();
        target.reset();
    }

    test::XvfbDisplay xvfb_;
    std::unique_ptr<Target> target;
    RendererBlending blending;
    RenderStats stats;
    std::optional<GpuTextureCache> textures;
    std::optional<QuadBatcher> batcher;
};

// A monospaced label drawn in pieces, its characters' pictures on the atlas, gives exactly the
// pixels of its whole picture drawn texel for pixel over the same quad, on and off the pixel
// grid, at one and one and a half pixels a point; stretched or turned, a pixel or two may be a
// level apart (the texture coordinates are interpolated between other corners). It counts as
// one quad drawn.
TEST_F(QuadBatcherOnGL, ALabelDrawnInPiecesLooksAsItsWholePicture) {
    LabelTextureCache labels(*textures, stats);
    std::mt19937 random(20261218);
    std::uniform_real_distribution<double> unit(0, 1);
    const std::string characters = "0123456789:., ";
    std::vector<LabelTextureCache::Piece> pieces;
    int inPieces = 0;
    for (int trial = 0; trial < 60; ++trial) {
        std::string text(2 + random() % 7, ' ');
        for (char& c : text) c = characters[random() % characters.size()];
        const double scale = trial % 2 ? 1.5 : 1;
        const LabelText label = test::labelText(text, "Menlo-Bold", 14 + random() % 9);
        SCOPED_TRACE("\"" + text + "\" at " + std::to_string(label.fontSize) + " x " + std::to_string(scale));
        ASSERT_TRUE(label.monospaced);
        textures->nextFrame();
        if (!labels.pieces(label, scale, pieces)) continue;
        ++inPieces;
        const LabelTextureCache::Entry* whole = labels.texture(label, scale);
        ASSERT_TRUE(whole && whole->part.texture);
        // The label's box of pixels, mostly upright, on the grid or not, stretched or not.
        const double across = label.boxWidth * scale, up = label.boxHeight * scale;
        const int kind = trial % 4;
        const double turn = kind == 3 ? unit(random) - 0.5 : 0;
        const double wide = kind >= 2 ? across * (0.7 + 0.6 * unit(random)) : across;
        const double high = kind >= 2 ? up * (0.7 + 0.6 * unit(random)) : up;
        const double x = 4 + (kind == 0 ? std::floor(10 * unit(random)) : 10 * unit(random));
        const double y = kTargetSize - 40 - (kind == 0 ? std::floor(10 * unit(random)) : 10 * unit(random));
        const auto point = [&](double u, double v) {
            return SDL_FPoint{static_cast<float>(x + wide * u * std::cos(turn) + high * v * std::sin(turn)),
                              static_cast<float>(y + wide * u * std::sin(turn) - high * v * std::cos(turn))};
        };
        const PixelQuad at{point(0, 0), point(1, 0), point(1, 1), point(0, 1)};
        const double r = unit(random), g = unit(random), b = unit(random), a = 0.3 + 0.7 * unit(random);

        target->clear();
        stats = {};
        batcher->beginFrame(kTargetSize, kTargetSize);
        for (const LabelTextureCache::Piece& piece : pieces) {
            batcher->quad(columnsOf(at, piece.x0 / across, piece.x1 / across), piece.part, blending.normalMode, r, g, b, a,
                         false);
        }
        batcher->count(at, a);
        batcher->flush();
        EXPECT_EQ(stats.quads, 1);
        const std::vector<std::uint32_t> inParts = target->pixels();
        target->clear();
        batcher->beginFrame(kTargetSize, kTargetSize);
        batcher->quad(at, whole->part, blending.normalMode, r, g, b, a);
        batcher->flush();
        const std::vector<std::uint32_t> drawnWhole = target->pixels();
        expectLooksAlike(inParts, drawnWhole, kind < 2);
    }
    // At the HUD's sizes the inks of Menlo's stand-in lie apart but for a comma's.
    EXPECT_GT(inPieces, 50);
}

// A sprite's picture with clear margins is drawn only over its ink, with the pixels of the
// whole picture drawn: exactly when texel for pixel, and a level apart at a pixel or two when
// stretched or turned (the texture coordinates are interpolated between other corners). It
// counts as the whole quad. Its ink is found with a clear texel around it, at the picture's
// edge or not; a picture all clear draws nothing.
TEST_F(QuadBatcherOnGL, APictureDrawnOverItsInkOnlyLooksAsDrawnWhole) {
    std::mt19937 random(20261219);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int trimmed = 0;
    for (int trial = 0; trial < 80; ++trial) {
        // Ink in a box of its own, touching the picture's edges now and then; every texel of
        // the last picture clear.
        const int w = 4 + pick(40), h = 4 + pick(40);
        const int x0 = pick(3) == 0 ? 0 : pick(w), y0 = pick(3) == 0 ? 0 : pick(h);
        const int x1 = pick(3) == 0 ? w : x0 + 1 + pick(w - x0), y1 = pick(3) == 0 ? h : y0 + 1 + pick(h - y0);
        const bool clear = trial == 79;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(w) * h * 4, 0);
        for (int y = y0; y < y1 && !clear; ++y) {
            for (int x = x0; x < x1; ++x) {
                const std::uint32_t a = pick(256);
                const auto part = [&] { return a == 0 ? 0u : random() % (a + 1); };
                const std::uint32_t p = a << 24 | part() << 16 | part() << 8 | part();
                std::memcpy(&bytes[(static_cast<std::size_t>(y) * w + x) * 4], &p, 4);
            }
        }
        const TextureRef texture = std::make_shared<const Texture>(Bitmap(w, h, w * 4, std::move(bytes)), w, h);
        textures->nextFrame();
        const TexturePart part = textures->mainPart(texture);
        ASSERT_TRUE(part.texture);
        if (clear) {
            EXPECT_TRUE(part.ink.empty());
        } else {
            // What lies outside the ink box is clear and what lies inside is not all clear.
            const Bitmap& b = texture->bitmap();
            long long inside = 0, outside = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const bool in = x + 0.5 > part.ink.x0 * w && x + 0.5 < part.ink.x1 * w && y + 0.5 > part.ink.y0 * h &&
                                    y + 0.5 < part.ink.y1 * h;
                    (in ? inside : outside) += b.pixel(x, y) != 0;
                }
            }
            EXPECT_EQ(outside, 0);
            EXPECT_GT(inside, 0);
        }
        trimmed += !part.ink.whole();
        TexturePart whole = part;
        whole.ink = {};
        // Texel for pixel, on the grid or off it, stretched, turned.
        const int kind = trial % 4;
        const double turn = kind == 3 ? unit(random) * 2 * M_PI : 0;
        const double wide = kind >= 2 ? w * (0.5 + 1.5 * unit(random)) : w;
        const double high = kind >= 2 ? h * (0.5 + 1.5 * unit(random)) : h;
        const double cx = kTargetSize / 2 + (kind == 0 ? std::round(20 * unit(random)) : 20 * unit(random));
        const double cy = kTargetSize / 2 + (kind == 0 ? std::round(20 * unit(random)) : 20 * unit(random));
        const auto point = [&](double u, double v) {
            const double dx = (u - 0.5) * wide, dy = (0.5 - v) * high;
            return SDL_FPoint{static_cast<float>(cx + dx * std::cos(turn) - dy * std::sin(turn)),
                              static_cast<float>(cy + dx * std::sin(turn) + dy * std::cos(turn))};
        };
        const PixelQuad at{point(0, 0), point(1, 0), point(1, 1), point(0, 1)};
        const double r = unit(random), g = unit(random), bl = unit(random), a = 0.3 + 0.7 * unit(random);
        const SDL_BlendMode mode = pick(3) == 0 ? blending.additiveMode : blending.normalMode;
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + ", kind " + std::to_string(kind));

        const auto drawn = [&](const TexturePart& picture, RenderStats& counted) {
            target->clear();
            stats = {};
            batcher->beginFrame(kTargetSize, kTargetSize);
            batcher->quad(at, picture, mode, r, g, bl, a);
            batcher->flush();
            counted = stats;
            return target->pixels();
        };
        RenderStats overInk, overAll;
        const std::vector<std::uint32_t> inkOnly = drawn(part, overInk), drawnWhole = drawn(whole, overAll);
        EXPECT_EQ(overInk.quads, 1);
        EXPECT_EQ(overInk.pixelsDrawn, overAll.pixelsDrawn);
        expectLooksAlike(inkOnly, drawnWhole, kind < 2);
    }
    EXPECT_GT(trimmed, 40);
}

}  // namespace
}  // namespace qv
