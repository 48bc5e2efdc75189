#pragma once

#include <memory>

#include "scene/hud/HUDNode.h"
#include "world/Dungeon.h"
#include "world/GameWorld.h"

namespace qv {

inline bool sameColour(Color c, RGB rgb, double alpha = 1) {
    return c.r == rgb.r && c.g == rgb.g && c.b == rgb.b && c.a == alpha;
}

// A fresh run's world and a HUD laid out over a 900 x 500 scene (ui 1), the size whose
// numbers read most plainly.
struct HudFixture {
    explicit HudFixture(PlayerClass cls = PlayerClass::knight, bool touch = false,
                        std::optional<std::string> hint = std::string("HINT"), bool fragile = false)
        : world(makeWorld(cls, fragile)),
          hud(std::make_shared<HUDNode>(cls, "PRACTICE RUN", touch, std::move(hint))) {
        hud->layout({900, 500}, {});
    }

    static GameWorld makeWorld(PlayerClass cls, bool fragile) {
        RunConfig config;
        config.seed = 7;
        config.playerClass = cls;
        config.fragile = fragile;
        return GameWorld(Dungeon::generate(config.seed), config);
    }

    void frame(double dt = 1.0 / 60, double renderTime = 0) { hud->update(world, dt, renderTime); }

    GameWorld world;
    std::shared_ptr<HUDNode> hud;
};

}  // namespace qv
