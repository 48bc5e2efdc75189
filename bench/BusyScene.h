#pragma once

// A busy run's scene for the frame benchmarks: 500 sprites (characters, items, glows,
// colour-blended and additive, sorted by their y like entities) and 3,000 live particles on
// top of the real game scene, with the autopilot stepping its world.

#include <cmath>
#include <memory>
#include <vector>

#include "ContextServices.h"
#include "art/Drawing.h"
#include "art/Palette.h"
#include "art/Sprites.h"
#include "platform/scene/EmitterNode.h"
#include "scene/RunScene.h"

namespace bench {

struct BusyScene {
    std::shared_ptr<qv::GameScene> scene;
    std::vector<std::shared_ptr<qv::SpriteNode>> sprites;
    std::vector<std::shared_ptr<qv::EmitterNode>> emitters;
    int frame = 0;

    BusyScene() {
        qv::RunConfig config;
        config.seed = 1;
        config.playerClass = qv::PlayerClass::archer;
        scene = qv::makeAutopilotScene(config, qv::SceneOptions{}, contextServices());
        scene->presentIn({1280, 720});
        scene->setUp();
        const qv::TextureRef textures[] = {
            qv::Sprites::enemy(qv::EnemyKind::chaser, false), qv::Sprites::enemy(qv::EnemyKind::ranged, true),
            qv::Sprites::player(qv::PlayerClass::archer),     qv::Sprites::coin(),
            qv::Sprites::softGlow(),                          qv::Sprites::shadow()};
        for (int i = 0; i < 500; ++i) {
            auto s = std::make_shared<qv::SpriteNode>(textures[i % 6], qv::Size{40, 40});
            s->position = {40.0 + (i * 37) % 880, 40.0 + (i * 53) % 500};
            if (i % 6 == 4) {
                s->blendMode = qv::BlendMode::additive;
                s->color = qv::rgba(qv::Palette::gold);
                s->colorBlendFactor = 1;
                s->alpha = 0.35;
            }
            if (i % 7 == 0) s->colorBlendFactor = 0.85;
            scene->entityLayer->addChild(s);
            sprites.push_back(s);
        }
        for (int i = 0; i < 30; ++i) {
            auto e = std::make_shared<qv::EmitterNode>();
            e->particleTexture = qv::Sprites::glow();
            e->particleBirthRate = 100;  // 100 particles living 1 s each: 3,000 in all
            e->particleLifetime = 1;
            e->particleSpeed = 60;
            e->particleSpeedRange = 40;
            e->emissionAngleRange = 6.283185307179586;
            e->particleAlphaSpeed = -0.8;
            e->particleScaleSpeed = -0.3;
            e->particleColor = qv::rgba(i % 2 ? qv::Palette::cyan : qv::Palette::magenta);
            e->particleColorBlendFactor = 1;
            e->particleBlendMode = qv::BlendMode::additive;
            e->position = {60.0 + i * 28, 300};
            e->zPosition = 40;
            e->setTargetNode(scene->fxLayer);
            scene->fxLayer->addChild(e);
            emitters.push_back(e);
        }
        for (int i = 0; i < 70; ++i) step();  // warm: every emitter at its steady count
    }

    // One frame driven by hand: a tick, the sprites moved, the particles advanced.
    void step() {
        scene->tick(1.0 / 60);
        animate();
        scene->advanceParticles(1.0 / 60);
    }

    // The sprites moved as a node sync would move them.
    void animate() {
        ++frame;
        const double t = frame / 60.0;
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            auto& s = *sprites[i];
            s.position.x += std::sin(t + i) * 0.5;
            s.zPosition = 4 * (1 - s.position.y / 576);
            s.zRotation = 0.1 * std::sin(3 * t + i);
        }
    }

    std::size_t particles() const {
        std::size_t n = 0;
        for (const auto& e : emitters) n += e->particleCount();
        return n;
    }
};

}  // namespace bench
