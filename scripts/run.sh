#!/usr/bin/env bash
# The main job: set up the machine, build Folion and turn the metafile that ships in samples/
# into a PDF through the PDF engine library, then show the text the PDF holds.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" release folion folion_convello
out="$root/build/out"
mkdir -p "$out"
"$root/build/release/src/cli/folion" convert "$root/samples/welcome.emf" -o "$out/welcome.pdf" \
  --title "Welcome to Folion"
pdftotext "$out/welcome.pdf" -
