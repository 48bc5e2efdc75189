#include "support/ContextEnvironments.h"

// The heads-up display draws through the shared texture cache, as in the game.
[[maybe_unused]] static ::testing::Environment* const kArtContext =
    ::testing::AddGlobalTestEnvironment(new qv::ArtContextEnvironment);
