/*
 * Turns the text of a settings file into a JSON object and back, holding both ways to one size
 * limit. Reading checks the size before parsing, then walks the members, and the first one that
 * breaks a limit refuses the whole text. One container count runs through that walk, so the limit
 * is for the file and not for each value.
 */
#include "platform/storage/KeyValueText.h"

#include "json/JsonText.h"

namespace qv {
namespace {

bool isKeptScalar(const nlohmann::json& value) {
    if (value.is_string()) return value.get_ref<const std::string&>().size() <= KeyValueText::kMaxTextBytes;
    return value.is_null() || value.is_boolean() || value.is_number();
}

// Why the store would not keep `value` as it is; none when it would. `containers` counts the
// lists and objects met so far.
std::optional<std::string> whyNotKept(const nlohmann::json& value, std::size_t& containers) {
    if (value.is_array() || value.is_object()) {
        // The 256th container passes and the 257th is refused. As each nested object adds one,
        // this also bounds how deep the recursion goes.
        if (++containers > KeyValueText::kMaxContainers) {
            return "one of more than " + std::to_string(KeyValueText::kMaxContainers) + " lists and objects";
        }
    }
    if (value.is_array()) {
        if (value.size() > KeyValueText::kMaxListLength) return "a list longer than " + std::to_string(KeyValueText::kMaxListLength);
        for (const auto& item : value) {
            // A list inside a list fails here, so list items never need the recursion.
            if (!isKeptScalar(item)) return std::string("a list holding lists, objects or long texts");
        }
        return std::nullopt;
    }
    if (value.is_object()) {
        for (const auto& [key, item] : value.items()) {
            if (key.size() > KeyValueText::kMaxKeyBytes) return "an object with a key longer than " + std::to_string(KeyValueText::kMaxKeyBytes) + " bytes";
            // The reason comes up unchanged, so read() names only the outermost key: for
            // {"a":{"b":[[1]]}} it blames "a".
            if (auto why = whyNotKept(item, containers)) return why;
        }
        return std::nullopt;
    }
    if (!isKeptScalar(value)) return "a text longer than " + std::to_string(KeyValueText::kMaxTextBytes) + " bytes";
    return std::nullopt;
}

bool failWith(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

}  // namespace

std::optional<nlohmann::json> KeyValueText::read(std::string_view text, std::string* error) {
    if (text.size() > kMaxBytes) {
        failWith(error, "it is larger than " + std::to_string(kMaxBytes) + " bytes");
        return std::nullopt;
    }
    std::optional<nlohmann::json> object = json::parseText(text, error);
    if (!object) return std::nullopt;
    if (!object->is_object()) {
        failWith(error, "it is not a JSON object");
        return std::nullopt;
    }
    // The outer object is not counted, only the lists and objects within it.
    std::size_t containers = 0;
    for (const auto& [key, value] : object->items()) {
        if (key.size() > kMaxKeyBytes) {
            failWith(error, "a key is longer than " + std::to_string(kMaxKeyBytes) + " bytes");
            return std::nullopt;
        }
        if (auto why = whyNotKept(value, containers)) {
            failWith(error, "the value of \"" + key + "\" is " + *why);
            return std::nullopt;
        }
    }
    return object;
}

std::optional<std::string> KeyValueText::write(const nlohmann::json& object, std::string* error) {
    std::string text;
    try {
        // dump() throws on a string that is not valid UTF-8.
        text = object.dump();
    } catch (const nlohmann::json::exception&) {
        failWith(error, "a text in it is not UTF-8");
        return std::nullopt;
    }
    // Added before the size check so that it counts: 262143 bytes of JSON just fit, one more is
    // refused.
    text.push_back('\n');
    if (text.size() > kMaxBytes) {
        failWith(error, "it would be larger than " + std::to_string(kMaxBytes) + " bytes");
        return std::nullopt;
    }
    return text;
}

}  // namespace qv
