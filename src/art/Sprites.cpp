/*
 * Turns a text key and a drawing function into a shared texture. The named makers choose a drawing
 * and pass it to texture(), which looks in the cache and on a miss goes through render() and
 * renderBitmap(), where a canvas is made, scaled, painted and turned into a bitmap. A bitmap that
 * cannot be made does not stop the caller, who gets an empty texture instead. The rest builds the
 * catalogue, where each scene and glow picture can be either painted directly or requested through
 * the cache.
 */
#include "art/Sprites.h"

#include <cmath>

#include "art/ArtContext.h"
#include "art/Drawing.h"
#include "art/ScenePictures.h"

namespace qv {

// The reference points into the live SpriteCaches object, so it must not be kept beyond that
// object's life.
std::map<std::string, TextureRef>& Sprites::textureCache() {
    return LiveInstance<SpriteCaches>::get("Sprites::textureCache()").textures;
}

std::map<std::string, Bitmap>& Sprites::portraitCache() {
    return LiveInstance<SpriteCaches>::get("Sprites::portraitCache()").portraits;
}

std::optional<std::int64_t> Sprites::pixelsFor(double points) {
    if (!std::isfinite(points)) return std::nullopt;
    // 168 points give 336 pixels and 0.3 points give 1. Doubling a huge finite size may overflow
    // to infinity, which the next check also turns away.
    const double pixels = std::ceil(2 * points);
    // Checked before the conversion: a double this large has no int64 value.
    if (pixels >= 9.0e18) return std::nullopt;
    // Zero and negative sizes end up here too and become one pixel.
    if (pixels < 1) return 1;
    return static_cast<std::int64_t>(pixels);
}

std::optional<Bitmap> Sprites::renderBitmap(double width, double height, const Drawing& drawing) {
    const auto w = pixelsFor(width);
    const auto h = pixelsFor(height);
    if (!w || !h) return std::nullopt;
    auto canvas = Canvas::create(*w, *h);
    if (!canvas) return std::nullopt;
    // The scale stays exactly 2 even where the size was rounded up: 20.2 points make 41 pixels, of
    // which the drawing's area covers 40.4.
    canvas->scale(2, 2);
    // Every picture strokes with round joins and caps.
    canvas->setLineJoin(LineJoin::round);
    canvas->setLineCap(LineCap::round);
    drawing(*canvas);
    return std::move(*canvas).takeBitmap();
}

TextureRef Sprites::render(double width, double height, const Drawing& drawing) {
    auto bitmap = renderBitmap(width, height, drawing);
    // The size in points is kept even when the bitmap is empty, so the result is never null and
    // still reports its intended size. Only a size that is not finite becomes 0.
    return std::make_shared<const Texture>(bitmap ? std::move(*bitmap) : Bitmap{}, std::isfinite(width) ? width : 0,
                                           std::isfinite(height) ? height : 0);
}

TextureRef Sprites::texture(const std::string& key, double width, double height, const Drawing& drawing) {
    auto& cache = textureCache();
    // The key alone decides a hit; size and drawing are ignored. An empty texture counts as a hit
    // as well, so a failed picture is not tried again.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    TextureRef t = render(width, height, drawing);
    cache.emplace(key, t);
    return t;
}

TextureRef Sprites::tintedTexture(const std::string& key, double width, double height,
                                  const std::function<void(Canvas&, double, double, double)>& drawing, double r,
                                  double g, double b) {
    // Capturing by reference is enough because texture() runs the drawing before it returns and
    // does not store it. The key has to include the colour, or a second tint would get the first
    // one's texture.
    return texture(key, width, height, [&](Canvas& c) { drawing(c, r, g, b); });
}

TextureRef Sprites::flaggedTexture(const std::string& key, bool flag, const std::function<void(Canvas&, bool)>& drawing,
                                   double width, double height) {
    // As with tints, the key must differ between the two flag values.
    return texture(key, width, height, [&](Canvas& c) { drawing(c, flag); });
}

void Sprites::drawRadialGlow(Canvas& c, double ellipseWidth, double ellipseHeight, double alpha, double radius) {
    // The middle stop stays at 0.35 whatever alpha is, so an alpha below that would make the
    // centre dimmer than the ring around it.
    const Gradient g{{{0, Color::white(alpha)}, {0.5, Color::white(0.35)}, {1, Color::white(0)}}};
    c.save();
    c.clip(ellipsePath({0, 0, ellipseWidth, ellipseHeight}));
    // The centre follows the radius and not the ellipse, so the glow is centred only when both
    // ellipse sides are twice the radius, as with 64, 64 and 32.
    c.drawRadialGradient(g, {radius, radius}, 0, {radius, radius}, radius, GradientExtend::pastEnd());
    c.restore();
}

TextureRef Sprites::radialGlow(const std::string& key, double width, double height, double ellipseWidth,
                               double ellipseHeight, double alpha, double radius) {
    return texture(key, width, height,
                   [&](Canvas& c) { drawRadialGlow(c, ellipseWidth, ellipseHeight, alpha, radius); });
}

// Width and height here size only the bitmap. The picture keeps its own 240 x 160 points, so a
// larger size leaves a bare margin and a smaller one cuts it off. The same holds for the makers
// below that hand a ScenePictures routine to the cache.
TextureRef Sprites::backdrop(const std::string& key, double width, double height) {
    return texture(key, width, height, ScenePictures::drawBackdrop);
}
TextureRef Sprites::hudPlate(const std::string& key, double width, double height) {
    return texture(key, width, height, ScenePictures::drawTimerPlate);
}
TextureRef Sprites::pauseIcon(const std::string& key, double width, double height) {
    return texture(key, width, height, ScenePictures::drawPauseButton);
}
TextureRef Sprites::touchBase(const std::string& key, double width, double height) {
    return texture(key, width, height, ScenePictures::drawBaseTexture);
}
// The key should come from touchKnobKey() with the same colour, since nothing here checks that the
// two agree.
TextureRef Sprites::touchKnob(const std::string& key, RGB color, double width, double height) {
    return tintedTexture(key, width, height, ScenePictures::drawKnobTexture, color.r, color.g, color.b);
}
TextureRef Sprites::touchButton(const std::string& key, RGB color, double width, double height) {
    return tintedTexture(key, width, height, ScenePictures::drawButtonTexture, color.r, color.g, color.b);
}

std::string Sprites::touchKnobKey(RGB color) { return colorKey("touch-knob-", color); }
std::string Sprites::touchButtonKey(RGB color) { return colorKey("touch-btn-", color); }

TextureRef Sprites::glow(const std::string& key, double width, double height) {
    return radialGlow(key, width, height, 16, 16, 1, 8);
}
TextureRef Sprites::softGlow(const std::string& key, double width, double height) {
    return radialGlow(key, width, height, 64, 64, 0.9, 32);
}

// ---- The catalogue ----

namespace {

// Bundles two routes to one picture: draw paints into the caller's canvas and leaves the cache
// alone, while request goes through the maker and so fills the cache.
SpriteEntry entry(std::string key, double w, double h, std::function<void(Canvas&)> draw,
                  std::function<TextureRef()> request) {
    return {std::move(key), w, h, std::move(draw), [request = std::move(request)] { return request()->bitmap(); }};
}

// The class colours of the knobs, and the colours of the four button rings.
const RGB kKnobColors[] = {Palette::cyan, Palette::lime, Palette::magenta};
const RGB kButtonColors[] = {Palette::cyan, Palette::lime, Palette::magenta, Palette::violet, Palette::red};

}  // namespace

// The sizes repeat the makers' default arguments, because the requests rely on those defaults; a
// change to one needs the same change in the other.
void appendScenePictureEntries(std::vector<SpriteEntry>& out) {
    out.push_back(entry("scene-backdrop", 240, 160, ScenePictures::drawBackdrop, [] { return Sprites::backdrop(); }));
    out.push_back(entry("hud-plate", 168, 58, ScenePictures::drawTimerPlate, [] { return Sprites::hudPlate(); }));
    out.push_back(entry("hud-pause", 40, 40, ScenePictures::drawPauseButton, [] { return Sprites::pauseIcon(); }));
    out.push_back(entry("touch-base", 120, 120, ScenePictures::drawBaseTexture, [] { return Sprites::touchBase(); }));
    for (RGB c : kKnobColors) {
        const std::string key = Sprites::touchKnobKey(c);
        // The lambdas copy the key and colour because the entry outlives this pass of the loop.
        out.push_back(entry(
            key, 56, 56, [c](Canvas& cv) { ScenePictures::drawKnobTexture(cv, c.r, c.g, c.b); },
            [key, c] { return Sprites::touchKnob(key, c); }));
    }
    for (RGB c : kButtonColors) {
        const std::string key = Sprites::touchButtonKey(c);
        out.push_back(entry(
            key, 80, 80, [c](Canvas& cv) { ScenePictures::drawButtonTexture(cv, c.r, c.g, c.b); },
            [key, c] { return Sprites::touchButton(key, c); }));
    }
}

void appendGlowEntries(std::vector<SpriteEntry>& out) {
    // The drawing's numbers repeat those in glow() and softGlow() and must change together with
    // them, or the two routes would show different pictures.
    out.push_back(entry(
        "fx-glow", 16, 16, [](Canvas& c) { Sprites::drawRadialGlow(c, 16, 16, 1, 8); }, [] { return Sprites::glow(); }));
    out.push_back(entry(
        "fx-soft", 64, 64, [](Canvas& c) { Sprites::drawRadialGlow(c, 64, 64, 0.9, 32); },
        [] { return Sprites::softGlow(); }));
}

// The order of these calls is the order of the entries, and so of the keys in allKeys(). Building
// the scene and glow entries paints nothing; that waits until an entry's function is called.
std::vector<SpriteEntry> Sprites::catalogue() {
    std::vector<SpriteEntry> out;
    appendHeroEntries(out);
    appendPickupEntries(out);
    appendEnemyEntries(out);
    appendProjectileEntries(out);
    appendDoorEntries(out);
    appendGlowEntries(out);
    appendScenePictureEntries(out);
    return out;
}

std::vector<std::string> Sprites::allKeys() {
    std::vector<std::string> keys;
    // The list is built anew on each call, and the temporary lives until the loop ends, so its
    // keys are copied out.
    for (const auto& e : catalogue()) keys.push_back(e.key);
    return keys;
}

}  // namespace qv
