#!/usr/bin/env python3
"""tools/plot_run.py on real outputs: the gas-injection example and a small SI deck run by
KOVRA_RUN, and the driver example run (twice, in the same folder) by assimctl, each in a
temporary folder.

    plot_run_test.py SOURCE_DIR KOVRA_RUN assimctl

Exits 77 (skipped) when python3 has no matplotlib."""
import contextlib
import importlib.util
import io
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


# The SI deck of the deck guide run for a year (31,104,000 s): from step 12 on the time outgrows
# its F7.0 columns (asterisks), the pressure of about 1.45E7 Pa fills its F9.0 columns and
# touches the time ("86400.16343897."); MINOIL on the last time card shuts the producer, so the
# box of the economic limits stands between steps 18 and 19 of CASE.SUM.
SI_DECK = """SIMULATOR KOVRA
TITLE SMALL OIL-WATER DECK, 5 X 1 X 2, SI UNITS
START 1-JAN-2020
UNITS SI
FORMULATION OW IMPLICIT DISPERSED
MODELSIZE 5 1 2
WATPROP 2.0E+07 1020.0 0.0005 1.01 4.4E-10
OILPROP 850.0
1.013E+05  1.05  0.002   0.0  1.5E-09  0.0
3.450E+07  1.10  0.002   1.8  1.5E-09  0.0
GASPROP 0.85
WATEROILPERM
0.20  0.0  1.0  0.0
0.80  0.4  0.0  0.0
RCOMPRESS 4.4E-10 2.0E+07
UNDERSATEQ1 1500.0 2.0E+07 1530.0 1.013E+05
DXA
ALL = 30.0
DYA
ALL = 30.0
TDEPTH
LAYER 1 = 1500.0
GROSS
ALL = 6.0
NET
ALL = 6.0
POROSITY
ALL = 0.2
XPERM
ALL = 2.0E-13
YPERM
ALL = 2.0E-13
ZPERM
ALL = 2.0E-14
TIME 0.0
WELLDEF INJ
WELLCOMP INJ
 1 1 2 -1 0.08
FLUIDCOMP INJ 0.0 1.0 0.0
MAXWATINJ INJ 9.0E-05 TARGET
MAXBHPINJ INJ 3.4E+07
WELLDEF PROD
WELLCOMP PROD
 5 1 1 -1 0.08
MINBHP PROD 1.4E+07 TARGET
TIME 2592000.0
TIME 5184000.0
TIME 1.5552E+07
MINOIL PROD 1.0
TIME 3.1104E+07
STOP
"""


