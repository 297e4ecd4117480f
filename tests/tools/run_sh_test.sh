#!/usr/bin/env bash
# run.sh in a copy of the project's run.sh, tools/ and examples/, with the programs of the test
# build (KOVRA_BUILD_DIR): --help lists every runnable example folder and no other and gives the
# running time of those that run for longer than a minute, nested
# examples run, restart/continue asks for its first stage and then runs after it, the build shows
# its progress and the listing leaves out empty files.
#   run_sh_test.sh SOURCE_DIR BUILD_DIR
set -u
src=$(cd "$1" && pwd)
export KOVRA_BUILD_DIR=$(cd "$2" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp "$src/run.sh" "$tmp"/
cp -R "$src/tools" "$src/examples" "$tmp"/
rm -rf "$tmp/examples/gas-injection-50k"  # the large example is left out of this copy
cd "$tmp"
fails=0
fail() { echo "run_sh_test: $*"; fails=$((fails + 1)); }

# --help: the names it lists are the folders holding KOVRA.deck or Parameters.inc.
./run.sh --help > help.txt || fail "--help ended with status $?"
listed=$(sed -n '/^Examples/,$ s/^  \([^ ][^ ]*\).*/\1/p' help.txt | LC_ALL=C sort)
expected=$(find examples \( -name KOVRA.deck -o -name Parameters.inc \) -printf '%h\n' |
           sed 's|^examples/||' | LC_ALL=C sort -u)
[ "$listed" = "$expected" ] || fail "--help lists"$'\n'"$listed"$'\n'"instead of"$'\n'"$expected"
grep -q '^  thin-oil-column ' help.txt && fail "--help lists thin-oil-column, which holds no deck"

# --help gives the running time of every example whose README gives one (those that run for
# longer than a minute on one core), on the line after the example's own; the 50,000-cell
# example, left out of this copy, is one (the project's own run.sh lists it).
"$src/run.sh" --help > help-src.txt || fail "--help of the project ended with status $?"
for readme in "$src"/examples/*/README.md "$src"/examples/*/*/README.md; do
  [ -f "$readme" ] || continue
  name=${readme#"$src"/examples/}
  name=${name%/README.md}
  time=$(sed -n 's/^Running time[^:]*: *//p' "$readme")
  [ -n "$time" ] || continue
  grep -A1 "^  $name " help-src.txt | tail -n 1 | grep -q "^ *Running time on one core: $time" ||
    fail "--help gives no running time for $name"
done
grep -A1 '^  gas-injection-50k ' help-src.txt | tail -n 1 |
  grep -q '^ *Running time on one core: about an hour with the standard build.*about 19 minutes' ||
  fail "--help: the running time of gas-injection-50k: $(grep -A1 '^  gas-injection-50k ' help-src.txt)"
timed=$(grep -c 'Running time on one core' help-src.txt)
[ "$timed" -eq 1 ] ||
  fail "--help gives $timed running times; only gas-injection-50k runs longer than a minute"

# A folder that is not an example.
./run.sh thin-oil-column > out.txt 2>&1 && fail "thin-oil-column ran"
grep -q "no example thin-oil-column" out.txt || fail "thin-oil-column: $(cat out.txt)"

# The second stage of restart before the first: a clear word on what to run first.
./run.sh restart/continue > out.txt 2>&1
status=$?
[ $status -eq 1 ] || fail "restart/continue before restart ended with status $status"
grep -q "run ./run.sh restart first" out.txt || fail "restart/continue: $(cat out.txt)"

# A nested example: the build's own lines, the run, and a listing without empty files.
./run.sh thin-oil-column/segregated > out.txt 2>&1
status=$?
[ $status -eq 0 ] || fail "thin-oil-column/segregated ended with status $status: $(tail -5 out.txt)"
grep -q "run.sh: building" out.txt || fail "no building line"
grep -Eq "ninja: no work to do|Built target|^\[[0-9]+/[0-9]+\]" out.txt ||
  fail "the build tool's lines are not shown"
listing=$(sed -n '/its output is in/,$p' out.txt | tail -n +2)
for f in run/thin-oil-column/segregated/*; do
  name=$(basename "$f")
  if [ -s "$f" ]; then
    grep -qw -- "$name" <<< "$listing" || fail "the listing leaves out $name"
  else
    grep -qw -- "$name" <<< "$listing" && fail "the listing shows the empty $name"
  fi
done
grep -q "empty files left out" <<< "$listing" || fail "no count of the empty files"

# Both stages of restart, as examples/restart/README.md tells.
./run.sh restart > out.txt 2>&1 || fail "restart ended with status $?: $(tail -5 out.txt)"
[ -e run/restart/continue ] && fail "stage 1 copied the second stage's folder"
./run.sh restart/continue > out.txt 2>&1 ||
  fail "restart/continue after restart ended with status $?: $(tail -5 out.txt)"
grep -q "completed 3650.00 DAYS" out.txt || fail "restart/continue: $(tail -3 out.txt)"

[ $fails -eq 0 ] && echo "run_sh_test: passed"
exit $((fails > 0))
