#pragma once

#include <filesystem>
#include <string>

namespace qb {

class Runtime;

// How the online services of a run are set up.
struct OnlineOptions {
  std::filesystem::path settingsFile;  // the online settings (addresses, limits, ads)
  bool windowed = false;               // links open in the browser; adverts wait for their close
  std::string locale = "en_US";        // the culture dates are written in
};

// The culture, HTTP client, addresses, rewarded-video object on the local test network and
// link opener of a run. A missing or damaged settings file is logged and the defaults serve.
void provideOnlineServices(Runtime& runtime, const OnlineOptions& options);

}  // namespace qb
