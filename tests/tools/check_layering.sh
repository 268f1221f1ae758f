#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own, or when Qt appears
# outside the desktop programs and the editor widget. Layers (lowest first):
#   platform ← wp ← pdfengine ← convello, cli, activex, widgets ← demo
# httpget stands apart: it may use platform headers only.
set -u
src=${1:?usage: check_layering.sh SRC_DIR}
cd "$src" || exit 2

allowed() {  # folder → folders it may include
  case "$1" in
    platform) echo "platform" ;;
    wp) echo "platform wp" ;;
    pdfengine) echo "platform wp pdfengine" ;;
    convello) echo "platform wp pdfengine convello" ;;
    cli) echo "platform wp pdfengine cli" ;;
    activex) echo "platform wp pdfengine activex" ;;
    httpget) echo "platform httpget" ;;
    widgets) echo "platform wp pdfengine widgets" ;;
    demo) echo "platform wp pdfengine widgets demo" ;;
    *) echo "" ;;
  esac
}
qt_allowed() { [ "$1" = widgets ] || [ "$1" = demo ]; }

layers="platform wp pdfengine convello cli activex httpget widgets demo"
status=0
while IFS= read -r -d '' file; do
  layer=${file#./}
  layer=${layer%%/*}
  ok=$(allowed "$layer")
  if [ -z "$ok" ]; then
    echo "layering: $file is in an unknown folder; add it to tests/tools/check_layering.sh"
    status=1
    continue
  fi
  while IFS= read -r inc; do
    target=${inc%%/*}
    case " $layers " in *" $target "*) ;; *) continue ;; esac
    case " $ok " in *" $target "*) ;; *)
      echo "layering: $file includes \"$inc\" ($layer may not use $target)"
      status=1 ;;
    esac
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  if ! qt_allowed "$layer" && grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' "$file"; then
    echo "layering: $file includes Qt; only widgets/ and demo/ may"
    status=1
  fi
done < <(find . -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.hpp' -o -name '*.c' \) -print0)
[ $status -eq 0 ] && echo "layering: ok"
exit $status
