#!/usr/bin/env bash
# Installs what is missing, builds and starts the game: in a window where there is a display,
# otherwise a short headless demo. Arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/setup.sh"
"$root/tools/build.sh" "$root/build" -DQB_TESTS=OFF -DQB_BENCH=OFF
game="$root/build/app/quellborne"
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]] && "$game" --help | grep -q "play in a window"; then
  exec "$game" "$@"
fi
echo "play: no display here; running a headless demo (quellborne --headless --help for more)"
exec "$game" --headless --seconds 10 "$@"
