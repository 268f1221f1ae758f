#!/usr/bin/env bash
# The main job: set up the machine, build Folion and convert the sample that ships in samples/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" release folion
mkdir -p "$root/build/out"
"$root/build/release/src/cli/folion" recode --from 1252 --to utf-8 \
  "$root/samples/welcome-1252.txt" "$root/build/out/welcome-utf8.txt"
cat "$root/build/out/welcome-utf8.txt"
