#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/*_fuzz.cpp) with clang into build-fuzz/ and runs each for
# SECONDS (default 30) on its corpus: build-fuzz/corpus/<target>/, which grows between runs,
# seeded from fuzz/corpus/<target>/ (and, for the scene loader, from scenes/), with the words of
# fuzz/<target>.dict where there is one. An input that crashes is kept in
# build-fuzz/findings/<target>/ and fails the script.
#   tools/fuzz.sh [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
"$root/tools/setup.sh"
build="$root/build-fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DQB_FUZZ=ON -DQB_TESTS=OFF -DQB_BENCH=OFF -DQB_DESKTOP=OFF -DQB_SANITIZE=OFF >/dev/null
cmake --build "$build" -j"${QB_JOBS:-$(nproc)}"

declare -A extra_seeds=([scene_loader_fuzz]="$root/scenes")
status=0
for target in "$build"/fuzz/*_fuzz; do
  [[ -x "$target" ]] || continue
  name="$(basename "$target")"
  corpus="$build/corpus/$name"
  findings="$build/findings/$name"
  mkdir -p "$corpus" "$findings"
  seeds=()
  [[ -d "$root/fuzz/corpus/$name" ]] && seeds+=("$root/fuzz/corpus/$name")
  [[ -n "${extra_seeds[$name]:-}" ]] && seeds+=("${extra_seeds[$name]}")
  options=()
  [[ -f "$root/fuzz/$name.dict" ]] && options+=("-dict=$root/fuzz/$name.dict")
  echo "== $name for ${seconds}s"
  if ! ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
    "$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$findings/" "${options[@]}" "$corpus" "${seeds[@]}" \
    >"$build/$name.log" 2>&1; then
    tail -n 60 "$build/$name.log"
    echo "== $name found a fault; the input is in $findings/"
    status=1
  else
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$build/$name.log" || true
  fi
done
exit $status
