#include "app/desktop_game.hpp"

#include <cstdio>
#include <exception>
#include <memory>

#include "platform/desktop/system_link_opener.hpp"

namespace qb {

int runDesktop(const SessionConfig& config, const DesktopOptions& options) {
  try {
    DesktopWindow window(options);
    try {
      GameSession session(config, window.display());
      // Links open in the desktop's handler instead of the log.
      provideLinkOpener(session.runtime(),
                        std::make_unique<SystemLinkOpener>(session.runtime().log()));
      return window.run(session.runtime(), [&session] { return session.start(); });
    } catch (const std::exception& e) {
      std::fprintf(stderr, "quellborne: %s\n", e.what());
      return window.showError(e.what());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quellborne: %s\n", e.what());
    return 1;
  }
}

}  // namespace qb
