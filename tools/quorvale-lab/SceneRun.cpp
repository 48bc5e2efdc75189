#include "SceneRun.h"

#include "Commands.h"

#include <algorithm>
#include <cmath>

namespace lab {

qv::RunConfig sceneRunConfig(Args& a) {
    const auto seed = a.natural("--seed");
    const auto daily = a.text("--daily");
    if (seed && daily) throw UsageError("give --seed or --daily, not both");
    if (!seed && !daily) throw UsageError("needs --seed N or --daily YYYY-MM-DD");
    qv::RunConfig config;
    if (daily) {
        const qv::DailyInfo info = parseDaily(*daily);
        config.seed = info.seed;
        config.mode = qv::RunMode::daily(info.dayNumber, info.dayKey);
    } else {
        config.seed = *seed;
        config.mode = qv::RunMode::practice();
    }
    config.playerClass = playerClassOption(a).value_or(qv::PlayerClass::knight);
    return config;
}

qv::SceneOptions normalRunOptions(qv::PlayerClass playerClass) {
    qv::SceneOptions options;
    const char* special = playerClass == qv::PlayerClass::knight   ? "Shield"
                          : playerClass == qv::PlayerClass::archer ? "Multishot"
                                                                   : "Acid Flask";
    options.hint = std::string("WASD move \u00B7 Mouse aim \u00B7 Click attack \u00B7 Right-click ") + special +
                   " \u00B7 Space dodge \u00B7 Q potion \u00B7 Esc pause";
    return options;
}

nlohmann::ordered_json millisecondFigures(std::vector<double> seconds) {
    nlohmann::ordered_json out;
    if (seconds.empty()) return out;
    std::sort(seconds.begin(), seconds.end());
    auto ms = [](double s) { return std::round(s * 1e5) / 100; };
    out["median"] = ms(seconds[seconds.size() / 2]);
    out["p95"] = ms(seconds[seconds.size() * 95 / 100]);
    out["p99"] = ms(seconds[seconds.size() * 99 / 100]);
    out["worst"] = ms(seconds.back());
    return out;
}

qv::Size parseSize(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) throw UsageError("--size must be WxH, not '" + text + "'");
    // Each side read by the same strict reader as every other number.
    Args sides({"--size width", text.substr(0, x), "--size height", text.substr(x + 1)});
    const auto w = sides.integer("--size width", 1, 8192);
    const auto h = sides.integer("--size height", 1, 8192);
    return {static_cast<double>(*w), static_cast<double>(*h)};
}

}  // namespace lab
