#!/usr/bin/env bash
# Writes the inputs of this example into this folder: Parameters.inc, Truncation_map.dat, the
# five ensemble files and REF_PRODUCTION.OUT (the truth's production from KOVRA_RUN runs to 30,
# 60 and 90 days). The same files every time. Run from anywhere:
#   examples/driver/make_example.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release -DKOVRA_TESTS=OFF >/dev/null
cmake --build "$top/build" -j "$jobs" --target assimctl_example assimctl_simulator >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
if ! "$top/build/driver/assimctl_example" > maker.log 2>&1; then
  echo "make_example.sh: the truth's simulator runs failed; inputs written without REF_PRODUCTION.OUT" >&2
  tail -n 5 maker.log >&2
  status=1
else
  status=0
fi
for f in Parameters.inc Truncation_map.dat Y1_ENSEMBLE.out Y2_ENSEMBLE.out PERM_ENSEMBLE.out \
         POROSITY_ENSEMBLE.out FACIES_MAP_ENSEMBLE.out REF_PRODUCTION.OUT; do
  [ -f "$f" ] && cp "$f" "$here/"
done
exit $status
