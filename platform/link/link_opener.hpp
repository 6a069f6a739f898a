#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace qb {

class Log;
class Runtime;

// Opens an address with the device's handler (the browser, the app store). The desktop target
// hands web addresses to the system; the headless one writes them to the log.
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // True when the address was handed on. Only web addresses (see isWebAddress) are.
  virtual bool open(const std::string& address) = 0;
};

// An http:// or https:// address with a host and no spaces or control characters: the only
// kind the game hands to the system.
bool isWebAddress(std::string_view address);

// Writes "Open link <address>" to the log instead of opening it.
class LoggingLinkOpener : public LinkOpener {
 public:
  explicit LoggingLinkOpener(Log& log) : log_(log) {}
  bool open(const std::string& address) override;

 private:
  Log& log_;
};

// The runtime's link opener: the one a target provided, else a logging one.
LinkOpener& linkOpener(Runtime& runtime);
// A target puts its own opener in place (before the first scene).
void provideLinkOpener(Runtime& runtime, std::unique_ptr<LinkOpener> opener);

}  // namespace qb
