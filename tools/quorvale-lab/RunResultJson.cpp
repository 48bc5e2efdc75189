/*
 * Turns a world's result into JSON, with a null outcome while the world itself has none.
 */
#include "Commands.h"
#include "world/GameWorld.h"
#include "world/RunResult.h"

namespace lab {

nlohmann::json runResultJson(const qv::GameWorld& world, const ResultStamp& stamp) {
    nlohmann::json out = qv::toJson(world.makeResult(stamp.date, stamp.id));
    if (!world.outcome) out["outcome"] = nullptr;
    return out;
}

}  // namespace lab
