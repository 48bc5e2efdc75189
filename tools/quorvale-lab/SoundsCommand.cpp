/*
 * Renders the sound bank, measures its buffers and prints the figures as JSON, with a WAV copy of
 * each buffer when --out is given. The bank is rendered and timed in one go before a folder or
 * file is made, so writing does not count in renderSeconds. The WAV bytes are put together in
 * memory, and the byte order is fixed by put16 and put32 rather than by the machine.
 */
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "Args.h"
#include "Commands.h"
#include "audio/SoundBank.h"
#include "world/SeededRandom.h"

namespace lab {

namespace {

// Low byte first: 0xAC44 is stored as 44 AC.
void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// A mono 44,100 Hz WAV file of 32-bit float samples (format 3, IEEE float), little-endian.
std::string wavBytes(const std::vector<float>& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 4);
    std::string out;
    // 58 bytes come before the samples: 12 for RIFF and WAVE, 26 for fmt, 12 for fact and 8 for
    // the data header.
    out.reserve(58 + samples.size() * 4);
    out.append("RIFF");
    // The size leaves out the first 8 bytes of the file. 1000 samples give 4 + 26 + 12 + 4008 =
    // 4050, which is 58 + 4000 - 8.
    put32(out, 4 + (8 + 18) + (8 + 4) + (8 + dataBytes));
    out.append("WAVE");
    out.append("fmt ");
    // 18 and not 16, because the chunk ends with a two-byte extension length, the zero written
    // last.
    put32(out, 18);
    put16(out, 3);  // IEEE float
    put16(out, 1);  // mono
    put32(out, 44100);
    put32(out, 44100 * 4);
    put16(out, 4);
    put16(out, 32);
    put16(out, 0);
    out.append("fact");
    put32(out, 4);
    put32(out, static_cast<std::uint32_t>(samples.size()));
    out.append("data");
    put32(out, dataBytes);
    for (float s : samples) put32(out, std::bit_cast<std::uint32_t>(s));
    return out;
}

std::string hex16(std::uint64_t v) {
    // 16 digits, padded with zeros, and the closing zero.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

}  // namespace

// Renders the whole sound bank, optionally writes every buffer as a WAV file, and lists each
// buffer's sample count, peak, RMS and hash.
int soundsCommand(const std::vector<std::string>& args) {
    Args a(args);
    const auto threads = static_cast<unsigned>(a.integer("--threads", 0, 64).value_or(0));
    const std::optional<std::string> out = a.text("--out");
    a.finish();

    const auto began = std::chrono::steady_clock::now();
    const qv::SoundBank bank = qv::SoundBank::render(threads);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    if (out) createFolder(*out);

    nlohmann::ordered_json buffers = nlohmann::ordered_json::array();
    for (const auto& entry : bank.entries()) {
        const std::vector<float>& s = *entry.samples;
        double peak = 0;
        double sum = 0;
        // A buffer of nothing but zeros counts in full both here and in trailingZeros.
        std::size_t leadingZeros = 0;
        while (leadingZeros < s.size() && s[leadingZeros] == 0.0f) ++leadingZeros;
        std::size_t trailingZeros = 0;
        while (trailingZeros < s.size() && s[s.size() - 1 - trailingZeros] == 0.0f) ++trailingZeros;
        for (float x : s) {
            peak = std::max(peak, static_cast<double>(std::abs(x)));
            // Widened before the multiplication, so the square is taken in double.
            sum += static_cast<double>(x) * x;
        }
        // The hash covers the floats as they lie in memory, so it tells -0.0 from 0.0, which the
        // zero counts above do not.
        const std::string_view bytes(reinterpret_cast<const char*>(s.data()), s.size() * sizeof(float));
        nlohmann::ordered_json row;
        row["name"] = entry.name;
        row["samples"] = s.size();
        row["seconds"] = static_cast<double>(s.size()) / 44100.0;
        row["peak"] = peak;
        // An empty buffer gives 0 instead of dividing by zero.
        row["rms"] = s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
        row["leadingZeros"] = leadingZeros;
        row["trailingZeros"] = trailingZeros;
        row["fnv1a64"] = hex16(qv::fnv1a64(bytes));
        buffers.push_back(row);
        if (out) writeFile((std::filesystem::path(*out) / (entry.name + ".wav")).string(), wavBytes(s));
    }
    nlohmann::ordered_json result;
    result["renderSeconds"] = seconds;
    result["buffers"] = buffers;
    std::puts(result.dump(1).c_str());
    return 0;
}

}  // namespace lab
