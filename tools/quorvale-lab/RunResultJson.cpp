#include "Args.h"
#include "Commands.h"

#include "world/Date.h"
#include "world/GameWorld.h"
#include "world/RunResult.h"
#include "world/Uuid.h"

namespace lab {

// Fixed defaults (the nil id, the epoch) keep the output of two runs comparable.
nlohmann::json runResultJson(const qv::GameWorld& world, const std::optional<std::string>& id,
                             const std::optional<std::string>& date) {
    qv::Uuid uuid;
    if (id) {
        auto parsed = qv::Uuid::fromString(*id);
        if (!parsed) throw UsageError("--id must be a UUID (8-4-4-4-12 hexadecimal digits)");
        uuid = *parsed;
    }
    qv::Date when{};
    if (date) {
        auto parsed = qv::parseTimestamp(*date);
        if (!parsed) throw UsageError("--date must be YYYY-MM-DDTHH:MM:SSZ");
        when = *parsed;
    }
    nlohmann::json out = qv::toJson(world.makeResult(when, uuid));
    if (!world.outcome) out["outcome"] = nullptr;
    return out;
}

}  // namespace lab
