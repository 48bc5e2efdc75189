/*
 * Checks and sets the choices of a screen fixture by means of one table, kChoices, which ties a
 * key to its member and to the values it takes. A flag goes straight to set(); a JSON object
 * passes through apply(), and a file through applyFile() before that. A new choice needs a member
 * and a table row, and the checks and error texts follow from the row.
 */
#include "ScreenState.h"

#include <initializer_list>
#include <stdexcept>

#include "Args.h"
#include "InputFiles.h"

namespace lab {
namespace {

struct Choice {
    std::string_view key;
    // A pointer to member lets set() write whichever string the row names.
    std::string ScreenState::*field;
    std::initializer_list<std::string_view> values;
};

// The order of the rows is the order of keys() and of the keys in the error text.
const std::initializer_list<Choice> kChoices = {
    {"history", &ScreenState::history, {"sample", "empty"}},
    {"service", &ScreenState::service, {"off", "signedIn"}},
    {"board", &ScreenState::board, {"daily", "allTime"}},
    {"mode", &ScreenState::mode, {"daily", "practice"}},
    {"run", &ScreenState::run, {"dailyVictory", "practiceDeath", "noCard"}},
};

std::string joined(std::initializer_list<std::string_view> words, std::string_view separator) {
    std::string out;
    for (std::string_view w : words) {
        if (!out.empty()) out += separator;
        out += w;
    }
    return out;
}

}  // namespace

std::vector<std::string_view> ScreenState::keys() {
    std::vector<std::string_view> out;
    for (const Choice& c : kChoices) out.push_back(c.key);
    return out;
}

namespace {

// The result refers into kChoices, so it stays valid after the call.
const Choice& choiceOf(std::string_view key, std::string_view source) {
    for (const Choice& c : kChoices) {
        if (c.key == key) return c;
    }
    std::string known;
    for (const Choice& c : kChoices) known += (known.empty() ? "" : ", ") + std::string(c.key);
    throw UsageError(std::string(source) + ": unknown key '" + std::string(key) + "' (the keys are " + known + ")");
}

std::string badValue(const Choice& c, std::string_view source, std::string_view value) {
    return std::string(source) + ": " + std::string(c.key) + " must be " + joined(c.values, " or ") + ", not " +
           std::string(value);
}

}  // namespace

void ScreenState::set(std::string_view key, std::string_view value, std::string_view source) {
    // The member is written only on an exact match, so a refused value leaves the choice as it
    // was.
    const Choice& c = choiceOf(key, source);
    for (std::string_view v : c.values) {
        if (v == value) {
            this->*c.field = std::string(value);
            return;
        }
    }
    throw UsageError(badValue(c, source, "'" + std::string(value) + "'"));
}

void ScreenState::apply(const nlohmann::json& object, std::string_view source) {
    if (!object.is_object()) throw UsageError(std::string(source) + " must hold one JSON object");
    // nlohmann::json keeps its keys sorted, so of two bad keys the alphabetically first is
    // reported. Keys before it are already set by then.
    for (const auto& [key, value] : object.items()) {
        // Looked up ahead of the type check, so an unknown key is named as such even when its
        // value is no string.
        const Choice& c = choiceOf(key, source);
        if (!value.is_string()) throw UsageError(badValue(c, source, value.dump()));
        set(key, value.get<std::string>(), source);
    }
}

// Anything wrong with the file, its bytes or its keys is a bad input file (exit 1), not a bad
// command line.
void ScreenState::applyFile(const std::filesystem::path& file) {
    // Stays outside the try, so errors from reading pass through as they are.
    const nlohmann::json object = readJsonFile(file.string());
    try {
        apply(object, "--state " + file.string());
    } catch (const UsageError& e) {
        throw std::runtime_error(e.what());
    }
}

}  // namespace lab
