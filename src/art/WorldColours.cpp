/*
 * Gives each trail style its colours as a view onto constant arrays of static storage, so a span
 * that a caller keeps never dangles; no trail and unknown values both yield an empty span.
 */
#include "art/WorldColours.h"

#include <array>

namespace qv {

namespace {

constexpr std::array<RGB, 3> kEmber{Palette::orange, Palette::gold, Palette::red};
constexpr std::array<RGB, 3> kAurora{Palette::lime, Palette::cyan, Palette::blue};
constexpr std::array<RGB, 4> kPrism{Palette::magenta, Palette::cyan, Palette::gold, Palette::lime};

}  // namespace

std::span<const RGB> colors(TrailStyle value) {
    switch (value) {
        case TrailStyle::none: return {};
        case TrailStyle::ember: return kEmber;
        case TrailStyle::aurora: return kAurora;
        case TrailStyle::prism: return kPrism;
    }
    return {};
}

}  // namespace qv
