/*
 * Turns the options that the run commands share into typed values, with a default or an empty
 * value where an option is missing. The callers run these functions before their own finish().
 */
#include "Args.h"
#include "Commands.h"
#include "world/HeadlessRun.h"

namespace lab {

// A missing --id or --date leaves that member as ResultStamp sets it up.
ResultStamp resultStamp(Args& a) {
    ResultStamp stamp;
    if (const auto id = a.text("--id")) {
        auto parsed = qv::Uuid::fromString(*id);
        if (!parsed) throw UsageError("--id must be a UUID (8-4-4-4-12 hexadecimal digits), not '" + *id + "'");
        stamp.id = *parsed;
    }
    if (const auto date = a.text("--date")) {
        auto parsed = qv::parseTimestamp(*date);
        if (!parsed) throw UsageError("--date must be YYYY-MM-DDTHH:MM:SSZ, not '" + *date + "'");
        stamp.date = *parsed;
    }
    return stamp;
}

// Empty when --class is missing; configFromArgs then picks the knight.
std::optional<qv::PlayerClass> playerClassOption(Args& a) {
    const auto name = a.choice("--class", {"knight", "archer", "alchemist"});
    if (!name) return std::nullopt;
    return qv::playerClassFromRawValue(*name);
}

qv::Autopilot::Style styleOption(Args& a) {
    // The default goes in before the comparison, so a missing --style counts as normal.
    const bool passive = a.choice("--style", {"normal", "passive"}).value_or("normal") == "passive";
    return passive ? qv::Autopilot::Style::passive : qv::Autopilot::Style::normal;
}

std::int64_t maxStepsOption(Args& a) {
    return a.integer("--max-steps", 1, qv::HeadlessRun::kLongestRun).value_or(qv::HeadlessRun::kDefaultMaxSteps);
}

}  // namespace lab
