#pragma once

#include <cstdint>

namespace qv {

// Blurs an 8-bit alpha image in place with three box passes each way, which together
// approximate a Gaussian of the given sigma (in pixels) at a cost independent of sigma.
// Outside the image counts as transparent.
void blurAlpha(std::uint8_t* data, int width, int height, int stride, double sigma);

// How far (in pixels) the blur of blurAlpha spreads a single pixel.
int alphaBlurReach(double sigma);

}  // namespace qv
