/*
 * Builds the configuration and the scene options for runs that are played through the game scene.
 */
#include "SceneRun.h"

namespace lab {

qv::RunConfig sceneRunConfig(const Args& a) {
    const auto seed = a.uint64("seed");
    const auto daily = a.value("daily");
    if (seed && daily) throw UsageError("give --seed or --daily, not both");
    // Stricter than configFromArgs, which falls back to seed 0: a scene run must name its seed or
    // its day.
    if (!seed && !daily) throw UsageError("needs --seed N or --daily YYYY-MM-DD");
    qv::RunConfig config;
    if (daily) {
        const qv::DailyInfo info = parseDaily(*daily);
        config.seed = info.seed;
        config.mode = qv::RunMode::daily(info.dayNumber, info.dayKey);
    } else {
        // The two tests above leave exactly one option set, so seed holds a value here.
        config.seed = *seed;
        config.mode = qv::RunMode::practice();
    }
    const auto cls = qv::playerClassFromRawValue(a.value("class").value_or("knight"));
    if (!cls) throw UsageError("--class must be knight, archer or alchemist");
    config.playerClass = *cls;
    return config;
}

qv::SceneOptions normalRunOptions(qv::PlayerClass playerClass) {
    qv::SceneOptions options;
    // The hint names the right-click move of the class; a class other than knight and archer gets
    // the last one.
    const char* special = playerClass == qv::PlayerClass::knight   ? "Shield"
                          : playerClass == qv::PlayerClass::archer ? "Multishot"
                                                                   : "Acid Flask";
    options.hint = std::string("WASD move \u00B7 Mouse aim \u00B7 Click attack \u00B7 Right-click ") + special +
                   " \u00B7 Space dodge \u00B7 Q potion \u00B7 Esc pause";
    return options;
}

}  // namespace lab
