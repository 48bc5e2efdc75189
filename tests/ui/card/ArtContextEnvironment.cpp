#include "support/ContextEnvironments.h"

// The card and the kit draw class portraits through the shared picture caches, as in the game.
[[maybe_unused]] static ::testing::Environment* const kArtContext =
    ::testing::AddGlobalTestEnvironment(new qv::ArtContextEnvironment);
