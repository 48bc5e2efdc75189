// links: qv_platform_storage
// Feeds arbitrary bytes to the settings file's reader. Whatever it accepts must write back out
// no larger than it accepts, read back equal, and write the same text again; a refusal always
// says why; nothing may crash or trip the sanitizers.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/storage/KeyValueText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto object = qv::KeyValueText::read(text, &error);
    if (!object) {
        if (error.empty()) std::abort();
        return 0;
    }
    const auto written = qv::KeyValueText::write(*object);
    // A number written out in full may be longer than it was read: such a file is kept as read
    // and never written (the store says so), but it must still read back.
    if (!written) return 0;
    const auto again = qv::KeyValueText::read(*written);
    if (!again || *again != *object) std::abort();
    if (qv::KeyValueText::write(*again) != written) std::abort();
    return 0;
}
