/*
 * Turns the words of a command line into checked values. Each reader looks up its option by exact
 * name, marks the words it used in taken_, and returns nothing when the option is absent; a bad
 * value throws UsageError. finish refuses whatever is still unmarked, so it has to be called after
 * all the readers.
 */
#include "Args.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace lab {
namespace {

// A single dash does not count, so "-5" can still be a value.
bool isOption(const std::string& word) { return word.rfind("--", 0) == 0; }

// Shortest text that reads back as the same number: "0.25", "8", "18446744073709551615".
template <class T>
std::string shortest(T value) {
    // Room enough: a 64-bit integer takes at most 20 characters and the shortest form of a double
    // at most 24.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Digits with an optional leading '-' (only when negatives are allowed), nothing else.
bool wholeNumberText(std::string_view text, bool negative) {
    if (negative && !text.empty() && text.front() == '-') text.remove_prefix(1);
    // Also catches a lone "-", which is empty once its sign is gone.
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// -?digits(.digits)?
bool decimalText(std::string_view text) {
    // Both sides of the point need digits: "-1.50" passes, while ".5", "5." and "1e5" do not.
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    if (!wholeNumberText(whole, false)) return false;
    return point == std::string_view::npos || wholeNumberText(text.substr(point + 1), false);
}

// A minus sign is let through only if min is below zero, so "-0" fails for a range that starts at
// 0. Numbers too large for T make from_chars report an error and end as nullopt too.
template <class T>
std::optional<T> parseWhole(std::string_view text, T min, T max) {
    if (!wholeNumberText(text, min < 0)) return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) return std::nullopt;
    return value;
}

// An empty result means the option was absent; text that does not parse or is out of range throws
// instead.
template <class T>
std::optional<T> wholeOption(const std::optional<std::string>& text, std::string_view name, T min, T max) {
    if (!text) return std::nullopt;
    if (auto value = parseWhole<T>(*text, min, max)) return value;
    throw UsageError(std::string(name) + " must be a whole number from " + shortest(min) + " to " + shortest(max) +
                     ", not '" + *text + "'");
}

}  // namespace

// Members are initialised in the order the class declares them, so words_ must be declared before
// taken_ for its size to be right.
Args::Args(std::vector<std::string> words) : words_(std::move(words)), taken_(words_.size(), false) {}

// Searches to the end even after a match, to catch a repeated option. "--name=value" does not
// match, as the whole word is compared.
std::optional<std::size_t> Args::find(std::string_view name) const {
    std::optional<std::size_t> at;
    for (std::size_t i = 0; i < words_.size(); ++i) {
        if (words_[i] != name) continue;
        if (at) throw UsageError(std::string(name) + " is given twice");
        at = i;
    }
    return at;
}

std::optional<std::string> Args::value(std::string_view name) {
    const auto at = find(name);
    if (!at) return std::nullopt;
    const std::size_t i = *at;
    if (i + 1 >= words_.size() || isOption(words_[i + 1]) || words_[i + 1].empty()) {
        throw UsageError(std::string(name) + " needs a value");
    }
    // Marks the value along with its name, or finish would call it unexpected.
    taken_[i] = taken_[i + 1] = true;
    return words_[i + 1];
}

std::optional<std::int64_t> Args::integer(std::string_view name, std::int64_t min, std::int64_t max) {
    return wholeOption<std::int64_t>(value(name), name, min, max);
}

std::optional<std::uint64_t> Args::natural(std::string_view name, std::uint64_t min, std::uint64_t max) {
    return wholeOption<std::uint64_t>(value(name), name, min, max);
}

std::optional<double> Args::real(std::string_view name, double min, double max) {
    const auto text = value(name);
    if (!text) return std::nullopt;
    double v = 0;
    // The form is checked first because from_chars alone would also accept "1e5", "inf" and "nan".
    if (decimalText(*text)) {
        const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), v);
        if (error == std::errc() && end == text->data() + text->size() && v >= min && v <= max) return v;
    }
    throw UsageError(std::string(name) + " must be a decimal number from " + shortest(min) + " to " + shortest(max) +
                     ", not '" + *text + "'");
}

std::optional<std::string> Args::choice(std::string_view name, std::initializer_list<std::string_view> choices) {
    const auto text = value(name);
    if (!text) return std::nullopt;
    std::string list;
    // The list for the message grows during the search and is complete only when nothing matched.
    for (std::string_view c : choices) {
        if (*text == c) return text;
        list += list.empty() ? "" : ", ";
        list += c;
    }
    throw UsageError(std::string(name) + " must be one of " + list + ", not '" + *text + "'");
}

std::optional<std::string> Args::text(std::string_view name) { return value(name); }

// Takes no value: a word after the flag stays unmarked unless another reader uses it.
bool Args::flag(std::string_view name) {
    const auto at = find(name);
    if (at) taken_[*at] = true;
    return at.has_value();
}

// Only the very first word can be the operand, and only once, since a second call finds it taken.
std::string Args::operand(std::string_view what) {
    if (words_.empty() || isOption(words_[0]) || taken_[0]) throw UsageError("needs " + std::string(what) + " first");
    if (words_[0].empty()) throw UsageError(std::string(what) + " must not be empty");
    taken_[0] = true;
    return words_[0];
}

void Args::finish() const {
    // Options go first so that a misspelt one is named before a stray word: for "5 --sed" with
    // neither taken, the message is about "--sed".
    for (std::size_t i = 0; i < words_.size(); ++i) {
        if (taken_[i]) continue;
        if (isOption(words_[i])) throw UsageError("unknown option '" + words_[i] + "'");
    }
    for (std::size_t i = 0; i < words_.size(); ++i) {
        if (!taken_[i]) throw UsageError("unexpected argument '" + words_[i] + "'");
    }
}

qv::DailyInfo parseDaily(const std::string& text) {
    auto date = qv::parseCalendarDate(text);
    if (!date) throw UsageError("--daily must be a date written YYYY-MM-DD, not '" + text + "'");
    return qv::DailyInfo::forDate(*date);
}

}  // namespace lab
