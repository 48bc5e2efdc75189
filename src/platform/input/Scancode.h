#pragma once

#include <cstdint>

namespace qv {

// Physical key positions (USB HID usage ids, which SDL's scancodes are), so the same keys
// play on every keyboard layout. Only what the game binds is named here; the SDL layer
// checks each value against SDL's own table when it is built.
namespace scancode {
inline constexpr std::uint16_t a = 4;
inline constexpr std::uint16_t d = 7;
inline constexpr std::uint16_t e = 8;
inline constexpr std::uint16_t f = 9;
inline constexpr std::uint16_t j = 13;
inline constexpr std::uint16_t k = 14;
inline constexpr std::uint16_t l = 15;
inline constexpr std::uint16_t p = 19;
inline constexpr std::uint16_t q = 20;
inline constexpr std::uint16_t s = 22;
inline constexpr std::uint16_t w = 26;
inline constexpr std::uint16_t returnKey = 40;
inline constexpr std::uint16_t escape = 41;
inline constexpr std::uint16_t space = 44;
inline constexpr std::uint16_t f11 = 68;
inline constexpr std::uint16_t right = 79;
inline constexpr std::uint16_t left = 80;
inline constexpr std::uint16_t down = 81;
inline constexpr std::uint16_t up = 82;
inline constexpr std::uint16_t keypadEnter = 88;
inline constexpr std::uint16_t leftShift = 225;
inline constexpr std::uint16_t rightShift = 229;
}  // namespace scancode

}  // namespace qv
