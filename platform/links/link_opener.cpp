#include "platform/links/link_opener.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/core/log.hpp"
#include "platform/core/web_address.hpp"
#include "platform/engine/runtime.hpp"

namespace qb {

namespace {

// An address as a log line shows it: cut, with control bytes made visible.
std::string shown(std::string_view address) {
  constexpr std::size_t kShown = 200;
  std::string out;
  for (char c : address.substr(0, kShown)) {
    const auto b = static_cast<unsigned char>(c);
    out += (b < 0x20 || b == 0x7f) ? '?' : c;
  }
  if (address.size() > kShown) out += "...";
  return out;
}

}  // namespace

bool LinkOpener::open(std::string_view address) {
  if (!isWebAddress(address)) {
    log_.write("link: ignored '" + shown(address) + "': not an http or https address");
    return false;
  }
  return launch(address);
}

bool LoggingLinkOpener::launch(std::string_view address) {
  log_.write("link: open " + std::string(address));
  return true;
}

bool DesktopLinkOpener::launch(std::string_view address) {
  const std::string arg(address);
  // Two forks: the grandchild runs xdg-open and is adopted by init, so no zombie is left and
  // the game never waits for the browser.
  const pid_t child = fork();
  if (child < 0) {
    log_.write("link: could not start xdg-open");
    return false;
  }
  if (child == 0) {
    if (fork() == 0) {
      char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(arg.c_str()), nullptr};
      execvp("xdg-open", argv);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  log_.write("link: open " + arg);
  return true;
}

LinkOpener& linkOpener(Runtime& runtime) {
  if (auto* l = runtime.services().find<LinkOpener>()) return *l;
  return runtime.services().provide<LinkOpener>(std::make_unique<LoggingLinkOpener>(runtime.log()));
}

}  // namespace qb
