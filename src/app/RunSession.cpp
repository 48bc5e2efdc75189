#include "app/RunSession.h"

#include <random>

#include "scene/RouterInput.h"
#include "world/Dungeon.h"

namespace qv {

Uuid randomUuid() {
    std::random_device source;
    Uuid id;
    for (std::size_t i = 0; i < id.bytes.size(); i += 4) {
        const std::uint32_t word = source();
        for (std::size_t k = 0; k < 4; ++k) id.bytes[i + k] = std::uint8_t(word >> (8 * k));
    }
    id.bytes[6] = std::uint8_t((id.bytes[6] & 0x0F) | 0x40);
    id.bytes[8] = std::uint8_t((id.bytes[8] & 0x3F) | 0x80);
    return id;
}

RunSession::RunSession(RunConfig config, SceneOptions sceneOptions, std::optional<Autopilot> autopilot)
    : id(randomUuid()), config(std::move(config)), input(std::make_shared<InputRouter>(std::move(autopilot))) {
    scene = std::make_shared<GameScene>(GameWorld(Dungeon::generate(this->config.seed), this->config),
                                        std::move(sceneOptions), routerInput(input));
}

}  // namespace qv
