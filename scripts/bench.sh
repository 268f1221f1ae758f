#!/usr/bin/env bash
# Build the optimised tree and run every benchmark program (bench/). Extra arguments go to each
# program, e.g. --benchmark_filter=CodePage.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" release
find "$root/build/release/bench" -type f -perm -u+x -name 'folion_bench_*' | sort | while read -r b; do
  echo "== $(basename "$b")"
  "$b" "$@"
done
