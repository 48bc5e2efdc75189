#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace lab {

// The fixture a `screen` render is drawn from: which history, service, board, pending mode and
// finished run the model holds. Every choice has a default; a --state FILE.json object, then
// the command's own flags, change them.
struct ScreenState {
    std::string history = "sample";   // sample | empty
    std::string service = "off";      // off | signedIn
    std::string board = "daily";      // daily | allTime
    std::string mode = "daily";       // daily | practice
    std::string run = "dailyVictory"; // dailyVictory | practiceDeath | noCard

    // The names of the choices, in order.
    static std::vector<std::string_view> keys();
    // Sets one choice. A usage error for an unknown key or a value the key does not take;
    // `source` names where it came from ("--state FILE" or the flag).
    void set(std::string_view key, std::string_view value, std::string_view source);
    // Every key of a JSON object, each a string. A usage error for anything else.
    void apply(const nlohmann::json& object, std::string_view source);
    // The JSON object of a file. A bad input file (std::runtime_error naming the file, never
    // a usage error) when it cannot be read or parsed or holds a key or value it may not.
    void applyFile(const std::filesystem::path& file);
};

}  // namespace lab
