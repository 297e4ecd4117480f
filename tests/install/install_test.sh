#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed programs there: KOVRA_RUN on
# the installed gas-injection example, and assimctl on the installed driver example (it starts
# the KOVRA_RUN beside itself).
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "install_test: $*" >&2; exit 1; }
for p in KOVRA_RUN assimctl mgui; do [ -x "$prefix/bin/$p" ] || fail "no bin/$p"; done
examples=$prefix/share/kovra/examples
for e in gas-injection waterflood-1d driver; do [ -d "$examples/$e" ] || fail "no example $e"; done
[ -f "$examples/gas-injection/reference/SPE1CASE1.DATA" ] || fail "no published SPE1 deck"
[ -x "$prefix/share/kovra/tools/plot_run.py" ] || fail "no tools/plot_run.py"

# The installed programs run from an empty PATH, wherever the build folder is.
run=$prefix/run
cp -r "$examples/gas-injection" "$run-gas"
(cd "$run-gas" && env PATH=/usr/bin:/bin "$prefix/bin/KOVRA_RUN" >stdout 2>stderr) ||
  fail "KOVRA_RUN ended with status $?"
grep -q "SIMULATOR RUN COMPLETED NORMALLY" "$run-gas/CASE.PRN" || fail "no normal end"
[ -s "$run-gas/PreSatDataL.dat" ] || fail "no PreSatDataL.dat"
grep -q "^KOVRA_RUN: completed 3650.00 DAYS in 160 steps" "$run-gas/stderr" || fail "no summary"

cp -r "$examples/driver" "$run-driver"
(cd "$run-driver" && env PATH=/usr/bin:/bin "$prefix/bin/assimctl" >stdout 2>stderr) ||
  fail "assimctl ended with status $?"
grep -q "Successfully assimilated" "$run-driver/stdout" "$run-driver/stderr" ||
  fail "assimctl did not end normally"
[ -s "$run-driver/Inj_Pwf.out" ] || fail "no Inj_Pwf.out"
echo "install_test: installed programs ran both examples"
