#include "support/ContextEnvironments.h"

// The shell shows the screens, which draw class portraits through the shared picture caches.
[[maybe_unused]] static ::testing::Environment* const kArtContext =
    ::testing::AddGlobalTestEnvironment(new qv::ArtContextEnvironment);
