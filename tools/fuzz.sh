#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for SECONDS (default
# 60), starting from its seed inputs in fuzz/corpus/<name> (and fuzz/<name>.dict, if there). What a run finds (a crash-* file,
# and the inputs it grew) stays in build-fuzz/findings/<name>/.
#   tools/fuzz.sh [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DQB_FUZZ=ON -DQB_TESTS=OFF \
  -DQB_BENCH=OFF -DQB_DESKTOP=OFF -DQB_SANITIZE=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target qb_fuzzers -j"$(nproc)"
status=0
for target in "$build"/fuzz/*_fuzz; do
  name="$(basename "$target")"
  findings="$build/findings/$name"
  mkdir -p "$findings/corpus"
  dict=()
  [[ -f "$root/fuzz/$name.dict" ]] && dict=(-dict="$root/fuzz/$name.dict")
  echo "== fuzz $name for ${seconds}s"
  # The grown corpus first: new inputs go there, the seeds stay as committed.
  if ! (cd "$findings" && "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
      -print_final_stats=1 "${dict[@]}" corpus "$root/fuzz/corpus/$name"); then
    echo "== $name found a fault; its input is in $findings"
    status=1
  fi
done
exit $status
