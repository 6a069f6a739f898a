/*
 * Runs the game in a window, with two nested try blocks that separate a window that cannot open
 * from a failure after it has opened.
 */
#include "app/desktop_game.hpp"

#include <cstdio>
#include <exception>

namespace qb {

int runDesktop(const SessionConfig& config, const DesktopOptions& options) {
  try {
    DesktopWindow window(options);
    try {
      GameSession session(config, window.display());
      return window.run(session.runtime(), [&session] { return session.start(); });
    } catch (const std::exception& e) {
      std::fprintf(stderr, "quellborne: %s\n", e.what());
      // The window outlives the failed session, so it can still show the message.
      return window.showError(e.what());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quellborne: %s\n", e.what());
    return 1;
  }
}

}  // namespace qb
