#!/usr/bin/env bash
# Builds the programs and runs one example in a fresh folder under run/.
#   ./run.sh [example] [--plot]   (default: gas-injection; ./run.sh --help lists the examples)
# A folder holding "Parameters.inc" is an assimilation run (assimctl); one holding
# "KOVRA.deck" is a single simulator run (KOVRA_RUN). --plot draws the results afterwards with
# tools/plot_run.py (python3-matplotlib is installed when missing).
set -euo pipefail
cd "$(dirname "$0")"
top=$(pwd)

# The first sentence of an example's README.md (its first paragraph that is not a heading).
describe() {
  awk 'BEGIN { text = "" }
       /^#/ { if (text != "") exit; next }
       /^[[:space:]]*$/ { if (text != "") exit; next }
       { text = text (text == "" ? "" : " ") $0 }
       END { n = index(text, ". "); if (n > 0) text = substr(text, 1, n);
             if (length(text) > 200) text = substr(text, 1, 197) "...";
             print text }' "$1"
}

list_examples() {
  echo "Examples (folders under examples/):"
  local dir name
  for dir in examples/*/; do
    name=$(basename "$dir")
    if [ -f "$dir/README.md" ]; then
      printf '  %-15s %s\n' "$name" "$(describe "$dir/README.md")"
    else
      printf '  %s\n' "$name"
    fi
  done
}

usage() {
  echo "usage: ./run.sh [EXAMPLE] [--plot]"
  echo "  Builds the programs in build/, copies examples/EXAMPLE/ into a fresh run/EXAMPLE/ and runs"
  echo "  it there (default: gas-injection). --plot draws the results into run/EXAMPLE/ with"
  echo "  tools/plot_run.py."
  list_examples
}

example=""
plot=0
for arg in "$@"; do
  case $arg in
    -h|--help) usage; exit 0 ;;
    --plot) plot=1 ;;
    -*) echo "run.sh: unknown option $arg" >&2; usage >&2; exit 1 ;;
    *) [ -z "$example" ] || { echo "run.sh: one example at a time" >&2; exit 1; }
       example=$arg ;;
  esac
done
example=${example:-gas-injection}
src=examples/$example
if [ ! -d "$src" ] || [ -z "$example" ] || [[ $example == */* ]] || [[ $example == .* ]]; then
  echo "run.sh: no example $example" >&2
  list_examples >&2
  exit 1
fi

. tools/install_missing.sh
install_missing cmake:cmake g++:g++
[ $plot -eq 0 ] || install_missing python3-matplotlib:py:matplotlib

# Compiled limits from the environment (KOVRA_MXWORK=40000000 ./run.sh gas-injection-50k) build in
# a folder of their own, build-mxwork-40000000/, so that builds of different limits never mix;
# build/ always holds the standard limits.
build=build
limits=()
for name in MXCELL MXACT MXWELL MXWCOM MXTABL MXKREG MXMREG MXFLOT MXFLOX MXWORK; do
  var=KOVRA_$name
  [ -n "${!var:-}" ] || continue
  [[ ${!var} =~ ^[0-9]+$ ]] || { echo "run.sh: $var=${!var} is not a whole number" >&2; exit 1; }
  build=$build-$(echo "$name" | tr '[:upper:]' '[:lower:]')-${!var}
  limits+=("-D$var=${!var}")
done

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKOVRA_TESTS=OFF -U 'KOVRA_MX*' \
  ${limits[@]+"${limits[@]}"} >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null

work=run/$example
rm -rf "$work"; mkdir -p "$work"; cp -r "$src"/. "$work"/
cd "$work"
if [ -f Parameters.inc ]; then
  prog=$top/$build/driver/assimctl
elif [ -f KOVRA.deck ]; then
  prog=$top/$build/simulator/KOVRA_RUN
else
  echo "run.sh: $src holds neither Parameters.inc nor KOVRA.deck" >&2; exit 1
fi
[ -x "$prog" ] || { echo "run.sh: $(basename "$prog") is not built yet" >&2; exit 1; }
echo "run.sh: running $(basename "$prog") in $work"
status=0
"$prog" || status=$?
echo "run.sh: $(basename "$prog") ended with status $status; its output is in $top/$work:"
ls "$top/$work"
if [ $plot -eq 1 ] && [ $status -eq 0 ]; then
  /usr/bin/python3 "$top/tools/plot_run.py" "$top/$work" || status=$?
fi
exit $status
