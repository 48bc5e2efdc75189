/*
 * Fills an identifier four bytes at a time from random device words, then overwrites the six bits
 * that mark its version and variant, leaving the others random.
 */
#include "scene/RandomUuid.h"

#include <random>

namespace qv {

Uuid randomUuid() {
    std::random_device source;
    Uuid id;
    for (std::size_t i = 0; i < id.bytes.size(); i += 4) {
        const std::uint32_t word = source();
        for (std::size_t k = 0; k < 4; ++k) id.bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
    id.bytes[6] = static_cast<std::uint8_t>((id.bytes[6] & 0x0F) | 0x40);  // version 4
    id.bytes[8] = static_cast<std::uint8_t>((id.bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return id;
}

}  // namespace qv
