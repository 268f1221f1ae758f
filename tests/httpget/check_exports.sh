#!/usr/bin/env bash
# Fails unless the shared library defines exactly the four download exports in its dynamic
# symbol table. Usage: check_exports.sh LIBRARY
set -u
lib=${1:?usage: check_exports.sh LIBRARY}
expected=$'vohttp_Exit\nvohttp_Init\nvohttp_copydata\nvohttp_get'
actual=$(nm -D --defined-only "$lib" | awk '{print $NF}' | sort)
if [ "$actual" != "$expected" ]; then
  echo "exports of $lib differ; expected:"; echo "$expected"; echo "found:"; echo "$actual"
  exit 1
fi
echo "exports: ok"
