#!/usr/bin/env bash
# Set up the machine, build everything with the sanitizers and run all tests through CTest.
# The exit code is ctest's. Tests that need the public documents skip when they are missing; the
# summary says how many did (each skip prints one "corpus not found at ROOT: skipped" line).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" asan
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$root/build/asan"
status=0
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" --timeout 900 "$@" || status=$?

log=Testing/Temporary/LastTest.log
if [ -f "$log" ]; then
  grep -o '^corpus not found at .*: skipped' "$log" | sed 's/: skipped$//' | sort | uniq -c |
    while read -r count where; do
      echo "$where: $count tests skipped"
    done || true
fi
exit "$status"
