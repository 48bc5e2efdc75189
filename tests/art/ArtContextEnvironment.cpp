#include <gtest/gtest.h>

#include <memory>

#include "art/ArtContext.h"

namespace qv {
namespace {

// The picture tests share one texture cache for the whole program, as the game does.
class ArtContextEnvironment : public ::testing::Environment {
public:
    void SetUp() override { context_ = std::make_unique<ArtContext>(); }
    void TearDown() override { context_.reset(); }

private:
    std::unique_ptr<ArtContext> context_;
};

[[maybe_unused]] ::testing::Environment* const kArtContext =
    ::testing::AddGlobalTestEnvironment(new ArtContextEnvironment);

}  // namespace
}  // namespace qv
