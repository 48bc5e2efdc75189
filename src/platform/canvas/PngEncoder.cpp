/*
 * Writes a bitmap as a PNG held in memory. A first scan of the alpha bytes picks three or four
 * channels, then each row is unpremultiplied, filtered against the row before it and pushed
 * through one zlib stream. The stream is finished before the chunks are written, because a chunk's
 * length comes ahead of its data. A zlib failure gives up the whole picture rather than returning
 * part of it.
 */
#include "platform/canvas/PngEncoder.h"

#include <zlib.h>

#include <cstring>
#include <string_view>

#include "platform/canvas/PixelColor.h"

namespace qv {
namespace {

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v >> 24));
    out.push_back(std::uint8_t(v >> 16));
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

// The length counts the data alone, while the checksum covers the type and the data, so `start` is
// taken after the length is written.
void putChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::uint8_t* data, std::size_t size) {
    putBigEndian(out, std::uint32_t(size));
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    if (size > 0) out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0, out.data() + start, uInt(out.size() - start));
    putBigEndian(out, std::uint32_t(crc));
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encodeFastPng(const Bitmap& bitmap) {
    if (bitmap.empty()) return std::nullopt;
    const int w = bitmap.width(), h = bitmap.height();
    bool opaque = true;
    for (int y = 0; y < h && opaque; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(bitmap.data() + std::size_t(y) * bitmap.stride());
        for (int x = 0; x < w; ++x) {
            if ((row[x] >> 24) != 0xff) {
                opaque = false;
                break;
            }
        }
    }
    const int channels = opaque ? 3 : 4;
    const std::size_t rowBytes = std::size_t(w) * channels;

    // Rows are filtered and compressed one at a time, so the only large buffer is the
    // compressed picture itself (fresh memory is slow to touch). Every row uses the "up"
    // filter, each byte minus the one above it: the game's pictures are mostly vertical
    // gradients and flat panels, which it turns into runs of zeros.
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
    std::vector<std::uint8_t> packed;
    std::uint8_t chunk[1 << 16];
    // Output that fills `chunk` may have more waiting behind it, so deflate runs again until it
    // leaves room. That extra call can find nothing to do and report Z_BUF_ERROR, which is
    // harmless; hence the row loop gives up on Z_STREAM_ERROR alone.
    auto pump = [&](int flush) {
        int status = Z_OK;
        do {
            z.next_out = chunk;
            z.avail_out = sizeof chunk;
            status = deflate(&z, flush);
            packed.insert(packed.end(), chunk, chunk + (sizeof chunk - z.avail_out));
        } while (z.avail_out == 0 || (flush == Z_FINISH && status == Z_OK));
        return status;
    };
    // `above` starts as zeros, which is what PNG takes the row over the first one to be.
    std::vector<std::uint8_t> line(rowBytes), above(rowBytes), filtered(rowBytes + 1);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(bitmap.data() + std::size_t(y) * bitmap.stride());
        std::uint8_t* px = line.data();
        for (int x = 0; x < w; ++x, px += channels) {
            const std::uint32_t v = unpremultiplied(row[x]);
            px[0] = std::uint8_t(v >> 16);
            px[1] = std::uint8_t(v >> 8);
            px[2] = std::uint8_t(v);
            if (channels == 4) px[3] = std::uint8_t(v >> 24);
        }
        filtered[0] = 2;
        // Differences wrap modulo 256: a 3 below a 250 is stored as 9, and 250 + 9 gives a reader
        // 3 again.
        for (std::size_t i = 0; i < rowBytes; ++i) filtered[1 + i] = std::uint8_t(line[i] - above[i]);
        line.swap(above);
        z.next_in = filtered.data();
        z.avail_in = uInt(filtered.size());
        if (pump(Z_NO_FLUSH) == Z_STREAM_ERROR) {
            deflateEnd(&z);
            return std::nullopt;
        }
    }
    const int status = pump(Z_FINISH);
    deflateEnd(&z);
    if (status != Z_STREAM_END) return std::nullopt;
    const std::size_t packedSize = packed.size();

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Signature and chunk framing come to 57 bytes (8 + 25 + 12 + 12), so 64 leaves room for them.
    png.reserve(packedSize + 64);
    std::vector<std::uint8_t> header;
    putBigEndian(header, std::uint32_t(w));
    putBigEndian(header, std::uint32_t(h));
    // Eight bits a channel, then colour type 2 (RGB) or 6 (RGBA), which has to agree with
    // `channels`.
    header.insert(header.end(), {8, std::uint8_t(opaque ? 2 : 6), 0, 0, 0});
    putChunk(png, "IHDR", header.data(), header.size());
    putChunk(png, "IDAT", packed.data(), packedSize);
    putChunk(png, "IEND", nullptr, 0);
    return png;
}

}  // namespace qv
