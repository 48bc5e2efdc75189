// links: qv_world
// Feeds arbitrary bytes to the run record reader. Whatever it accepts must write back out and
// read back equal, and write the same text again; a refusal always says why; nothing may
// crash or trip the sanitizers.

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "world/InputRecord.h"

namespace {

bool same(const qv::RunRecord& a, const qv::RunRecord& b) {
    return a.config == b.config && a.style == b.style && a.maxSteps == b.maxSteps && a.inputs == b.inputs &&
           a.trace == b.trace;
}

std::optional<qv::RunRecord> read(const std::string& text, std::string* error = nullptr) {
    std::istringstream in(text);
    return qv::readRunRecord(in, error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto record = read(text, &error);
    if (!record) {
        if (error.empty()) std::abort();
        return 0;
    }
    const std::string written = qv::toText(*record);
    const auto again = read(written);
    if (!again || !same(*again, *record)) std::abort();
    if (qv::toText(*again) != written) std::abort();
    return 0;
}
