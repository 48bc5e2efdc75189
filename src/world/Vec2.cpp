/*
 * Converts a Vec2 to a two-key JSON object and back, with reading failures left to readJson.
 */
#include "world/Vec2.h"

#include "world/JsonRead.h"

namespace qv {

nlohmann::json toJson(Vec2 v) { return nlohmann::json{{"x", v.x}, {"y", v.y}}; }

std::optional<Vec2> vec2FromJson(const nlohmann::json& j, std::string* error) {
    return json::readJson([&] { return Vec2{json::getDouble(j, "x"), json::getDouble(j, "y")}; }, error);
}

}  // namespace qv
