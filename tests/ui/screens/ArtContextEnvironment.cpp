#include "support/ContextEnvironments.h"

// The screens draw class portraits and share cards through the shared picture caches.
[[maybe_unused]] static ::testing::Environment* const kArtContext =
    ::testing::AddGlobalTestEnvironment(new qv::ArtContextEnvironment);
