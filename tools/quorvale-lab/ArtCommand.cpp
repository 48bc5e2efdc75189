/*
 * Renders the texture catalogue into single PNG files and one contact sheet, then prints a JSON
 * summary. Every kept picture is made in memory first, and the same item list feeds the sheet
 * measurement, the single files and the sheet itself. The output folder is created only after
 * --match and --zoom have been checked against the real textures, so a refused command line leaves
 * nothing on disk.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "Args.h"
#include "Commands.h"
#include "art/ArtContext.h"
#include "art/ContactSheet.h"
#include "art/Sprites.h"
#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Canvas.h"

namespace lab {
namespace {

// Passed to both measure() and make(), so the size that was checked is the size that gets drawn.
constexpr int kSheetWidth = 1800;

// No size at all counts as not fitting, so a failed measurement ends in the same usage error as a
// sheet that is too large.
bool fits(const std::optional<qv::ContactSheet::Size>& size) {
    return size && size->width <= qv::Canvas::kMaxSide && size->height <= qv::Canvas::kMaxSide;
}

}  // namespace

// Draws every named texture through its maker and writes DIR/<key>.png and the contact
// sheet DIR/sheet.png (its pictures enlarged --zoom times).
// --match TEXT keeps only the keys that contain TEXT.
int artCommand(const std::vector<std::string>& args) {
    Args a(args);
    const auto out = a.text("--out");
    const int zoom = static_cast<int>(a.integer("--zoom", 1, qv::ContactSheet::kMaxZoom).value_or(1));
    const std::string match = a.text("--match").value_or("");
    a.finish();
    qv::ArtContext art;  // the texture cache the makers fill
    if (!out) throw UsageError("needs --out DIR");

    const auto& catalogue = qv::Sprites::catalogue();
    // Without --match the text is empty, and find() locates an empty text at position 0 of any
    // key, so the whole catalogue is kept.
    const auto matches = [&](const auto& e) { return e.key.find(match) != std::string::npos; };
    if (std::none_of(catalogue.begin(), catalogue.end(), matches)) {
        throw UsageError("--match '" + match + "' matches no texture");
    }
    requireFonts();

    nlohmann::json list = nlohmann::json::array();
    std::vector<qv::ContactSheet::Item> items;
    for (const auto& e : catalogue) {
        if (!matches(e)) continue;
        qv::Bitmap b = e.make();
        list.push_back({{"key", e.key},
                        {"points", {e.width, e.height}},
                        {"pixels", {b.width(), b.height()}},
                        {"empty", b.empty()}});
        items.push_back({e.key, b});
    }
    // The sheet is one canvas: the zoom must leave it within a canvas's largest side.
    if (!fits(qv::ContactSheet::measure(items, kSheetWidth, zoom))) {
        // Looks for the zoom to suggest, stopping at zoom - 1 because zoom itself has just failed.
        // With --zoom 4, if 2 fits and 3 does not, largest goes from 1 to 2 and the message offers
        // 1 to 2.
        int largest = 1;
        while (largest < zoom - 1 && fits(qv::ContactSheet::measure(items, kSheetWidth, largest + 1))) ++largest;
        throw UsageError("--zoom " + std::to_string(zoom) + " makes the contact sheet larger than " +
                         std::to_string(qv::Canvas::kMaxSide) + " pixels a side; for these textures --zoom must be 1 to " +
                         std::to_string(largest));
    }

    createFolder(*out);
    for (const auto& item : items) {
        // An empty picture gets no file of its own, yet it stays in the JSON list, marked "empty",
        // and is included in count.
        if (item.bitmap.empty()) continue;
        const std::string path = (std::filesystem::path(*out) / (item.label + ".png")).string();
        writeFile(path, pngBytes(item.bitmap, path));
    }
    const std::string sheetPath = (std::filesystem::path(*out) / "sheet.png").string();
    writeFile(sheetPath, pngBytes(qv::ContactSheet::make(items, kSheetWidth, zoom), sheetPath));
    nlohmann::json result = {{"out", *out}, {"count", list.size()}, {"sheet", sheetPath}, {"textures", list}};
    std::puts(result.dump(2).c_str());
    return 0;
}

}  // namespace lab
