#!/usr/bin/env bash
# Installs what is missing, checks that includes point down the layers, builds, and runs every
# test: once in a normal build and once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/setup.sh"
jobs="$(nproc)"
# The window tests need a display: without one, run the tests under a virtual X server.
# No sound card on a test machine is normal: SDL's dummy driver keeps the logs quiet.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
run_tests() {
  if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x720x24" ctest "$@"
  else
    ctest "$@"
  fi
}

echo "== layering"
# Includes point down only: platform never includes the game or app/, and so on.
/usr/bin/python3 "$root/tools/check_layering.py" "$root"

echo "== generated scenes match their generators"
/usr/bin/python3 "$root/tools/make_garage_scene.py" --check
/usr/bin/python3 "$root/tools/make_car_bodies.py" --check
/usr/bin/python3 "$root/tools/make_arena_props.py" --check
/usr/bin/python3 "$root/tools/make_cities.py" --check

echo "== build and test"
# Options given in full: an earlier play.sh may have left the build without tests.
"$root/tools/build.sh" "$root/build" -DQB_TESTS=ON -DQB_BENCH=ON -DQB_SANITIZE=OFF
run_tests --test-dir "$root/build" --output-on-failure -j"$jobs"

echo "== build and test with sanitizers"
"$root/tools/build.sh" "$root/build-sanitize" -DQB_SANITIZE=ON -DQB_TESTS=ON -DQB_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_tests --test-dir "$root/build-sanitize" --output-on-failure -j"$jobs"
echo "== fuzz the file readers for a short while"
"$root/tools/fuzz.sh" 20
echo "== all tests passed"