def table_lines(path, rule, width):
    """The lines of the step table of CASE.SUM or CASE.SOL as (line number, text), boxes and
    blank lines included."""
    with open(path, "rb") as f:
        lines = f.read().decode("latin-1").split("\r\n")
    first = next(i for i, l in enumerate(lines) if l.startswith(rule))
    return [(i + 1, l) for i, l in enumerate(lines) if i > first and len(l) == width]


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

    def test_rates_are_drawn_as_steps_over_their_step(self):
        folder = run_example("gas-injection", KOVRA_RUN, os.path.join(self.tmp, "steps"))
        d = self.tool.read_summary(os.path.join(folder, "CASE.SUM"))
        dt = self.tool.read_solution(os.path.join(folder, "CASE.SOL"))["dt"]
        x_label, panels = self.tool.summary_panels(folder)
        self.assertEqual(x_label, "time (DAYS)")
        series = {(title, label): (xs, ys, style)
                  for title, _, kept in panels for label, _, _, xs, ys, style in kept}
        # A rate holds over its step: from the start of the first step (time 0 = the end of
        # step 1 less its size) to each step's end, the value of that step.
        self.assertEqual(d["time"][0] - dt[0], 0.0)
        for key, name in ((("oil rate", "produced"), "oil_rate"),
                          (("gas rate", "injected"), "gas_inj_rate"),
                          (("time-step size (CASE.SOL)", None), None)):
            xs, ys, style = series[key]
            self.assertEqual(style, "steps-pre", key)
            self.assertEqual(xs, [0.0] + d["time"], key)
            values = d[name] if name else dt
            self.assertEqual(ys, [values[0]] + values, key)
        # Pressures and material-balance errors are values at the step ends.
        xs, ys, style = series[("average pressure", None)]
        self.assertEqual((xs, ys, style), (d["time"], d["pressure"], "default"))
        self.assertIn(("material-balance error (CASE.SOL)", "gas"), series)
        self.assertNotIn(("water rate", "injected"), series)  # zero throughout

    def test_si_run_touching_columns_and_asterisks(self):
        folder = os.path.join(self.tmp, "si")
        os.makedirs(folder)
        with open(os.path.join(folder, "KOVRA.deck"), "w") as f:
            f.write(SI_DECK)
        done = subprocess.run([KOVRA_RUN], cwd=folder, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=120)
        self.assertEqual(done.returncode, 2)  # the economic limit ends the run
        summary, solution = (os.path.join(folder, n) for n in ("CASE.SUM", "CASE.SOL"))
        sum_lines = table_lines(summary, " ---- ------ -------- ", 131)
        sol_lines = table_lines(solution, " ---- ------ ------ ----- ", 127)
        # The fixture shows what it is for: 19 steps (CASE.SOL holds no boxes), a box between
        # the last two step lines of CASE.SUM, times of asterisks, pressures touching times.
        self.assertEqual([int(l[1:5]) for _, l in sol_lines], list(range(1, 20)))
        with open(summary, encoding="latin-1") as f:
            text = f.read()
        self.assertRegex(text, r"ALL OF THE PRODUCTION WELLS ARE BEING SHUTIN.*\n(.*\n)*   19\*")
        self.assertEqual(sum_lines[0][1][1:21], "   1 86400.16343897.")

        faults = []
        d = self.tool.read_summary(summary, faults)
        s = self.tool.read_solution(solution, faults)
        # Every step line is read, the one after the box included, and every pressure whole.
        self.assertEqual(d["step"], [float(n) for n in range(1, 20)])
        self.assertEqual(s["step"], d["step"])
        self.assertEqual(d["pressure"][0], 16343897.0)
        self.assertTrue(all(1.4e7 < p < 1.7e7 for p in d["pressure"]))
        self.assertEqual(d["time"][:2], [86400.0, 172800.0])
        self.assertEqual(d["cum_oil"][-1], float(sum_lines[-1][1][21:32]))
        # Each field of asterisks is a fault named by its file, row (line number) and columns.
        expected = [("CASE.SUM", row, 6, 12, "time") for row, l in sum_lines
                    if l[5:12] == "*******"]
        expected += [("CASE.SOL", row, a + 1, b, name) for row, l in sol_lines
                     for name, a, b in self.tool.SOL_FIELDS if set(l[a:b]) == {"*"}]
        self.assertGreaterEqual(len([e for e in expected if e[0] == "CASE.SUM"]), 8)
        self.assertEqual(sorted((f.file, f.row, f.first, f.last, f.field) for f in faults),
                         sorted(expected))
        self.assertTrue(all(math.isnan(t) for t, (_, l) in zip(d["time"], sum_lines)
                            if "*" in l[5:12]))
        # The warnings name them, per file and field; the plot is drawn against the step number
        # and says why.
        rows = [row for row, l in sum_lines if "*" in l[5:12]]
        err = io.StringIO()
        with contextlib.redirect_stderr(err), contextlib.redirect_stdout(io.StringIO()):
            self.assertEqual(self.tool.main(["plot_run.py", folder]), 0)
        warnings = err.getvalue()
        self.assertIn("CASE.SUM, columns 6-12 (time): a field of asterisks", warnings)
        self.assertIn("rows %d-%d, %d (steps 12-19)" % (rows[0], rows[-2], rows[-1]), warnings)
        self.assertIn("CASE.SOL, columns 13-19 (dt): a field of asterisks", warnings)
        self.assertIn("drawn against the time-step number", warnings)
        self.assertIn("oil_rate is printed as 0.0 throughout CASE.SUM", warnings)
        x_label, panels = self.tool.summary_panels(folder)
        self.assertTrue(x_label.startswith("time step"))
        xs = next(kept[0][3] for title, _, kept in panels if title == "average pressure")
        self.assertEqual(xs, d["step"])
        self.assertTrue(is_png(os.path.join(folder, "summary.png")))

    def test_boxes_between_step_lines(self):
        # Lines that are not step lines (a box, a line of the right width that holds no numbers)
        # end nothing: the step lines after them are read; a step number of asterisks (a run
        # beyond 9,999 steps) is a fault, its line kept.
        head = [" TIME  TIME", " ---- ------ -------- " + "-" * 109]
        step = "%5s%7s%9s" + "%11s" * 10
        lines = head + [
            step % ("1", "1.", "4000.", "0.", "0.", "0.", "10.0", "0.0", "5.0", "0.", "0.",
                    "0.0", "0.0"),
            "1", "     I  ALL OF THE PRODUCTION WELLS ARE BEING SHUTIN DUE   I",
            " " + "x" * 130,
            step % ("****", "2.", "3990.", "10.", "0.", "5.", "10.0", "0.0", "5.0", "0.", "0.",
                    "0.0", "0.0"),
            "", " ***     SIMULATOR RUN COMPLETED NORMALLY      ***"]
        path = os.path.join(self.tmp, "boxes.SUM")
        with open(path, "w", newline="") as f:
            f.write("\r\n".join(lines) + "\r\n")
        faults = []
        d = self.tool.read_summary(path, faults)
        self.assertEqual(d["time"], [1.0, 2.0])
        self.assertEqual(d["row"], [3, 7])
        self.assertEqual([(f.row, f.first, f.last, f.field, f.text) for f in faults],
                         [(7, 2, 5, "step", "****")])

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
        first = self.check_assimilation_panels(folder, runs=1)

        # A rerun in the same folder appends to the series: the plot draws the last run alone,
        # the same as the first, and says so.
        done = subprocess.run([ASSIMCTL], cwd=folder, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=500)
        self.assertEqual(done.returncode, 0)
        with open(os.path.join(folder, "Inj_Pwf.out")) as f:
            self.assertEqual(len([l for l in f if l.strip()]), 6)
        self.assertEqual(self.check_assimilation_panels(folder, runs=2), first)
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            self.assertEqual(self.tool.main(["plot_run.py", folder]), 0)
        self.assertIn("Inj_Pwf.out holds 2 runs, Prod1_WOPR.out holds 2 runs", out.getvalue())
        self.assertIn("the last run is drawn", out.getvalue())

        # Without Obsv_Data.dat the observed values come from the series (liquid: oil + water),
        # and a note says so.
        os.rename(os.path.join(folder, "Obsv_Data.dat"), os.path.join(folder, "Obsv.saved"))
        notes = []
        _, _, panels = self.tool.assimilation_panels(folder, notes)
        self.assertTrue(notes[0].startswith("Obsv_Data.dat does not hold"), notes)
        for panel, saved in zip(panels, first):
            for value, observed in zip(panel["observed"], saved["observed"]):
                self.assertAlmostEqual(value, observed, delta=0.0015)

    def check_assimilation_panels(self, folder, runs):
        """The panels of assimilation.png: what the update matches, against the observations of
        Obsv_Data.dat, with the ensemble of each time named. Returns the panels."""
        notes = []
        times, sources, panels = self.tool.assimilation_panels(folder, notes)
        self.assertEqual(times, [30.0, 60.0, 90.0])
        self.assertEqual(sources, ["starting ensemble", "ensemble updated at 30 days",
                                   "ensemble updated at 60 days"])
        self.assertEqual([p["name"] for p in panels],
                         ["Inj_Pwf"] + ["Prod%d_liquid" % p for p in range(1, 5)] +
                         ["Prod%d_WWPR" % p for p in range(1, 5)])
        self.assertFalse(any("oil rate" in p["title"] for p in panels))
        self.assertEqual(len(notes), 1 if runs > 1 else 0, notes)

        def last_rows(name):  # the series' last three lines, by words
            with open(os.path.join(folder, name)) as f:
                return [[float(w) for w in l.split()] for l in f if l.strip()][-3:]

        with open(os.path.join(folder, "Obsv_Data.dat")) as f:
            observations = [[float(w) for w in l.split()] for l in f if l.strip()]
        self.assertEqual(len(observations), 3)
        by_name = {p["name"]: p for p in panels}
        pressure = by_name["Inj_Pwf"]
        self.assertEqual((pressure["unit"], pressure["sigma"]), ("PSIA", 50.0))
        self.assertEqual(pressure["observed"], [r[0] for r in observations])
        self.assertEqual(pressure["members"],
                         [[r[1 + n] for r in last_rows("Inj_Pwf.out")] for n in range(10)])
        for p in range(1, 5):
            water, oil = last_rows("Prod%d_WWPR.out" % p), last_rows("Prod%d_WOPR.out" % p)
            liquid, wwpr = by_name["Prod%d_liquid" % p], by_name["Prod%d_WWPR" % p]
            # Obsv_Data.dat: the injector's pressure, then each producer's water and liquid.
            self.assertEqual(wwpr["observed"], [r[2 * p - 1] for r in observations])
            self.assertEqual(liquid["observed"], [r[2 * p] for r in observations])
            self.assertEqual(wwpr["members"], [[r[1 + n] for r in water] for n in range(10)])
            for n in range(10):
                for t in range(3):
                    self.assertAlmostEqual(liquid["members"][n][t],
                                           oil[t][1 + n] + water[t][1 + n], places=9)
            # The observed liquid is the observed oil and water of the series, to their print.
            for t in range(3):
                self.assertAlmostEqual(liquid["observed"][t], oil[t][-1] + water[t][-1],
                                       delta=0.0015)
            self.assertEqual((liquid["sigma"], wwpr["sigma"]), (30.0, 30.0))
            self.assertEqual((liquid["unit"], wwpr["unit"]), ("STB/D", "BWPD"))
        return panels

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
