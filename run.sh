#!/usr/bin/env bash
# Builds the programs and runs one example in a fresh folder under run/.
#   ./run.sh [example] [--plot]   (default: gas-injection; ./run.sh --help lists the examples)
# An example is a folder under examples/, nested ones included (restart/continue,
# thin-oil-column/segregated). A folder holding "Parameters.inc" is an assimilation run
# (assimctl); one holding "KOVRA.deck" is a single simulator run (KOVRA_RUN). --plot draws the
# results afterwards with tools/plot_run.py (python3-matplotlib is installed when missing).
# KOVRA_BUILD_DIR names another build folder than build/ (configured there when it is not yet).
set -euo pipefail
cd "$(dirname "$0")"
top=$(pwd)
build=$(realpath -m "${KOVRA_BUILD_DIR:-$top/build}")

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

# The running time that an example's README gives in a paragraph of its own beginning "Running
# time" (the examples that run for longer than a minute on one core): its words after the colon.
running_time() {
  awk '/^Running time[^:]*:/ { sub(/^Running time[^:]*: */, ""); text = $0; on = 1; next }
       on && /^[[:space:]]*$/ { exit }
       on { text = text " " $0 }
       END { print text }' "$1"
}

runnable() { [ -f "$1/KOVRA.deck" ] || [ -f "$1/Parameters.inc" ]; }

# The runnable folders under examples/, as names relative to it, sorted.
examples() {
  find examples -mindepth 2 \( -name KOVRA.deck -o -name Parameters.inc \) -printf '%h\n' |
    sed 's|^examples/||' | LC_ALL=C sort -u
}

list_examples() {
  echo "Examples (folders under examples/ that hold KOVRA.deck or Parameters.inc; each runs in"
  echo "less than a minute unless its running time is given):"
  local name dir readme time
  while read -r name; do
    dir=examples/$name
    readme=""
    if [ -f "$dir/README.md" ]; then
      printf '  %-28s %s\n' "$name" "$(describe "$dir/README.md")"
      time=$(running_time "$dir/README.md")
      [ -z "$time" ] || printf '  %-28s %s\n' "" "Running time on one core: $time"
    else
      # A nested example without its own README: its parent's README describes it.
      readme=$(dirname "$dir")/README.md
      if [ "$(dirname "$name")" != . ] && [ -f "$readme" ]; then
        printf '  %-28s %s\n' "$name" "(see $readme)"
      else
        printf '  %s\n' "$name"
      fi
    fi
  done < <(examples)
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
       example=${arg%/} ;;
  esac
done
example=${example:-gas-injection}
src=examples/$example
if [ -z "$example" ] || [[ /$example/ == */./* ]] || [[ /$example/ == */../* ]] ||
   [[ $example == /* ]] || [ ! -d "$src" ] || ! runnable "$src"; then
  echo "run.sh: no example $example" >&2
  list_examples >&2
  exit 1
fi

# A link of the example that leads nowhere from its run folder is an input that an earlier
# stage writes (restart/continue reads the restart file of restart, its parent).
for link in "$src"/* "$src"/.[!.]*; do
  [ -L "$link" ] || continue
  target=$(readlink "$link")
  [[ $target == /* ]] || target=$(realpath -m "run/$example/$target")
  [ -e "$target" ] && continue
  parent=$(dirname "$example")
  echo "run.sh: $example reads $(basename "$link") -> $(readlink "$link"), which is not there yet" >&2
  if [ "$parent" != . ] && runnable "examples/$parent"; then
    echo "run.sh: run ./run.sh $parent first (see examples/$parent/README.md)" >&2
  fi
  exit 1
done

. tools/install_missing.sh
install_missing cmake:cmake g++:g++
[ $plot -eq 0 ] || install_missing python3-matplotlib:py:matplotlib

# Compiled limits from the environment (KOVRA_MXWORK=40000000 ./run.sh gas-injection-50k) build in
# a folder of their own, build-mxwork-40000000/, so that builds of different limits never mix;
# build/ always holds the standard limits. KOVRA_BUILD_DIR, when set, is used as it is (configured
# only when it is not yet).
limits=()
suffix=
for name in MXCELL MXACT MXWELL MXWCOM MXTABL MXKREG MXMREG MXFLOT MXFLOX MXWORK; do
  var=KOVRA_$name
  [ -n "${!var:-}" ] || continue
  [[ ${!var} =~ ^[0-9]+$ ]] || { echo "run.sh: $var=${!var} is not a whole number" >&2; exit 1; }
  suffix=$suffix-$(echo "$name" | tr '[:upper:]' '[:lower:]')-${!var}
  limits+=("-D$var=${!var}")
done

jobs=$(nproc 2>/dev/null || echo 2)
if [ -n "${KOVRA_BUILD_DIR:-}" ]; then
  if [ ! -f "$build/CMakeCache.txt" ]; then
    echo "run.sh: configuring the build in $build"
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKOVRA_TESTS=OFF \
      ${limits[@]+"${limits[@]}"} >/dev/null
  fi
else
  build=$build$suffix
  [ -f "$build/CMakeCache.txt" ] || echo "run.sh: configuring the build in $build"
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKOVRA_TESTS=OFF -U 'KOVRA_MX*' \
    ${limits[@]+"${limits[@]}"} >/dev/null
fi
echo "run.sh: building the programs in $build (the first build takes a few minutes)"
cmake --build "$build" -j "$jobs"

# The example's files, without the nested examples it holds (they run on their own).
work=run/$example
rm -rf "$work"; mkdir -p "$work"
for entry in "$src"/* "$src"/.[!.]*; do
  [ -e "$entry" ] || [ -L "$entry" ] || continue
  if [ -d "$entry" ] && [ ! -L "$entry" ] &&
     [ -n "$(find "$entry" \( -name KOVRA.deck -o -name Parameters.inc \) -print -quit)" ]; then
    continue
  fi
  cp -R "$entry" "$work"/
done

cd "$work"
if [ -f Parameters.inc ]; then
  prog=$build/driver/assimctl
else
  prog=$build/simulator/KOVRA_RUN
fi
[ -x "$prog" ] || { echo "run.sh: $(basename "$prog") is not built yet" >&2; exit 1; }
echo "run.sh: running $(basename "$prog") in $work"
status=0
"$prog" || status=$?
echo "run.sh: $(basename "$prog") ended with status $status; its output is in $top/$work:"
mapfile -t written < <(find . -mindepth 1 -maxdepth 1 ! -empty -printf '%f\n' | LC_ALL=C sort)
empty=$(find . -mindepth 1 -maxdepth 1 -type f -empty | wc -l)
[ ${#written[@]} -eq 0 ] || ls -d -- "${written[@]}"
[ "$empty" -eq 0 ] || echo "run.sh: ($empty empty files left out)"
if [ $plot -eq 1 ] && [ $status -eq 0 ]; then
  /usr/bin/python3 "$top/tools/plot_run.py" "$top/$work" || status=$?
fi
exit $status
