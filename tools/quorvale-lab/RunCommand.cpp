#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Args.h"
#include "Commands.h"
#include "world/DailyInfo.h"
#include "world/HeadlessRun.h"
#include "world/InputRecord.h"

namespace lab {

// The run's configuration from --seed/--daily, --class, --assist and --fragile. A replay file
// starts with this same object, so a replay needs no options of its own.
nlohmann::json configFromArgs(const Args& a) {
    nlohmann::json c;
    const auto seed = a.uint64("seed");
    const auto daily = a.value("daily");
    if (seed && daily) throw UsageError("give --seed or --daily, not both");
    if (daily) {
        const auto info = parseDaily(*daily);
        c["seed"] = info.seed;
        c["mode"] = qv::toJson(qv::RunMode::daily(info.dayNumber, info.dayKey));
    } else {
        c["seed"] = seed.value_or(0);
        c["mode"] = qv::toJson(qv::RunMode::practice());
    }
    const std::string cls = a.value("class").value_or("knight");
    if (!qv::playerClassFromRawValue(cls)) throw UsageError("--class must be knight, archer or alchemist");
    c["class"] = cls;
    const std::string style = a.value("style").value_or("normal");
    if (style != "normal" && style != "passive") throw UsageError("--style must be normal or passive");
    c["style"] = style;
    c["assist"] = a.flag("assist");
    c["fragile"] = a.flag("fragile");
    return c;
}

qv::RunConfig runConfig(const nlohmann::json& c) {
    std::string error;
    qv::RunConfig config;
    auto mode = qv::runModeFromJson(c.at("mode"), &error);
    auto cls = qv::playerClassFromJson(c.at("class"), &error);
    if (!mode || !cls) throw UsageError("bad run configuration: " + error);
    config.mode = *mode;
    config.seed = c.at("seed").get<std::uint64_t>();
    config.playerClass = *cls;
    config.assist = c.at("assist").get<bool>();
    config.fragile = c.at("fragile").get<bool>();
    return config;
}

namespace {

std::int64_t maxSteps(const Args& a) {
    const auto k = a.uint64("max-steps");
    if (k && (*k == 0 || *k > 100'000'000)) throw UsageError("--max-steps must be from 1 to 100000000");
    return k ? static_cast<std::int64_t>(*k) : qv::HeadlessRun::kDefaultMaxSteps;
}

int report(const qv::HeadlessRun& run, const Args& a) {
    const qv::GameWorld& world = *run.world;
    nlohmann::json out = runResultJson(world, a.value("id"), a.value("date"));
    out["steps"] = run.trace.steps();
    out["events"] = run.trace.events();
    out["trace"] = run.trace.hex();
    out["cutOff"] = run.cutOff;
    if (run.cutOff) out["outcome"] = nullptr;
    std::puts(out.dump().c_str());
    return 0;
}

}  // namespace

int runCommand(const std::vector<std::string>& args) {
    Args a(args, {"seed", "daily", "class", "style", "max-steps", "record", "id", "date"}, {"assist", "fragile"});
    const nlohmann::json c = configFromArgs(a);
    const qv::RunConfig config = runConfig(c);
    const auto run = qv::HeadlessRun::autopilot(config, c["style"] == "passive", maxSteps(a));
    if (auto path = a.value("record")) {
        std::ofstream file(*path, std::ios::binary | std::ios::trunc);
        file << c.dump() << '\n';
        for (const auto& input : run.inputs) file << qv::toJsonLine(input) << '\n';
        file.flush();
        if (!file) throw std::runtime_error("could not write the record to '" + *path + "'");
    }
    return report(run, a);
}

int replayCommand(const std::vector<std::string>& args) {
    if (args.empty() || args[0].rfind("--", 0) == 0) throw UsageError("usage: replay FILE [--max-steps K] [--id ID] [--date DATE]");
    Args a(std::vector<std::string>(args.begin() + 1, args.end()), {"max-steps", "id", "date"}, {});
    std::ifstream file(args[0], std::ios::binary);
    if (!file) throw UsageError("cannot read '" + args[0] + "'");
    std::string line;
    if (!std::getline(file, line)) throw UsageError("'" + args[0] + "' is empty");
    const nlohmann::json c = nlohmann::json::parse(line, nullptr, false);
    if (c.is_discarded() || !c.is_object()) throw UsageError("the first line of a record must be its configuration");
    qv::RunConfig config;
    try {
        config = runConfig(c);
    } catch (const nlohmann::json::exception& e) {
        throw UsageError(std::string("bad run configuration: ") + e.what());
    }
    std::vector<qv::InputIntent> inputs;
    for (std::size_t number = 2; std::getline(file, line); ++number) {
        std::string error;
        auto input = qv::inputFromJsonLine(line, &error);
        if (!input) throw UsageError("line " + std::to_string(number) + ": " + error);
        inputs.push_back(*input);
    }
    return report(qv::HeadlessRun::replay(config, inputs, maxSteps(a)), a);
}

}  // namespace lab
