#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks, then builds and runs every test twice:
# a Release build and an AddressSanitizer/UndefinedBehaviorSanitizer build.
set -euo pipefail
cd "$(dirname "$0")"

. tools/install_missing.sh
# The driver's update is checked against numpy; the runtime's layouts against gfortran; the plot
# tool draws with matplotlib.
install_missing cmake:cmake g++:g++ gfortran:gfortran ninja-build:ninja \
  libgtest-dev:/usr/include/gtest/gtest.h python3-numpy:py:numpy \
  python3-matplotlib:py:matplotlib

jobs=$(nproc 2>/dev/null || echo 2)
gen=(); command -v ninja >/dev/null && gen=(-G Ninja)

# Folders of their own: run.sh's build/ has no tests and may have another generator.
cmake -S . -B build-test "${gen[@]}" -DCMAKE_BUILD_TYPE=Release -DKOVRA_TESTS=ON >/dev/null
cmake --build build-test -j "$jobs"
# The whole-case runs labelled "example_long" (the 50,000-cell case's first year takes most of the
# time) run in the background while the rest of the suite and the sanitizer build go on; their
# output follows at the end. The fuzzing campaign (label "fuzz") is meant for the sanitizer build.
long_log=build-test/example_long.log
(cd build-test && ctest --output-on-failure -L long) >"$long_log" 2>&1 &
long_pid=$!
# A failure further on ends the script: the whole-case runs end with it.
# (Each command may fail, the runs having ended: under "set -e" a failure in the trap would become
# the script's status.)
trap 'pkill -P "$long_pid" 2>/dev/null || true; kill "$long_pid" 2>/dev/null || true' EXIT
(cd build-test && ctest --output-on-failure -j "$jobs" -LE 'long|^fuzz$')

cmake -S . -B build-sanitize "${gen[@]}" -DCMAKE_BUILD_TYPE=Debug -DKOVRA_SANITIZE=ON -DKOVRA_TESTS=ON >/dev/null
cmake --build build-sanitize -j "$jobs"
# The whole-case runs labelled "example_long" take too long under the sanitizers; the Release pass runs them.
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$jobs" -LE 'long|^fuzz$')
# About two and a half minutes on two cores: mutated decks and driver inputs (tests/README.md).
(cd build-sanitize && ctest --output-on-failure -L '^fuzz$')

status=0
wait "$long_pid" || status=$?
trap - EXIT
cat "$long_log"
exit "$status"
