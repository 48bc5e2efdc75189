#include "Commands.h"

#include "world/GameWorld.h"

namespace lab {

nlohmann::json runResultJson(const qv::GameWorld& world, const std::optional<std::string>&,
                             const std::optional<std::string>&) {
    nlohmann::json out = nlohmann::json::object();
    out["outcome"] = world.outcome ? nlohmann::json(qv::rawValue(*world.outcome)) : nlohmann::json(nullptr);
    return out;
}

}  // namespace lab
