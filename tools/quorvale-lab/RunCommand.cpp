/*
 * Plays a run without a scene and prints its result as one line of JSON, either steered by the
 * autopilot or fed from the inputs of a record. Both commands take their options and call finish()
 * before any play, then share report(), so a live run and its replay print the same fields. A live
 * run can be saved with --record; a replay takes its configuration, inputs and step cap from such
 * a record and answers a differing trace hash with exit code 1.
 */
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Args.h"
#include "Commands.h"
#include "InputFiles.h"
#include "world/DailyInfo.h"
#include "world/HeadlessRun.h"
#include "world/InputRecord.h"

namespace lab {

// The run's configuration from --seed/--daily, --class, --assist and --fragile.
qv::RunConfig configFromArgs(Args& a) {
    qv::RunConfig config;
    const auto seed = a.natural("--seed");
    const auto daily = a.text("--daily");
    if (seed && daily) throw UsageError("give --seed or --daily, not both");
    if (daily) {
        const auto info = parseDaily(*daily);
        config.seed = info.seed;
        config.mode = qv::RunMode::daily(info.dayNumber, info.dayKey);
    } else {
        // With neither option the run is a practice run of seed 0.
        config.seed = seed.value_or(0);
        config.mode = qv::RunMode::practice();
    }
    config.playerClass = playerClassOption(a).value_or(qv::PlayerClass::knight);
    config.assist = a.flag("--assist");
    config.fragile = a.flag("--fragile");
    return config;
}

namespace {

void report(const qv::HeadlessRun& run, const ResultStamp& stamp) {
    nlohmann::json out = runResultJson(*run.world, stamp);
    out["steps"] = run.trace.steps();
    out["events"] = run.trace.events();
    out["trace"] = run.trace.hex();
    out["cutOff"] = run.cutOff;
    // A cut-off run prints a null outcome whatever runResultJson put there, so it cannot be taken
    // for a finished one.
    if (run.cutOff) out["outcome"] = nullptr;
    std::puts(out.dump().c_str());
}

}  // namespace

int runCommand(const std::vector<std::string>& args) {
    Args a(args);
    const qv::RunConfig config = configFromArgs(a);
    const qv::Autopilot::Style style = styleOption(a);
    const std::int64_t maxSteps = maxStepsOption(a);
    const auto recordPath = a.text("--record");
    const ResultStamp stamp = resultStamp(a);
    a.finish();

    const auto run = qv::HeadlessRun::autopilot(config, style == qv::Autopilot::Style::passive, maxSteps);
    // Style and step cap go into the record beside the configuration, since a replay must stop at
    // the same cap.
    if (recordPath) writeFile(*recordPath, qv::toText(qv::RunRecord::of(config, style, maxSteps, run)));
    report(run, stamp);
    return 0;
}

// Plays a record's inputs through a fresh world with the record's own configuration and step
// cap; the run must leave the very trace the live run left.
int replayCommand(const std::vector<std::string>& args) {
    Args a(args);
    const std::string path = a.operand("the record FILE");
    const ResultStamp stamp = resultStamp(a);
    a.finish();

    std::istringstream file(readInputFile(path));
    std::string error;
    const auto record = qv::readRunRecord(file, &error);
    // A damaged record is a bad input file, so this is a runtime_error and not a UsageError.
    if (!record) throw std::runtime_error("'" + path + "' is no intact run record: " + error);

    const auto run = qv::HeadlessRun::replay(record->config, record->inputs, record->maxSteps);
    report(run, stamp);
    // The report is already on stdout here, so a mismatch still leaves the replay's JSON to
    // compare.
    if (run.trace.hash() != record->trace) {
        std::fprintf(stderr, "quorvale-lab replay: the replay's trace %s differs from the recorded trace %s\n",
                     run.trace.hex().c_str(), qv::RunTrace::hexOf(record->trace).c_str());
        return 1;
    }
    return 0;
}

}  // namespace lab
