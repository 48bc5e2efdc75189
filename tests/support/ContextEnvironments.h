#pragma once
// Test programs whose code reaches the game's shared objects (the texture cache, the main
// queue, the sound manager) build them once for the whole program, as the game's context
// does: each such program registers one of these environments in a file of its own.

#include <gtest/gtest.h>

#include <memory>

#include "art/ArtContext.h"

namespace qv {

// The texture cache alone: enough for pictures and the heads-up display.
class ArtContextEnvironment : public ::testing::Environment {
public:
    void SetUp() override { art_ = std::make_unique<ArtContext>(); }
    void TearDown() override { art_.reset(); }

private:
    std::unique_ptr<ArtContext> art_;
};

}  // namespace qv
