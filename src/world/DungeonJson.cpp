#include "world/Dungeon.h"

namespace qv {

std::optional<std::string> toJson(const Dungeon&) { return std::nullopt; }
std::optional<std::string> Dungeon::fingerprint() const { return std::nullopt; }
std::optional<Dungeon> dungeonFromJson(std::string_view, std::string* error) {
    if (error) *error = "not yet readable";
    return std::nullopt;
}

}  // namespace qv
