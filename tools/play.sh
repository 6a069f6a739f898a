#!/usr/bin/env bash
# Installs what is missing, builds and starts the game: in a window where there is a display,
# otherwise a short headless demo. Arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/setup.sh"
"$root/tools/build.sh" "$root/build" -DQB_TESTS=OFF -DQB_BENCH=OFF -DQB_SANITIZE=OFF
game="$root/build/app/quellborne"
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]] && "$game" --help | grep -q "play in a window"; then
  exec "$game" "$@"
fi
# The demo drives a throw-away profile, so it never touches the player's save.
demo="$(mktemp -d)"
trap 'rm -rf "$demo"' EXIT
echo "play: no display here; a headless demo instead: 30 s of the drift autopilot in DriftArena"
echo "      (quellborne --help for more)"
"$game" --headless --scene DriftArena --autopilot drift --seconds 30 --data-dir "$demo" "$@"
