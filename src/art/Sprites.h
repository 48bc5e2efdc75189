#pragma once

// The sprite factory. Every texture of the game is asked for by a text key, drawn on the
// first request into a bitmap of twice its point size and kept for the life of the context
// (ArtContext); later requests with the same key get the same texture object, whatever size
// they ask.
// Main thread only: the caches have no lock.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "art/Palette.h"
#include "art/RoomArt.h"
#include "art/WorldColours.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Texture.h"
#include "world/Dungeon.h"
#include "world/Entities.h"
#include "world/Loot.h"
#include "world/RunConfig.h"

namespace qv {

// One named texture of the game as the lab and the tests see it: its key, its size in points,
// the picture alone (drawn into a context already scaled to points) and the request through
// its maker and the cache.
struct SpriteEntry {
    std::string key;
    double width = 0;
    double height = 0;
    std::function<void(Canvas&)> draw;
    std::function<Bitmap()> make;
};

// The three colours of a boss phase: its glow and rim, its eye and its depths.
struct BossPalette {
    RGB main;
    RGB accent;
    RGB dark;
};

class Sprites {
public:
    using Drawing = std::function<void(Canvas&)>;

    // ---- The caches and the generic makers ----

    // The caches of the live context (ArtContext); a fatal error when none is.
    // Key -> texture. Only grows; a texture whose bitmap could not be made is stored empty.
    static std::map<std::string, TextureRef>& textureCache();
    // Key -> class portrait image. A portrait that could not be made is not stored.
    static std::map<std::string, Bitmap>& portraitCache();

    // Pixels for a size in points: ceil(2 x points), at least 1; none when the size is not
    // finite or far too large to be a bitmap.
    static std::optional<std::int64_t> pixelsFor(double points);

    // The maker steps without the cache: a fresh texture of the drawing, or an empty one
    // when its bitmap cannot be made.
    static TextureRef render(double width, double height, const Drawing& drawing);
    // The bitmap alone; none when it cannot be made.
    static std::optional<Bitmap> renderBitmap(double width, double height, const Drawing& drawing);

    static TextureRef texture(const std::string& key, double width, double height, const Drawing& drawing);
    static TextureRef tintedTexture(const std::string& key, double width, double height,
                                    const std::function<void(Canvas&, double, double, double)>& drawing, double r,
                                    double g, double b);
    static TextureRef flaggedTexture(const std::string& key, bool flag, const std::function<void(Canvas&, bool)>& drawing,
                                     double width, double height);
    // White radial glow: alpha, 0.35, 0 at 0, 0.5, 1 from the centre (radius, radius) out to
    // radius, clipped to the ellipse (0, 0, ellipseWidth, ellipseHeight).
    static TextureRef radialGlow(const std::string& key, double width, double height, double ellipseWidth,
                                 double ellipseHeight, double alpha, double radius);
    static void drawRadialGlow(Canvas& c, double ellipseWidth, double ellipseHeight, double alpha, double radius);

    // ---- The game scene's pictures ----
    static TextureRef backdrop(const std::string& key = "scene-backdrop", double width = 240, double height = 160);
    static TextureRef hudPlate(const std::string& key = "hud-plate", double width = 168, double height = 58);
    static TextureRef pauseIcon(const std::string& key = "hud-pause", double width = 40, double height = 40);
    static TextureRef touchBase(const std::string& key = "touch-base", double width = 120, double height = 120);
    static TextureRef touchKnob(const std::string& key, RGB color, double width = 56, double height = 56);
    static TextureRef touchButton(const std::string& key, RGB color, double width = 80, double height = 80);
    // "touch-knob-" r "-" g "-" b and "touch-btn-" r "-" g "-" b.
    static std::string touchKnobKey(RGB color);
    static std::string touchButtonKey(RGB color);

    // ---- Glows ----
    static TextureRef glow(const std::string& key = "fx-glow", double width = 16, double height = 16);
    static TextureRef softGlow(const std::string& key = "fx-soft", double width = 64, double height = 64);

    // ---- Heroes and their weapons ----
    static std::string playerKey(PlayerClass c);     // "player-" + case name
    static std::string portraitKey(PlayerClass c);   // "player-img-" + case name
    static TextureRef player(const std::string& key, PlayerClass c, double width = 64, double height = 64);
    static TextureRef player(PlayerClass c) { return player(playerKey(c), c); }
    // The class body as an image in the portrait cache; none when it cannot be made (then
    // nothing is stored and the next request tries again).
    static std::optional<Bitmap> classPortrait(const std::string& key, PlayerClass c, double width = 64,
                                               double height = 64);
    // The same picture drawn afresh, without the cache: safe from any thread.
    static std::optional<Bitmap> drawClassPortrait(PlayerClass c, double width = 64, double height = 64);
    static TextureRef sword(const std::string& key = "weapon-sword", double width = 64, double height = 16);
    static TextureRef shield(const std::string& key = "shield", double width = 30, double height = 36);
    static TextureRef bow(const std::string& key = "weapon-bow", double width = 24, double height = 56);
    static TextureRef bomb(const std::string& key = "weapon-bomb", double width = 24, double height = 24);
    // "weapon-bomb" or "proj-bomb"; always draws the bomb at size 24.
    static TextureRef bombTexture(const std::string& key, double width = 24, double height = 24);

    static void drawKnight(Canvas& c);
    static void drawArcher(Canvas& c);
    static void drawAlchemist(Canvas& c);
    static void drawBody(Canvas& c, PlayerClass pc);
    static void drawSword(Canvas& c);
    static void drawShield(Canvas& c);
    static void drawBow(Canvas& c);
    static void drawBomb(Canvas& c, double s);

