/*
 * Draws the share card of one finished run into a PNG and prints its size, headline and caption as
 * JSON. The run result comes either from a --result file or from a run the autopilot plays here,
 * and both paths meet in one RunResult before anything is drawn.
 */
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Args.h"
#include "Commands.h"
#include "InputFiles.h"
#include "app/GameContext.h"
#include "ui/card/ShareCardRenderer.h"
#include "world/HeadlessRun.h"
#include "world/RunResult.h"

namespace lab {
namespace {

// The card draws a daily's date from its day key, which the game writes as "YYYY-MM-DD": a
// longer one is no result of the game's (one of megabytes took minutes to lay out).
constexpr std::size_t kDayKeyLength = std::string_view("YYYY-MM-DD").size();

// Adds the path to each parse error so the user knows which file was refused. The length check
// applies to daily runs only: a dayKey of 10 bytes passes, one of 11 is refused.
qv::RunResult resultFromFile(const std::string& path) {
    std::string error;
    auto result = qv::runResultFromJsonText(readInputFile(path), &error);
    if (!result) throw std::runtime_error(path + " is not a run result: " + error);
    if (result->mode.isDaily() && result->mode.dayKey.size() > kDayKeyLength) {
        throw std::runtime_error(path + " is not a run result: its dayKey (" + std::to_string(result->mode.dayKey.size()) +
                                 " bytes) is longer than a date");
    }
    return *result;
}

// Plays the run to its end without a scene. A run still without an outcome at the step limit is an
// error, checked before the result is made. The default date and id keep the record the same for
// the same run.
qv::RunResult resultOfAutopilot(const qv::RunConfig& config, qv::Autopilot::Style style) {
    const auto run = qv::HeadlessRun::autopilot(config, style == qv::Autopilot::Style::passive,
                                                qv::HeadlessRun::kDefaultMaxSteps);
    if (!run.world->outcome) throw std::runtime_error("the run did not finish within the step limit");
    return run.world->makeResult(qv::Date{}, qv::Uuid{});
}

}  // namespace

int cardCommand(const std::vector<std::string>& args) {
    Args a(args);
    const auto out = a.text("--out");
    const auto file = a.text("--result");
    const bool best = a.flag("--best");
    std::optional<qv::RunConfig> config;
    qv::Autopilot::Style style = qv::Autopilot::Style::normal;
    // The run options are asked for only without --result, so config is set exactly when file is
    // not; the dereference of config further down relies on this.
    if (!file) {
        config = configFromArgs(a);
        style = styleOption(a);
    }
    a.finish();  // with --result, any run option is an unknown word
    if (!out) throw UsageError("--out FILE.png is required");
    const qv::RunResult result = file ? resultFromFile(*file) : resultOfAutopilot(*config, style);
    requireFonts();
    qv::GameContext context;
    const auto image = qv::renderShareCard(result, best);
    if (!image) throw std::runtime_error("the share card could not be rendered");
    const auto& png = image->pngData();
    // The view borrows the bytes held by png and copies nothing, so png has to stay alive until
    // the write returns.
    writeFile(*out, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    nlohmann::json report;
    report["out"] = *out;
    report["width"] = image->image().width();
    report["height"] = image->image().height();
    report["bytes"] = image->pngData().size();
    report["headline"] = result.headline();
    report["caption"] = image->caption();
    std::puts(report.dump().c_str());
    return 0;
}

}  // namespace lab
