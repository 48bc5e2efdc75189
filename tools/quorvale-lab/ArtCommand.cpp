#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "Args.h"
#include "Commands.h"
#include "art/ArtContext.h"
#include "art/ContactSheet.h"
#include "art/Sprites.h"
#include "platform/canvas/Bitmap.h"

namespace lab {

// Draws every named texture through its maker and writes DIR/<key>.png and the contact
// sheet DIR/sheet.png (its pictures enlarged --zoom times).
// --match TEXT keeps only the keys that contain TEXT.
int artCommand(const std::vector<std::string>& args) {
    Args a(args, {"out", "zoom", "match"}, {});
    qv::ArtContext art;  // the texture cache the makers fill
    const std::string match = a.value("match").value_or("");
    const auto zoom = a.uint64("zoom").value_or(1);
    if (zoom < 1 || zoom > 16) throw UsageError("--zoom must be 1 to 16");
    const auto out = a.value("out");
    if (!out) throw UsageError("--out DIR is required");
    requireFonts();
    std::filesystem::create_directories(*out);

    nlohmann::json list = nlohmann::json::array();
    std::vector<qv::ContactSheet::Item> items;
    for (const auto& e : qv::Sprites::catalogue()) {
        if (e.key.find(match) == std::string::npos) continue;
        qv::Bitmap b = e.make();
        const std::string path = (std::filesystem::path(*out) / (e.key + ".png")).string();
        if (!b.empty() && !qv::writePng(b, path)) throw std::runtime_error("cannot write " + path);
        list.push_back({{"key", e.key},
                        {"points", {e.width, e.height}},
                        {"pixels", {b.width(), b.height()}},
                        {"empty", b.empty()}});
        items.push_back({e.key, b});
    }
    const std::string sheetPath = (std::filesystem::path(*out) / "sheet.png").string();
    if (!qv::writePng(qv::ContactSheet::make(items, 1800, int(zoom)), sheetPath)) throw std::runtime_error("cannot write " + sheetPath);
    nlohmann::json result = {{"out", *out}, {"count", list.size()}, {"sheet", sheetPath}, {"textures", list}};
    std::puts(result.dump(2).c_str());
    return 0;
}

}  // namespace lab
