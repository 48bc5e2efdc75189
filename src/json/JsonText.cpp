/*
 * Guards nlohmann's parser with two checks on the raw text, one for NUL bytes and one for nesting
 * depth, and returns the value only if both and the parse succeed. The shorter parseText forwards
 * to the one with a filter.
 */
#include "json/JsonText.h"

namespace qv::json {

int nestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > deepest) deepest = depth;
                // With a limit of 64, the 65th open bracket ends the scan with 65.
                if (deepest > limit) return limit + 1;
                break;
            case ']':
            case '}':
                // A stray closing bracket does not push the depth below zero, where it would hide
                // later nesting; rejecting it is left to the parser.
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return deepest;
}

std::optional<nlohmann::json> parseText(std::string_view text, std::string* error) {
    return parseText(text, nullptr, error);
}

std::optional<nlohmann::json> parseText(std::string_view text, const nlohmann::json::parser_callback_t& filter,
                                        std::string* error) {
    if (text.find('\0') != std::string_view::npos) {
        if (error) *error = "it holds a NUL byte";
        return std::nullopt;
    }
    if (nestingDepth(text) > kMaxDepth) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    // The last argument turns exceptions off, so a syntax error comes back as a discarded value.
    nlohmann::json value = nlohmann::json::parse(text, filter, false);
    if (value.is_discarded()) {
        if (error) *error = "not valid JSON";
        return std::nullopt;
    }
    return value;
}

}  // namespace qv::json
