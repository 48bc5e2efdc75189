#pragma once

#include <string>

#include <nlohmann/json.hpp>

// The files a lab command reads (--state, --result, a run record). Only a regular file of a
// sane size is read, never a device, a FIFO or a folder (see platform/storage/InputFile.h);
// JSON nests at most qv::json::kMaxDepth levels. Any failure is a bad input file: it throws
// std::runtime_error naming the file (exit 1), never a usage error.
namespace lab {

std::string readInputFile(const std::string& path);
nlohmann::json readJsonFile(const std::string& path);

}  // namespace lab
