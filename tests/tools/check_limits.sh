#!/usr/bin/env bash
# Fails when a `kMax*` constant defined in src/ is missing from the limits index
# (platform/core/Limits.h) or the index gives it another value or file. Each definition
# "kMaxName = value" must have an index line "//   kMaxName = value (path/below/src)".
set -u
src=${1:?usage: check_limits.sh SRC_DIR}
cd "$src" || exit 2
index=platform/core/Limits.h
[ -f "$index" ] || { echo "limits: $index is missing"; exit 1; }

status=0
count=0
# file:line:text of every definition; one line may define several ("kMinPpi = 1, kMaxPpi = 4800;").
while IFS= read -r hit; do
  file=${hit%%:*}
  file=${file#./}
  rest=${hit#*:}
  rest=${rest#*:}
  while IFS= read -r def; do
    name=$(printf '%s' "$def" | sed -E 's/^(kMax[A-Za-z0-9_]*).*/\1/')
    value=$(printf '%s' "$def" | sed -E 's/^kMax[A-Za-z0-9_]*[[:space:]]*=[[:space:]]*//; s/[[:space:]]+$//')
    count=$((count + 1))
    if ! grep -qxF "//   $name = $value ($file)" "$index"; then
      echo "limits: $file defines $name = $value; add \"//   $name = $value ($file)\" and its reason to src/$index"
      status=1
    fi
  done < <(printf '%s\n' "$rest" | grep -oE '\bkMax[A-Za-z0-9_]*[[:space:]]*=[[:space:]]*[^=,;{][^,;{]*')
done < <(grep -rnE --include='*.h' --include='*.cpp' '\bkMax[A-Za-z0-9_]*[[:space:]]*=[[:space:]]*[^=]' . |
         grep -v "^\./$index:" | grep -vE '^[^:]+:[0-9]+:[[:space:]]*//')

# Every index entry is followed by its reason.
awk '/^\/\/   kMax/ { entry = $0; getline; if ($0 !~ /^\/\/       [^ ]/ && $0 !~ /^\/\/   kMax/) { print "limits: no reason after \"" entry "\""; bad = 1 } } END { exit bad }' "$index" || status=1

[ "$status" -eq 0 ] && echo "limits: ok ($count constants indexed)"
exit "$status"
