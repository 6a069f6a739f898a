/*
 * Reads the HTTP limits and the server addresses from a JSON file into the caller's structs. The
 * file is parsed, then the known fields are copied over their defaults one by one, and last the
 * limits are checked for range. The first stage that fails ends the read with a message that
 * begins with the file's path.
 */
#include "platform/http/online_settings.hpp"

#include <fstream>
#include <nlohmann/json.hpp>

namespace qb {

namespace {

// Leaves `out` untouched and reports success when the name is missing, which is how defaults
// survive. A failed conversion throws in the library and becomes an error text here.
template <class T>
bool field(const nlohmann::json& section, const char* name, T& out, std::string& error) {
  auto it = section.find(name);
  if (it == section.end()) return true;
  try {
    out = it->get<T>();
    return true;
  } catch (const nlohmann::json::exception&) {
    error = std::string("field '") + name + "' has the wrong type";
    return false;
  }
}

}  // namespace

bool readHttpSettings(const std::filesystem::path& file, HttpLimits& limits,
                      OnlineAddresses& addresses, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot read the online settings";
    return false;
  }
  // With false as the last argument a syntax error gives a discarded value instead of an
  // exception.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = file.string() + ": not a JSON object";
    return false;
  }
  const nlohmann::json http = j.value("http", nlohmann::json::object());
  const nlohmann::json addr = j.value("addresses", nlohmann::json::object());
  std::string why;
  // The chain stops at the first wrong type, so `why` names that field; the fields before it have
  // already been written.
  const bool ok = field(http, "connectTimeoutSeconds", limits.connectTimeoutSeconds, why) &&
                  field(http, "totalTimeoutSeconds", limits.totalTimeoutSeconds, why) &&
                  field(http, "stallBytesPerSecond", limits.stallBytesPerSecond, why) &&
                  field(http, "stallSeconds", limits.stallSeconds, why) &&
                  field(http, "maxRedirects", limits.maxRedirects, why) &&
                  field(http, "maxBodyBytes", limits.maxBodyBytes, why) &&
                  field(http, "maxImagePixels", limits.maxImagePixels, why) &&
                  field(addr, "connectivityProbe", addresses.connectivityProbe, why) &&
                  field(addr, "promotionCheck", addresses.promotionCheck, why) &&
                  field(addr, "promotionLink", addresses.promotionLink, why) &&
                  field(addr, "promotionImage", addresses.promotionImage, why);
  if (!ok) {
    error = file.string() + ": " + why;
    return false;
  }
  // Every bound must bound something: 0 would mean no limit to libcurl, or no body at all.
  const char* bad = nullptr;
  // Later tests overwrite earlier ones, so the last bad limit is named: with connectTimeoutSeconds
  // 0 and maxBodyBytes 0 it is maxBodyBytes.
  if (!(limits.connectTimeoutSeconds > 0)) bad = "connectTimeoutSeconds";
  if (!(limits.totalTimeoutSeconds > 0)) bad = "totalTimeoutSeconds";
  if (limits.stallBytesPerSecond <= 0) bad = "stallBytesPerSecond";
  if (limits.stallSeconds <= 0) bad = "stallSeconds";
  if (limits.maxRedirects < 0) bad = "maxRedirects";
  if (limits.maxBodyBytes <= 0) bad = "maxBodyBytes";
  if (limits.maxImagePixels <= 0) bad = "maxImagePixels";
  if (bad) {
    error = file.string() + ": field '" + bad + "' must be above 0 (maxRedirects: 0 or more)";
    return false;
  }
  return true;
}

}  // namespace qb
