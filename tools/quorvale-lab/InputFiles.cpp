/*
 * Reads whole input files for the commands, as raw bytes or as parsed JSON, turning each failure
 * into an exception.
 */
#include "InputFiles.h"

#include <stdexcept>

#include "platform/storage/InputFile.h"
#include "json/JsonText.h"

namespace lab {

std::string readInputFile(const std::string& path) {
    qv::InputFile file = qv::InputFile::read(path);
    if (!file) throw std::runtime_error(file.error);
    return std::move(*file.bytes);
}

nlohmann::json readJsonFile(const std::string& path) {
    std::string error;
    std::optional<nlohmann::json> value = qv::json::parseText(readInputFile(path), &error);
    // Only parse errors get this prefix; a failed read has already thrown from readInputFile.
    if (!value) throw std::runtime_error("cannot read " + path + ": " + error);
    return std::move(*value);
}

}  // namespace lab
