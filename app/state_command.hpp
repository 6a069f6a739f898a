#pragma once

#include <filesystem>
#include <string>

namespace qb {

// `quellborne state dump`: every stored key as one JSON line, sorted. Returns the exit status.
int runStateDump(const std::filesystem::path& saveFile);
// `quellborne state load FILE`: replaces the store with the file's lines, or changes nothing
// and reports the first bad line. Returns the exit status.
int runStateLoad(const std::filesystem::path& saveFile, const std::string& textFile);

}  // namespace qb
