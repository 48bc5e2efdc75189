#include "support/ContextEnvironments.h"

// The picture tests share one texture cache for the whole program, as the game does.
[[maybe_unused]] static ::testing::Environment* const kArtContext =
    ::testing::AddGlobalTestEnvironment(new qv::ArtContextEnvironment);
