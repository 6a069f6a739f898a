#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace qb {

// Reads the JSON of a scene or prefab file with the checks the JSON library leaves out: values
// nested deeper than `maxDepth` (copying and walking a value recurse once per level), duplicate
// keys in one object (the library silently keeps the last), and messages that name the file and,
// where the fault lies inside an object description, the object and the field.
struct JsonReadLimits {
  std::size_t maxDepth = 256;                    // arrays and objects inside each other
  std::size_t maxBytes = std::size_t{16} << 20;  // one file
};

// A message fit for one log line: control characters from the file escaped ("\n" as \n), and
// cut after `limit` bytes (a name may be a megabyte long).
std::string oneLineMessage(std::string_view text, std::size_t limit = 1000);

bool parseSceneJson(std::string_view text, const std::string& file, const JsonReadLimits& limits,
                    nlohmann::json& out, std::string& error);
bool readSceneJson(const std::filesystem::path& file, const JsonReadLimits& limits,
                   nlohmann::json& out, std::string& error);

}  // namespace qb
