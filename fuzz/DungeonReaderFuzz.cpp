// links: qv_world
// Feeds arbitrary bytes to the dungeon reader. Whatever it accepts must write back out, read
// back equal, and write the same bytes again; nothing may crash or trip the sanitizers.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "world/Dungeon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto dungeon = qv::dungeonFromJson(text, &error);
    if (!dungeon) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const auto written = qv::toJson(*dungeon);
    if (!written) std::abort();
    const auto again = qv::dungeonFromJson(*written);
    if (!again || !(*again == *dungeon)) std::abort();
    if (qv::toJson(*again) != written) std::abort();
    const auto fingerprint = dungeon->fingerprint();
    if (!fingerprint || fingerprint->size() != 16) std::abort();
    // Routes between every pair of rooms, and to one past the end, stay in bounds.
    const auto count = static_cast<std::int64_t>(dungeon->rooms.size());
    for (std::int64_t from = -1; from <= count && from < 12; ++from)
        for (std::int64_t to = -1; to <= count && to < 12; ++to) {
            (void)dungeon->path(from, to, false);
            (void)dungeon->path(from, to, true);
        }
    return 0;
}
