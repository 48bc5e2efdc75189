#include "support/ContextEnvironments.h"

// The game view reads the pause button of a run's display, which is drawn from the shared
// picture caches.
[[maybe_unused]] static ::testing::Environment* const kArtContext =
    ::testing::AddGlobalTestEnvironment(new qv::ArtContextEnvironment);
