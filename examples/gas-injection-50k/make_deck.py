#!/usr/bin/env python3
"""Writes examples/gas-injection-50k/KOVRA.deck from examples/gas-injection/KOVRA.deck.

The gas-injection field on the grid of the published 50 x 50 x 20 refinement: every column
split 5 x 5 (200 ft), the 20, 30 and 50 ft layers split into 4, 6 and 10 sublayers of 5 ft,
the wells completed in every sublayer of their layer, the iterative solver at level 0. The
refinement is the benchmark's (bench/run_bench.py), so the deck is the benchmark's
5x5x4,6,10 case with its title and solver card. Standard library only.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(TOP, "bench"))
import run_bench  # noqa: E402

TITLE = "TITLE SPE1 GAS INJECTION, 50 X 50 X 20 (50,000 CELLS)"
SOLVER = "EQNSOLVER CGL 200 1.0E-4 10 10"
NOTE = """* ---------------------------------------------------------------------------
* examples/gas-injection-50k: written by make_deck.py from the gas-injection
* deck below (bench/run_bench.py's refinement 5x5x4,6,10); do not edit by
* hand.  50 x 50 columns of 200 ft, the three layers split into 4, 6 and 10
* sublayers of 5 ft (50,000 active cells), the producer completed in layers
* 11 to 20 of column (50,50), the injector in layers 1 to 4 of column (1,1).
* Linear solver: the iterative solver at level 0 (IOFLAG 10), the option
* whose storage plan fits the work array at this size (see README.md).
"""


def deck():
    with open(os.path.join(TOP, "examples", "gas-injection", "KOVRA.deck")) as f:
        base = f.read()
    text = run_bench.refine_deck(base, 5, 5, (4, 6, 10))
    text = run_bench.with_solver(text, SOLVER)
    lines = text.splitlines()
    for i, line in enumerate(lines):
        if line.startswith("TITLE "):
            lines[i] = TITLE
            break
    return NOTE + "\n".join(lines) + "\n"


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "KOVRA.deck")
    with open(out, "w") as f:
        f.write(deck())
