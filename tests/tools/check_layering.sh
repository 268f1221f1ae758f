#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own, or when Qt appears
# outside the desktop programs and the editor widget. Layers (lowest first):
#   platform ← wp ← pdfengine ← convello, cli, activex, widgets ← demo
# httpget stands apart: it may use platform headers only.
# Inside wp/ the subsystems have one-way rules of their own (the wp table below), and the
# sub-folders of model/, layout/ and render/ include only sub-folders built before them: the
# order of the foreach list in that folder's CMakeLists.txt.
set -u
src=${1:?usage: check_layering.sh SRC_DIR}
cd "$src" || exit 2

# "model:attributes paragraphs ...;layout:pages formatter;render:..." from the CMake lists.
order=""
for group in model layout render; do
  list=$(sed -n 's/^foreach(part \(.*\))$/\1/p' "wp/$group/CMakeLists.txt" 2>/dev/null)
  order="$order$group:$list;"
done

# One pass over every include line; awk holds the rules.
grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.c' \
  '^[[:space:]]*#[[:space:]]*include' . | awk -v order="$order" '
# Inside wp/: may the file (./wp/a/b/F) include the header inc (wp/c/d/H)?
function checkWp(file, inc,    f, t, nf, nt, from, to) {
  nf = split(file, f, "/"); nt = split(inc, t, "/")
  from = f[3]; to = t[2]
  if (!(from in wpAllowed)) {
    if (!(("wp/" from) in reported)) {
      print "layering: wp/" from "/ is an unknown folder; add it to tests/tools/check_layering.sh"
      reported["wp/" from] = 1; status = 1
    }
    return
  }
  if (index(" " wpAllowed[from] " ", " " to " ") == 0 && !(from in wpExtraFile && file ~ wpExtraFile[from] && \
      index(" " wpExtra[from] " ", " " to " ") > 0)) {
    print "layering: " file " includes \"" inc "\" (wp/" from " may not use wp/" to ")"
    status = 1
    return
  }
  # Only the named files of io/ reach the document container.
  if (from == "io" && to == "model" && t[3] == "document" && file !~ /\/DocumentIO\.(h|cpp)$/) {
    print "layering: " file " includes \"" inc "\" (only DocumentIO of wp/io may use wp/model/document)"
    status = 1
    return
  }
  # Sub-folder order within model/, layout/ and render/.
  if (from == to && (from in rank) && nf >= 5 && nt >= 4) {
    if ((from "/" f[4]) in rank && (to "/" t[3]) in rank && rank[to "/" t[3]] > rank[from "/" f[4]]) {
      print "layering: " file " includes \"" inc "\" (wp/" from "/" f[4] " comes before wp/" to "/" t[3] \
            " in wp/" from "/CMakeLists.txt)"
      status = 1
    }
  }
}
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
  # Inside wp/, what each subsystem folder may include (besides itself). The model is the
  # bottom; layout reads the model; painting reads layout; readers, writers and dumps read the
  # model; formats registers the readers. The layout and paint dumps are the dumps that lay out
  # and paint; the document dump shows the problems a read reported.
  wpAllowed["model"] = "model"
  wpAllowed["xml"] = "xml"
  wpAllowed["objects"] = "model objects"
  wpAllowed["io"] = "model io"
  wpAllowed["rtf"] = "model io objects rtf"
  wpAllowed["dump"] = "model io objects dump"
  wpExtraFile["dump"] = "/(Layout|Paint)Dump\\.(h|cpp)$"; wpExtra["dump"] = "layout render"
  wpAllowed["formats"] = "model xml io objects rtf formats"
  wpAllowed["layout"] = "model layout"
  wpAllowed["render"] = "model io objects layout render"
  ng = split(order, groups, ";")
  for (g = 1; g <= ng; ++g) {
    if (groups[g] == "") continue
    name = groups[g]; sub(/:.*/, "", name)
    list = groups[g]; sub(/^[^:]*:/, "", list)
    rank[name] = 1
    n = split(list, parts, " ")
    for (i = 1; i <= n; ++i) rank[name "/" parts[i]] = i
  }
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
    } else if (layer == "wp" && target == "wp") {
      checkWp(file, inc)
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
