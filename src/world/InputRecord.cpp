#include "world/InputRecord.h"

#include "world/JsonRead.h"

namespace qv {

std::string toJsonLine(const InputIntent& input) {
    nlohmann::json j;
    j["m"] = {input.move.x, input.move.y};
    j["a"] = {input.aim.x, input.aim.y};
    if (input.aimDistance) j["d"] = *input.aimDistance;
    std::string buttons;
    if (input.attack) buttons += 'A';
    if (input.special) buttons += 'S';
    if (input.specialPressed) buttons += 's';
    if (input.dodgePressed) buttons += 'd';
    if (input.potionPressed) buttons += 'p';
    if (input.pausePressed) buttons += 'P';
    j["b"] = buttons;
    return j.dump();
}

std::optional<InputIntent> inputFromJsonLine(std::string_view line, std::string* error) {
    return json::parseAndRead(
        line,
        [](const nlohmann::json& j) {
            auto pair = [&](std::string_view key) {
                const auto& v = json::asArray(json::member(j, key), key);
                if (v.size() != 2) json::fail(std::string(key) + " must hold two numbers");
                return Vec2(json::asDouble(v[0], key), json::asDouble(v[1], key));
            };
            InputIntent input;
            input.move = pair("m");
            input.aim = pair("a");
            if (json::has(j, "d")) input.aimDistance = json::getDouble(j, "d");
            for (char c : json::getString(j, "b")) {
                switch (c) {
                    case 'A': input.attack = true; break;
                    case 'S': input.special = true; break;
                    case 's': input.specialPressed = true; break;
                    case 'd': input.dodgePressed = true; break;
                    case 'p': input.potionPressed = true; break;
                    case 'P': input.pausePressed = true; break;
                    default: json::fail("unknown button letter in \"b\"");
                }
            }
            return input;
        },
        error);
}

}  // namespace qv
