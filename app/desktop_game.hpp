#pragma once

// The game in a window: a session on the window's Display, started and played by the window.

#include "app/game_session.hpp"
#include "platform/desktop/desktop_runner.hpp"

namespace qb {

// Opens the window, builds the session on its Display and plays it. Returns the exit status
// (1 when the window cannot open or the first scene fails).
int runDesktop(const SessionConfig& config, const DesktopOptions& options);

}  // namespace qb
