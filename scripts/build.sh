#!/usr/bin/env bash
# Configures and builds one build tree: build/release (optimised) or build/asan (tests under
# AddressSanitizer and UndefinedBehaviorSanitizer). Usage: scripts/build.sh release|asan [targets...]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kind=${1:-release}
shift || true

# ccache: hits across clones in other folders (CI builds a fresh clone elsewhere).
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-10G}"

case "$kind" in
  release) flags=(-DCMAKE_BUILD_TYPE=Release -DFOLION_SANITIZE=OFF) ;;
  asan) flags=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1"
               -DFOLION_SANITIZE=ON -DFOLION_WERROR=ON -DFOLION_BUILD_BENCH=OFF) ;;
  *) echo "usage: scripts/build.sh release|asan [targets...]" >&2; exit 2 ;;
esac

# FOLION_BUILD_DIR puts the tree elsewhere (parallel work on one checkout uses one tree each).
build="${FOLION_BUILD_DIR:-$root/build/$kind}"
cmake -S "$root" -B "$build" -G Ninja "${flags[@]}" >/dev/null
jobs=$(nproc 2>/dev/null || echo 2)
if [ $# -gt 0 ]; then
  cmake --build "$build" -j "$jobs" --target "$@"
else
  cmake --build "$build" -j "$jobs"
fi
