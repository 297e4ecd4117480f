#!/usr/bin/env python3
"""tools/plot_run.py on real outputs: the gas-injection example run by KOVRA_RUN and the driver
example run by assimctl, each in a temporary copy of its folder.

    plot_run_test.py SOURCE_DIR KOVRA_RUN assimctl

Exits 77 (skipped) when python3 has no matplotlib."""
import importlib.util
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE, KOVRA_RUN, ASSIMCTL = sys.argv[1:4] if len(sys.argv) >= 4 else (None, None, None)


def load_tool():
    spec = importlib.util.spec_from_file_location(
        "plot_run", os.path.join(SOURCE, "tools", "plot_run.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def run_example(name, program, into):
    folder = os.path.join(into, name)
    shutil.copytree(os.path.join(SOURCE, "examples", name), folder)
    # assimctl starts the KOVRA_RUN beside its own executable.
    done = subprocess.run([program], cwd=folder, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, timeout=500)
    if done.returncode != 0:
        raise AssertionError(name + " ended with status %d: %s" %
                             (done.returncode, done.stderr.decode(errors="replace")))
    return folder


def is_png(path):
    with open(path, "rb") as f:
        return f.read(8) == b"\x89PNG\r\n\x1a\n"


class PlotRun(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tool = load_tool()
        cls.tmp = tempfile.mkdtemp(prefix="plot_run_")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def test_gas_injection_summary(self):
        folder = run_example("gas-injection", KOVRA_RUN, self.tmp)
        d = self.tool.read_summary(os.path.join(folder, "CASE.SUM"))

        # Every step line of CASE.SUM, read here by words: the same steps and values.
        with open(os.path.join(folder, "CASE.SUM"), "rb") as f:
            lines = f.read().decode("latin-1").split("\r\n")
        rule = next(i for i, l in enumerate(lines) if l.startswith(" ---- ------ "))
        steps = [l.split() for l in lines[rule + 1:] if len(l) == 131]
        self.assertEqual(len(d["step"]), len(steps))
        self.assertEqual(len(steps), 160)
        names = [n for n, _, _ in self.tool.SUM_FIELDS]
        for row, words in enumerate(steps):
            for k, name in enumerate(names):
                self.assertEqual(d[name][row], float(words[k]), (row, name))
        self.assertEqual(d["time"][-1], 3650.0)
        self.assertTrue(all(not math.isnan(v) for v in d["oil_rate"]))

        self.assertEqual(self.tool.main(["plot_run.py", folder]), 0)
        out = os.path.join(folder, "summary.png")
        self.assertTrue(is_png(out))
        self.assertGreater(os.path.getsize(out), 10000)

    def test_units_are_those_of_the_case_sum_header(self):
        # ENGLISH: the gas-injection example; METRIC: the METRIC deck of the deck guide.
        english = run_example("gas-injection", KOVRA_RUN, os.path.join(self.tmp, "units"))
        with open(os.path.join(SOURCE, "docs", "deck-language.md")) as f:
            guide = f.read()
        metric_deck = next(d for d in re.findall(r"^```deck\n(.*?)^```$", guide, re.S | re.M)
                           if "UNITS METRIC" in d)
        metric = os.path.join(self.tmp, "metric")
        os.makedirs(metric)
        with open(os.path.join(metric, "KOVRA.deck"), "w") as f:
            f.write(metric_deck)
        subprocess.run([KOVRA_RUN], cwd=metric, stdout=subprocess.DEVNULL, check=True, timeout=120)
        for folder, expected in (
                (english, {"time": "DAYS", "pressure": "PSIA", "oil_rate": "STB/D",
                           "water_rate": "BWPD", "gas_rate": "MCF/D", "gas_inj_rate": "MCF/D",
                           "cum_oil": "STB", "cum_gas": "MSCF"}),
                (metric, {"time": "DAYS", "pressure": "KPA", "oil_rate": "M**3/D",
                          "water_rate": "M**3/D", "gas_rate": "M**3/D",
                          "water_inj_rate": "M**3/D", "cum_oil": "M**3"})):
            path = os.path.join(folder, "CASE.SUM")
            units = self.tool.read_units(path)
            for name, unit in expected.items():
                self.assertEqual(units.get(name), unit, (folder, name))
            # Every field but the step number has its unit, in the header's order.
            with open(path, encoding="latin-1") as f:
                lines = f.read().split("\n")
            rule = next(i for i, l in enumerate(lines) if l.startswith(" ---- ------ "))
            header = re.findall(r"\(([^()]*)\)", lines[rule - 1])
            names = [n for n, _, _ in self.tool.SUM_FIELDS][1:]
            self.assertEqual([units[n] for n in names], header, folder)
            self.assertEqual(self.tool.main(["plot_run.py", folder]), 0)
            self.assertTrue(is_png(os.path.join(folder, "summary.png")))

    def test_axis_range_floor_and_empty_series(self):
        # A steady gas-oil ratio printed as 74.99 to 75.01 keeps a range of a tenth of its value.
        lo, hi = self.tool.steady_limits([74.99, 75.0, 75.01, math.nan])
        self.assertLess(lo, 71.3)
        self.assertGreater(hi, 78.7)
        # A series that changes keeps its own span (with a margin).
        lo, hi = self.tool.steady_limits([0.0, 100.0])
        self.assertAlmostEqual(lo, -5.0)
        self.assertAlmostEqual(hi, 105.0)
        self.assertIsNone(self.tool.steady_limits([0.0, 0.0]))
        self.assertFalse(self.tool.has_values([0.0, math.nan]))
        self.assertTrue(self.tool.has_values([0.0, 1.0]))

    def test_driver_series(self):
        folder = run_example("driver", ASSIMCTL, self.tmp)
        for name in self.tool.SERIES:
            times, members, observed = self.tool.read_series(os.path.join(folder, name))
            self.assertEqual(times, [30.0, 60.0, 90.0], name)
            self.assertEqual(len(members), 10, name)  # all ten members are kept
            self.assertEqual(len(observed), 3, name)
            # The observed values are the last word of each line.
            with open(os.path.join(folder, name)) as f:
                last = [float(l.split()[-1]) for l in f if l.strip()]
            self.assertEqual(observed, last, name)
        self.assertEqual(self.tool.main(["plot_run.py", folder]), 0)
        out = os.path.join(folder, "assimilation.png")
        self.assertTrue(is_png(out))
        # The bars are the errors of Parameters.inc: 50 psi, and 30 STB/D (variance 900).
        self.assertEqual(self.tool.read_observation_errors(folder), (50.0, 30.0))
        self.assertFalse(os.path.exists(os.path.join(folder, "summary.png")))

    def test_a_folder_without_results(self):
        empty = tempfile.mkdtemp(dir=self.tmp)
        self.assertEqual(self.tool.main(["plot_run.py", empty]), 1)
        self.assertEqual(self.tool.main(["plot_run.py", os.path.join(empty, "none")]), 1)


if __name__ == "__main__":
    if importlib.util.find_spec("matplotlib") is None:
        print("plot_run_test.py: python3 has no matplotlib; skipped")
        sys.exit(77)
    result = unittest.main(argv=[sys.argv[0]], exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
