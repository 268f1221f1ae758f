#!/usr/bin/env bash
# The main job: set up the machine, build Folion and turn the metafile and the document that ship
# in samples/ into PDF files through the PDF engine library, then show the text the PDFs hold.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" release folion folion_convello
out="$root/build/out"
mkdir -p "$out"
"$root/build/release/src/cli/folion" convert "$root/samples/welcome.emf" -o "$out/welcome.pdf" \
  --title "Welcome to Folion"
"$root/build/release/src/cli/folion" convert "$root/samples/welcome.rtf" -o "$out/welcome-document.pdf" \
  --title "Welcome to Folion" -v
pdftotext "$out/welcome.pdf" -
pdftotext -layout "$out/welcome-document.pdf" -
