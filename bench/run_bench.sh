#!/usr/bin/env bash
# Builds KOVRA_RUN (Release, in build/ or in the folder $KOVRA_BUILD names) and runs the
# benchmark on it; every argument goes to bench/run_bench.py (--help lists them).
# KOVRA_MXWORK=WORDS builds with that work array instead, in build-mxwork-WORDS/ by default, so
# that builds of different sizes never share a folder.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-4}
settings=()
if [ -n "${KOVRA_MXWORK:-}" ]; then
    if ! grep -rqs KOVRA_MXWORK cmake/ CMakeLists.txt; then
        echo "run_bench.sh: this tree has no KOVRA_MXWORK build setting" >&2
        exit 1
    fi
    settings=(-DKOVRA_MXWORK="$KOVRA_MXWORK")
    build=${KOVRA_BUILD:-build-mxwork-$KOVRA_MXWORK}
else
    build=${KOVRA_BUILD:-build}
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKOVRA_TESTS=OFF -U "KOVRA_MX*" ${settings[@]+"${settings[@]}"} >/dev/null
cmake --build "$build" --target KOVRA_RUN -j "$jobs" >/dev/null
exec python3 bench/run_bench.py --program "$build/simulator/KOVRA_RUN" "$@"
