#!/usr/bin/env bash
# Build the optimised tree and run every benchmark program (bench/). Extra arguments go to each
# program, e.g. --benchmark_filter=CodePage.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" release
for b in "$root"/build/release/bench/folion_bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@"
done
