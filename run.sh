#!/usr/bin/env bash
# Builds the programs and runs one example in a fresh folder under run/.
#   ./run.sh [example]     (default: gas-injection; the folders under examples/ are the choices)
# A folder holding "Parameters.inc" is an assimilation run (assimctl); one holding
# "KOVRA.deck" is a single simulator run (KOVRA_RUN).
set -euo pipefail
cd "$(dirname "$0")"
top=$(pwd)
example=${1:-gas-injection}
src=examples/$example
[ -d "$src" ] || { echo "run.sh: no example $example (see examples/)" >&2; exit 1; }

. tools/install_missing.sh
install_missing cmake:cmake g++:g++

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKOVRA_TESTS=OFF >/dev/null
cmake --build build -j "$jobs" >/dev/null

work=run/$example
rm -rf "$work"; mkdir -p "$work"; cp -r "$src"/. "$work"/
cd "$work"
if [ -f Parameters.inc ]; then
  prog=$top/build/driver/assimctl
elif [ -f KOVRA.deck ]; then
  prog=$top/build/simulator/KOVRA_RUN
else
  echo "run.sh: $src holds neither Parameters.inc nor KOVRA.deck" >&2; exit 1
fi
[ -x "$prog" ] || { echo "run.sh: $(basename "$prog") is not built yet" >&2; exit 1; }
echo "run.sh: running $(basename "$prog") in $work"
status=0
"$prog" || status=$?
echo "run.sh: $(basename "$prog") ended with status $status; its output is in $top/$work:"
ls "$top/$work"
exit $status
