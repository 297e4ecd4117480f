#!/usr/bin/env python3
"""bench/run_bench.py's refinement of a deck that holds material-balance regions (MBREGION) and
a bubble-point override (BUBBLEP): both are copied to every sub-layer, and the refined deck runs
to a normal end when the simulator is given.

    refine_test.py SOURCE_DIR [KOVRA_RUN]
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.abspath(sys.argv.pop(1))
PROGRAM = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None
sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
sys.path.insert(0, os.path.join(SOURCE, "bench"))
import run_bench  # noqa: E402

DECK = """SIMULATOR KOVRA
START 1-JAN-2020
UNITS ENGLISH
FORMULATION OW IMPLICIT DISPERSED
NREGIONS 1 2
MODELSIZE 2 1 2
WATPROP 3000.0 1.02 0.5 1.01 3.0E-06
OILPROP 0.85
  14.7  1.05  2.0   0.0  1.0E-05  0.0
5014.7  1.10  2.0  10.0  1.0E-05  0.0
GASPROP 0.7
WATEROILPERM
0.20  0.0  1.0  0.0
0.80  0.4  0.0  0.0
RCOMPRESS 3.0E-06 3000.0
UNDERSATEQ1 5000.0 3000.0 5100.0 14.7
DXA
ALL = 100.0
DYA
ALL = 100.0
TDEPTH
LAYER 1 = 5000.0
GROSS
LAYER 1 = 20.0
LAYER 2 = 30.0
NET
LAYER 1 = 20.0
LAYER 2 = 30.0
POROSITY
ALL = 0.2
XPERM
ALL = 200.0
YPERM
ALL = 200.0
ZPERM
ALL = 20.0
MBREGION
LAYER 1 = 1
LAYER 2 = 2
BUBBLEP
LAYER 1 = 14.7
LAYER 2 = 20.0
TIME 0.0
WELLDEF PROD
WELLCOMP PROD
 2 1 1 -1 0.25
MAXOIL PROD 10.0 TARGET
MINBHP PROD 1000.0
TIME 30.0
STOP
"""


def array_cards(text, name):
    """The array cards that follow the name card `name`."""
    lines = text.splitlines()
    at = lines.index(name)
    cards = []
    for line in lines[at + 1:]:
        if not re.match(r"(ALL|LAYER)\b", line):
            break
        cards.append(line)
    return cards


class Refine(unittest.TestCase):
    def test_region_and_bubble_point_layers_go_to_every_sub_layer(self):
        refined = run_bench.refine_deck(DECK, 2, 1, 2)
        self.assertIn("MODELSIZE 4 1 4", refined)
        self.assertEqual(array_cards(refined, "MBREGION"),
                         ["LAYER 1 = 1.0", "LAYER 2 = 1.0", "LAYER 3 = 2.0", "LAYER 4 = 2.0"])
        self.assertEqual(array_cards(refined, "BUBBLEP"),
                         ["LAYER 1 = 14.7", "LAYER 2 = 14.7", "LAYER 3 = 20.0", "LAYER 4 = 20.0"])
        # A split per layer: the first layer stays whole, the second is cut in three.
        refined = run_bench.refine_deck(DECK, 1, 1, (1, 3))
        self.assertEqual(array_cards(refined, "MBREGION"),
                         ["LAYER 1 = 1.0", "LAYER 2 = 2.0", "LAYER 3 = 2.0", "LAYER 4 = 2.0"])

    @unittest.skipUnless(PROGRAM, "no simulator given")
    def test_the_refined_deck_runs_with_both_regions(self):
        folder = tempfile.mkdtemp(prefix="refine_")
        try:
            with open(os.path.join(folder, "KOVRA.deck"), "w") as f:
                f.write(run_bench.refine_deck(DECK, 2, 1, 2))
            p = subprocess.run([PROGRAM], cwd=folder, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True, timeout=120)
            self.assertEqual(p.returncode, 0, p.stdout)
        finally:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    unittest.main(verbosity=2)
