/*
 * Decides which addresses count as web addresses and keeps the runtime's link opener among its
 * services. A target may provide an opener; otherwise the getter creates a logging one on first
 * use.
 */
#include "platform/link/link_opener.hpp"

#include "platform/core/log.hpp"
#include "platform/engine/runtime.hpp"

namespace qb {

bool isWebAddress(std::string_view address) {
  std::string_view rest;
  if (address.starts_with("https://"))
    rest = address.substr(8);
  else if (address.starts_with("http://"))
    rest = address.substr(7);
  else
    return false;
  if (rest.empty() || rest[0] == '/' || address.size() > 2048) return false;
  for (const char c : address) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and be refused below
    // without this cast.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool LoggingLinkOpener::open(const std::string& address) {
  if (!isWebAddress(address)) {
    log_.write("Not a web address; the link was not opened");
    return false;
  }
  log_.write("Open link " + address);
  return true;
}

namespace {
// The bag holds one opener behind its interface.
struct LinkOpenerSlot {
  std::unique_ptr<LinkOpener> opener;
};
}  // namespace

void provideLinkOpener(Runtime& runtime, std::unique_ptr<LinkOpener> opener) {
  if (auto* slot = runtime.services().find<LinkOpenerSlot>()) {
    // This destroys the previous opener, so a reference from linkOpener() must not be kept across
    // this call.
    slot->opener = std::move(opener);
    return;
  }
  runtime.services().provide(std::make_unique<LinkOpenerSlot>(LinkOpenerSlot{std::move(opener)}));
}

LinkOpener& linkOpener(Runtime& runtime) {
  if (auto* slot = runtime.services().find<LinkOpenerSlot>(); slot && slot->opener)
    return *slot->opener;
  provideLinkOpener(runtime, std::make_unique<LoggingLinkOpener>(runtime.log()));
  return *runtime.services().find<LinkOpenerSlot>()->opener;
}

}  // namespace qb
