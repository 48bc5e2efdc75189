// links: qv_app
// Feeds arbitrary bytes to the history file's reader. Whatever it accepts holds at most the
// runs the history keeps, must write back out, read back equal and write the same text again;
// a refusal always says why; nothing may crash or trip the sanitizers.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/RunHistoryText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto runs = qv::RunHistoryText::read(text, &error);
    if (!runs) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (runs->size() > qv::RunHistoryText::kMaxRuns) std::abort();
    const auto written = qv::RunHistoryText::write(*runs);
    if (!written) std::abort();
    const auto again = qv::RunHistoryText::read(*written);
    if (!again || *again != *runs) std::abort();
    if (qv::RunHistoryText::write(*again) != written) std::abort();
    return 0;
}
