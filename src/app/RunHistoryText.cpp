/*
 * Converts the run history between a list of runs and JSON text, and drops repeated runs. Reading
 * is all or nothing: each record is converted inside the parser's callback and then discarded, so
 * the full document is never held, and one bad record rejects the whole text.
 */
#include "app/RunHistoryText.h"

#include <array>
#include <cstdint>
#include <set>

#include <nlohmann/json.hpp>

#include "json/JsonText.h"

namespace qv {

std::optional<std::vector<RunResult>> RunHistoryText::read(std::string_view text, std::string* error) {
    std::vector<RunResult> runs;
    std::size_t records = 0;
    std::optional<std::string> bad;
    const auto takeRecord = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        // A whole item of the list: a record (or what stands in its place) just read.
        if (depth != 1 || !(event == Event::object_end || event == Event::array_end || event == Event::value)) return true;
        ++records;
        // After the first bad record the rest are only counted, so the error names the earliest
        // one.
        if (!bad) {
            std::string why;
            std::optional<RunResult> run = runResultFromJson(parsed, &why);
            if (!run) {
                bad = "record " + std::to_string(records) + ": " + why;
            } else if (runs.size() < kMaxRuns) {
                // Records past the limit are still converted before being dropped, so a bad one
                // there also fails the read.
                runs.push_back(std::move(*run));
            }
        }
        return false;  // never kept in the document: the runs taken are enough
    };
    const std::optional<nlohmann::json> list = json::parseText(text, takeRecord, error);
    if (!list) return std::nullopt;
    if (!list->is_array()) {
        if (error) *error = "it is not a list of runs";
        return std::nullopt;
    }
    if (bad) {
        if (error) *error = *bad;
        return std::nullopt;
    }
    return runs;
}

std::optional<std::string> RunHistoryText::write(const std::vector<RunResult>& runs) {
    try {
        auto list = nlohmann::json::array();
        for (const auto& run : runs) list.push_back(toJson(run));
        return list.dump();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::vector<RunResult> RunHistoryText::eachOnce(std::vector<RunResult> runs) {
    std::set<std::array<std::uint8_t, 16>> seen;
    // The insertion fails for an id already seen, so the first copy stays: A, B, A becomes A, B.
    // Trimming follows, so duplicates take no places.
    std::erase_if(runs, [&](const RunResult& run) { return !seen.insert(run.id.bytes).second; });
    if (runs.size() > kMaxRuns) runs.resize(kMaxRuns);
    return runs;
}

}  // namespace qv
