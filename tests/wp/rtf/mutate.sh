#!/usr/bin/env bash
# Long mutation run of the RTF reader over the corpus under the sanitizers.
# The corpus is $FOLION_CORPUS when set, else ../shared/corpus beside the checkout.
# Usage: tests/wp/rtf/mutate.sh [seeds per file, default 200]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
build="${FOLION_BUILD_DIR:-$root/build/asan}"
FOLION_BUILD_DIR="$build" bash "$root/scripts/build.sh" asan rtf_mutate
cd "$root"
corpus="${FOLION_CORPUS:-$root/../shared/corpus}"
"$build/tests/wp/rtf/rtf_mutate" --seeds "${1:-200}" "$corpus"/rtf/*.rtf
