/*
 * The output helpers the commands share: they wrap platform calls that report failure by return
 * value and throw std::runtime_error instead, so a command can write its steps in a row without
 * checking each one.
 */
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "Commands.h"
#include "platform/canvas/Bitmap.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/XdgPaths.h"
#include "platform/ui/UiHost.h"

namespace lab {

void writeFile(const std::string& path, std::string_view bytes) {
    std::string error;
    if (!qv::writeFileAtomically(path, bytes, &error)) throw std::runtime_error(error);
}

std::string pngBytes(const qv::Bitmap& bitmap, const std::string& path) {
    const auto png = qv::encodePng(bitmap);
    if (!png) throw std::runtime_error("cannot write " + path + ": the picture cannot be encoded as PNG");
    // Copies the encoded bytes into a string, which serves here as a byte buffer and may contain
    // zero bytes.
    return std::string(png->begin(), png->end());
}

void requireTreeWritten(const qv::view::UiHost& host) {
    if (host.treeDumpError()) throw std::runtime_error(*host.treeDumpError());
}

void createFolder(const std::string& path) {
    if (!qv::ensureFolder(path)) {
        throw std::runtime_error("cannot create the folder " + path + ": " + std::strerror(errno));
    }
}

}  // namespace lab