    // ---- Pickups and the HUD ----
    static TextureRef coin(const std::string& key = "pickup-coin", double width = 20, double height = 20);
    static TextureRef key(const std::string& key, bool dim, double width = 32, double height = 18);
    static TextureRef heart(const std::string& key, double width, double height, double fill);
    static TextureRef potion(const std::string& key, bool empty, double width = 20, double height = 26);
    static std::string gemKey(Rarity rarity);                  // "gem-" + raw value
    static TextureRef gem(const std::string& key, Rarity rarity, double width = 26, double height = 26);
    static std::string chestKey(bool opened, Rarity rarity);   // "chest-" + flag + "-" + raw value
    static TextureRef chest(bool opened, Rarity rarity);
    static TextureRef chevron(const std::string& key = "fx-chevron", double width = 16, double height = 16);
    static TextureRef vignette(const std::string& key = "hud-vignette", double width = 256, double height = 160);
    static TextureRef bannerStrip(const std::string& key = "banner-strip", double width = 320, double height = 48);
    static TextureRef dodgeIcon(const std::string& key = "icon-dodge", double width = 40, double height = 40);

    // The heart outline fitted to a rectangle, bottom tip at the middle.
    static Path heartPath(Rect r);
    // Heart of 30 x 28 points filled to a fraction: 1 or more full, 0 or less empty, else half.
    static void drawHeart(Canvas& c, double fill);
    static void drawPotion(Canvas& c, bool empty);
    static void drawCoin(Canvas& c);
    static void drawKey(Canvas& c, bool dim);
    static void drawGem(Canvas& c, Rarity rarity);
    static void drawChest(Canvas& c, bool opened, Rarity rarity);
    static void drawChevron(Canvas& c);
    static void drawVignette(Canvas& c);
    static void drawBannerStrip(Canvas& c);
    static void drawDodgeIconGlow(Canvas& c);

    // ---- Enemies, boss, projectiles and effects ----
    static std::string enemyKey(EnemyKind kind, bool elite);  // "enemy-" + kind + "-" + flag
    static TextureRef enemy(EnemyKind kind, bool elite);
    static TextureRef enemyTexture(const std::string& key, EnemyKind kind, bool elite, double width = 64,
                                   double height = 64);
    static std::string bossCoreKey(int phase);   // "boss-core-" + phase
    static std::string bossShardKey(int phase);  // "boss-shard-" + phase
    static TextureRef bossCore(const std::string& key, int phase, double width = 128, double height = 128);
    // The shard as the boss node caches it: 24 x 44 points.
    static TextureRef bossShard(int phase);
    // The colours of a boss phase; any phase but 2 and 3 gets those of phase 1.
    static BossPalette bossPalette(int phase);

    static void drawEnemy(Canvas& c, EnemyKind kind, bool elite);
    static void drawChaser(Canvas& c);
    static void drawRanged(Canvas& c);
    static void drawRangedFins(Canvas& c);
    static void drawCharger(Canvas& c);
    static void drawChargerEyes(Canvas& c);
    static void drawEliteCrown(Canvas& c);
    static void drawBossCore(Canvas& c, int phase);
    static void drawBossShard(Canvas& c, int phase);

    static TextureRef arrow(const std::string& key = "proj-arrow", double width = 40, double height = 12);
    static TextureRef flask(const std::string& key = "proj-flask", double width = 20, double height = 26);
    static TextureRef orb(const std::string& key, double width, double height, RGB glow, RGB core);
    // The texture of a shot by its kind; a value outside the six kinds gets the arrow.
    static TextureRef projectile(ProjectileKind kind);
    static TextureRef ring(const std::string& key = "fx-ring", double width = 128, double height = 128);
    static TextureRef slash(const std::string& key = "fx-slash", double width = 128, double height = 128);
    static TextureRef cloud(const std::string& key = "fx-cloud", double width = 128, double height = 128);
    static TextureRef rune(const std::string& key = "fx-rune", double width = 96, double height = 96);
    static TextureRef telegraph(const std::string& key = "fx-telegraph", double width = 64, double height = 16);
    static TextureRef spark(const std::string& key = "fx-spark", double width = 24, double height = 6);
    static TextureRef shadow(const std::string& key = "fx-shadow", double width = 48, double height = 20);

    static void drawArrow(Canvas& c);
    static void drawFlask(Canvas& c);
    static void drawOrb(Canvas& c, RGB glow, RGB core);
    static void drawRing(Canvas& c);
    static void drawSlash(Canvas& c);
    static void drawCloud(Canvas& c);
    static void drawRune(Canvas& c);
    static void drawTelegraph(Canvas& c);
    static void drawSpark(Canvas& c);
    static void drawShadow(Canvas& c);

    // ---- Doors ----
    // "door-" + look + "-" + r + "-" + g + "-" + b, drawn by `RoomArt::drawDoor`; a locked
    // door is gold but its key keeps the colour asked for.
    static TextureRef door(const std::string& key, double width, double height, RoomArt::DoorLook look, RGB colour);
    static TextureRef door(RoomArt::DoorLook look, RGB colour);

    // ---- Every named texture ----
    // All textures the game asks for by name, with their sizes (colour-named ones in the
    // colours the game uses).
    static std::vector<SpriteEntry> catalogue();
    static std::vector<std::string> allKeys();
};

// Each picture family adds its named textures to the catalogue.
void appendScenePictureEntries(std::vector<SpriteEntry>& out);
void appendGlowEntries(std::vector<SpriteEntry>& out);
void appendHeroEntries(std::vector<SpriteEntry>& out);
void appendPickupEntries(std::vector<SpriteEntry>& out);
void appendEnemyEntries(std::vector<SpriteEntry>& out);
void appendProjectileEntries(std::vector<SpriteEntry>& out);
void appendDoorEntries(std::vector<SpriteEntry>& out);

}  // namespace qv
