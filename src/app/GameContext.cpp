#include "app/GameContext.h"

namespace qv {

GameContext::GameContext(GameContextOptions options)
    : dispatch_(std::move(options.dispatch)), audio_(dispatch_, std::move(options.audio)) {}

}  // namespace qv
