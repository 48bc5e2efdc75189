#include "Args.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace lab {

Args::Args(const std::vector<std::string>& argv, std::set<std::string> valued, std::set<std::string> flags) {
    for (std::size_t i = 0; i < argv.size(); ++i) {
        const std::string& a = argv[i];
        if (a.rfind("--", 0) != 0) throw UsageError("unexpected argument '" + a + "'");
        const std::string name = a.substr(2);
        if (valued.count(name)) {
            if (i + 1 >= argv.size()) throw UsageError("option --" + name + " needs a value");
            if (values_.count(name)) throw UsageError("option --" + name + " given twice");
            values_[name] = argv[++i];
        } else if (flags.count(name)) {
            if (flags_.count(name)) throw UsageError("option --" + name + " given twice");
            flags_.insert(name);
        } else {
            throw UsageError("unknown option '" + a + "'");
        }
    }
}

std::optional<std::string> Args::value(const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::uint64_t> Args::uint64(const std::string& name) const {
    auto v = value(name);
    if (!v) return std::nullopt;
    return parseUInt64(*v, "--" + name);
}

std::optional<double> Args::number(const std::string& name) const {
    auto v = value(name);
    if (!v) return std::nullopt;
    return parseNumber(*v, "--" + name);
}

std::uint64_t parseUInt64(const std::string& text, const std::string& what) {
    bool digits = !text.empty() && text.size() <= 20;
    for (char c : text) digits = digits && c >= '0' && c <= '9';
    if (digits) {
        errno = 0;
        char* end = nullptr;
        unsigned long long v = std::strtoull(text.c_str(), &end, 10);
        if (errno == 0 && end == text.c_str() + text.size()) return v;
    }
    throw UsageError(what + " must be a whole number from 0 to 18446744073709551615, not '" + text + "'");
}

qv::DailyInfo parseDaily(const std::string& text) {
    auto date = qv::parseCalendarDate(text);
    if (!date) throw UsageError("--daily must be a date written YYYY-MM-DD, not '" + text + "'");
    return qv::DailyInfo::forDate(*date);
}

double parseNumber(const std::string& text, const std::string& what) {
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || errno != 0 || !std::isfinite(v)) {
        throw UsageError(what + " must be a finite number, not '" + text + "'");
    }
    return v;
}

}  // namespace lab
