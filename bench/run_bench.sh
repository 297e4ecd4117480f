#!/usr/bin/env bash
# Builds KOVRA_RUN (Release, in build/ or in the folder $KOVRA_BUILD names) and runs the
# benchmark on it; every argument goes to bench/run_bench.py (--help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${KOVRA_BUILD:-build}
jobs=${JOBS:-4}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKOVRA_TESTS=OFF >/dev/null
cmake --build "$build" --target KOVRA_RUN -j "$jobs" >/dev/null
exec python3 bench/run_bench.py --program "$build/simulator/KOVRA_RUN" "$@"
