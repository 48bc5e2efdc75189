#include <chrono>
#include <cstdio>

#include "Args.h"
#include "Commands.h"
#include "world/DailyInfo.h"
#include "world/Dungeon.h"

namespace lab {

namespace {

// Exactly YYYY-MM-DD naming a real calendar day; anything else is a usage error rather than
// a dungeon of some other day.
qv::Date parseDayKey(const std::string& text) {
    auto fail = [&]() -> qv::Date {
        throw UsageError("--daily must be a date written YYYY-MM-DD, not '" + text + "'");
    };
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return fail();
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return fail();
    auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    const std::chrono::year_month_day day{std::chrono::year{number(0, 4)},
                                          std::chrono::month{static_cast<unsigned>(number(5, 2))},
                                          std::chrono::day{static_cast<unsigned>(number(8, 2))}};
    if (!day.ok()) return fail();
    return std::chrono::sys_days{day};
}

}  // namespace

int dungeonCommand(const std::vector<std::string>& args) {
    Args a(args, {"seed", "daily"}, {"fingerprint"});
    const auto seedOption = a.uint64("seed");
    const auto dailyOption = a.value("daily");
    if (seedOption && dailyOption) throw UsageError("give either --seed or --daily, not both");
    if (!seedOption && !dailyOption) throw UsageError("needs --seed N or --daily YYYY-MM-DD");
    const std::uint64_t seed = seedOption ? *seedOption : qv::DailyInfo::forDate(parseDayKey(*dailyOption)).seed;

    const qv::Dungeon dungeon = qv::Dungeon::generate(seed);
    const auto text = a.flag("fingerprint") ? dungeon.fingerprint() : qv::toJson(dungeon);
    if (!text) {
        std::fprintf(stderr, "quorvale-lab dungeon: the dungeon of seed %llu could not be written\n",
                     static_cast<unsigned long long>(seed));
        return 1;
    }
    std::puts(text->c_str());
    return 0;
}

}  // namespace lab
