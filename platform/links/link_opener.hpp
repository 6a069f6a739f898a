#pragma once

#include <memory>
#include <string_view>

namespace qb {

class Log;
class Runtime;

// Opens a link with the device's handler (the web browser, an app store). Only http and https
// addresses are opened (see isWebAddress); anything else is logged and ignored.
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // True when the address was handed to the device.
  bool open(std::string_view address);

 protected:
  explicit LinkOpener(Log& log) : log_(log) {}
  virtual bool launch(std::string_view address) = 0;
  Log& log_;
};

// Headless: writes "link: open https://..." to the log and opens nothing.
class LoggingLinkOpener final : public LinkOpener {
 public:
  explicit LoggingLinkOpener(Log& log) : LinkOpener(log) {}

 private:
  bool launch(std::string_view address) override;
};

// Desktop: xdg-open in a child process, run without a shell (the address is one argument).
class DesktopLinkOpener final : public LinkOpener {
 public:
  explicit DesktopLinkOpener(Log& log) : LinkOpener(log) {}

 private:
  bool launch(std::string_view address) override;
};

// The runtime's link opener; created on first use as the logging one unless provided.
LinkOpener& linkOpener(Runtime& runtime);

}  // namespace qb
