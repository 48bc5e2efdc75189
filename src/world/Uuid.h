#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// A 128-bit identifier. The world never makes one up: whoever ends a run hands it a fresh
// one, so the simulation stays free of any random source but its own.
struct Uuid {
    std::array<std::uint8_t, 16> bytes{};

    // 36 characters, 8-4-4-4-12 upper-case hexadecimal digits.
    std::string uuidString() const;
    // The 8-4-4-4-12 form in either case; none for anything else.
    static std::optional<Uuid> fromString(std::string_view text);

    friend bool operator==(const Uuid&, const Uuid&) = default;
};

}  // namespace qv
