#include <fstream>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Args.h"
#include "Commands.h"
#include "ui/card/ShareImage.h"
#include "world/HeadlessRun.h"
#include "world/RunResult.h"

namespace lab {
namespace {

qv::RunResult resultFromFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw UsageError("cannot read '" + path + "'");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string error;
    auto result = qv::runResultFromJsonText(text, &error);
    if (!result) throw UsageError("'" + path + "' is not a run result: " + error);
    return *result;
}

qv::RunResult resultOfAutopilot(const Args& a) {
    const nlohmann::json c = configFromArgs(a);
    const auto run = qv::HeadlessRun::autopilot(runConfig(c), c["style"] == "passive", qv::HeadlessRun::kDefaultMaxSteps);
    if (!run.world->outcome) throw std::runtime_error("the run did not finish within the step limit");
    return run.world->makeResult(qv::Date{}, qv::Uuid{});
}

}  // namespace

int cardCommand(const std::vector<std::string>& args) {
    Args a(args, {"seed", "daily", "class", "style", "result", "out"}, {"best", "assist", "fragile"});
    const auto out = a.value("out");
    if (!out) throw UsageError("--out FILE.png is required");
    const auto file = a.value("result");
    if (file && (a.value("seed") || a.value("daily") || a.value("class") || a.value("style")))
        throw UsageError("--result takes no run options");
    const qv::RunResult result = file ? resultFromFile(*file) : resultOfAutopilot(a);
    const auto image = qv::ShareImage::render(result, a.flag("best"));
    if (!image) throw std::runtime_error("the share card could not be rendered");
    std::ofstream png(*out, std::ios::binary | std::ios::trunc);
    png.write(reinterpret_cast<const char*>(image->pngData().data()), std::streamsize(image->pngData().size()));
    png.flush();
    if (!png) throw std::runtime_error("could not write '" + *out + "'");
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
