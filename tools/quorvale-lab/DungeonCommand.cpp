/*
 * Generates the dungeon of one seed and prints it as JSON, or as its fingerprint with
 * --fingerprint. The seed is given directly or derived from a daily date.
 */
#include <cstdio>

#include "Args.h"
#include "Commands.h"
#include "world/DailyInfo.h"
#include "world/Dungeon.h"

namespace lab {

int dungeonCommand(const std::vector<std::string>& args) {
    Args a(args);
    const auto seedOption = a.natural("--seed");
    const auto dailyOption = a.text("--daily");
    const bool fingerprint = a.flag("--fingerprint");
    a.finish();
    if (seedOption && dailyOption) throw UsageError("give either --seed or --daily, not both");
    if (!seedOption && !dailyOption) throw UsageError("needs --seed N or --daily YYYY-MM-DD");
    // Exactly one option is present here. The test is for presence, not value, so --seed 0 is a
    // usable seed.
    const std::uint64_t seed = seedOption ? *seedOption : parseDaily(*dailyOption).seed;

    const qv::Dungeon dungeon = qv::Dungeon::generate(seed);
    const auto text = fingerprint ? dungeon.fingerprint() : qv::toJson(dungeon);
    // Either form may come back without text; then stdout stays empty and the status is 1.
    if (!text) {
        std::fprintf(stderr, "quorvale-lab dungeon: the dungeon of seed %llu could not be written\n",
                     static_cast<unsigned long long>(seed));
        return 1;
    }
    std::puts(text->c_str());
    return 0;
}

}  // namespace lab
