/*
 * Builds the layers in dependency order and hands a scene borrowed pointers that stay valid only
 * while the context lives.
 */
#include "app/GameContext.h"

#include "audio/AudioManager.h"

namespace qv {

GameContext::GameContext(GameContextOptions options)
    : dispatch_(std::move(options.dispatch)), audio_(dispatch_, std::move(options.audio)) {}

SceneServices GameContext::sceneServices(std::function<Date()> now) {
    return {&audio_.manager(), &dispatch_.mainQueue(), &dispatch_.worker(), std::move(now)};
}

}  // namespace qv
