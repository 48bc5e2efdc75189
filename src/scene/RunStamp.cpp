/*
 * Stamps a finished run with the system clock's time and random bytes, of which six bits are then
 * fixed to mark the identifier's version and variant.
 */
#include "scene/RunStamp.h"

#include <chrono>
#include <random>

namespace qv {

RunStamp RunStamp::now() {
    RunStamp stamp;
    // The cast drops anything finer than a microsecond.
    stamp.date = std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
    std::random_device device;
    for (std::size_t i = 0; i < stamp.id.bytes.size(); i += 4) {
        const std::uint32_t word = device();
        for (std::size_t k = 0; k < 4; ++k) stamp.id.bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
    stamp.id.bytes[6] = static_cast<std::uint8_t>((stamp.id.bytes[6] & 0x0F) | 0x40);  // version 4
    stamp.id.bytes[8] = static_cast<std::uint8_t>((stamp.id.bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return stamp;
}

}  // namespace qv
