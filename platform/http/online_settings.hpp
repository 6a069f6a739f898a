#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/http/http_client.hpp"

namespace qb {

// The addresses the game talks to, read from the online settings file (never built in).
struct OnlineAddresses {
  std::string connectivityProbe;  // any answer without an error means online
  std::string promotionCheck;     // answers "Show" or anything else
  std::string promotionLink;      // answers the link to open
  std::string promotionImage;     // answers a PNG or JPEG picture
};

// The "http" and "addresses" sections of the online settings file:
//   {"http": {"connectTimeoutSeconds": 10, ...}, "addresses": {"connectivityProbe": "...", ...}}
// A missing field keeps its default; a wrong one (a wrong type, a limit of 0 or below) fails
// with the file and the field named.
bool readHttpSettings(const std::filesystem::path& file, HttpLimits& limits,
                      OnlineAddresses& addresses, std::string& error);

}  // namespace qb
