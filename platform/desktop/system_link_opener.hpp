#pragma once

#include "platform/link/link_opener.hpp"

namespace qb {

// Hands web addresses to the desktop's handler (xdg-open), run directly with the address as its
// one argument: no shell sees the address. Anything but an http or https address is refused.
class SystemLinkOpener : public LinkOpener {
 public:
  explicit SystemLinkOpener(Log& log) : log_(log) {}
  bool open(const std::string& address) override;

 private:
  Log& log_;
};

}  // namespace qb
