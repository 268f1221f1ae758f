#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own, or when Qt appears
# outside the desktop programs and the editor widget. Layers (lowest first):
#   platform ← wp ← pdfengine ← convello, cli, activex, widgets ← demo
# httpget stands apart: it may use platform headers only.
set -u
src=${1:?usage: check_layering.sh SRC_DIR}
cd "$src" || exit 2

# One pass over every include line; awk holds the rules.
grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.c' \
  '^[[:space:]]*#[[:space:]]*include' . | awk '
BEGIN {
  allowed["platform"] = "platform"
  allowed["wp"] = "platform wp"
  allowed["pdfengine"] = "platform wp pdfengine"
  allowed["convello"] = "platform wp pdfengine convello"
  allowed["cli"] = "platform wp pdfengine cli"
  allowed["activex"] = "platform wp pdfengine activex"
  allowed["httpget"] = "platform httpget"
  allowed["widgets"] = "platform wp pdfengine widgets"
  allowed["demo"] = "platform wp pdfengine widgets demo"
  qt["widgets"] = 1; qt["demo"] = 1
  status = 0
}
{
  # ./layer/path/file.h:LINE:#include ...
  file = $0; sub(/:.*/, "", file)
  line = $0; sub(/^[^:]*:[0-9]+:/, "", line)
  layer = file; sub(/^\.\//, "", layer); sub(/\/.*/, "", layer)
  if (!(layer in allowed)) {
    if (!(layer in reported)) {
      print "layering: " layer "/ is an unknown folder; add it to tests/tools/check_layering.sh"
      reported[layer] = 1; status = 1
    }
    next
  }
  if (match(line, /"[^"]*"/)) {
    inc = substr(line, RSTART + 1, RLENGTH - 2)
    target = inc; sub(/\/.*/, "", target)
    if ((target in allowed) && index(" " allowed[layer] " ", " " target " ") == 0) {
      print "layering: " file " includes \"" inc "\" (" layer " may not use " target ")"
      status = 1
    }
  } else if (line ~ /<Q/ && !(layer in qt)) {
    print "layering: " file " includes Qt; only widgets/ and demo/ may"
    status = 1
  }
}
END {
  if (status == 0) print "layering: ok"
  exit status
}'
