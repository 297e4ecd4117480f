#!/usr/bin/env python3
"""docs/deck-language.md against the program: its complete decks run to a normal end with oil in
place, its recurrent example runs as the text says, its table of frequency flags matches what
CASE.PRN prints for each flag, every card it calls refused ends a run with status 1, and every
card it calls read without effect leaves CASE.SUM byte for byte as it is. Its tables of the
iterative solver's defaults and of the time-step defaults are those CASE.PRN prints, its
restart, reopening and flow-table examples run as it says.

    deck_guide_test.py SOURCE_DIR KOVRA_RUN
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

from doc_tables import table_after

SOURCE = os.path.abspath(sys.argv.pop(1))
PROGRAM = os.path.abspath(sys.argv.pop(1))
GUIDE = os.path.join(SOURCE, "docs", "deck-language.md")


def guide_text():
    with open(GUIDE) as f:
        return f.read()


def fenced(text, info):
    """The bodies of the fenced blocks whose info string is `info`, in order."""
    return re.findall(r"^```" + info + r"\n(.*?)^```$", text, re.S | re.M)


def example_lines(cell):
    """The deck lines of an example cell: code spans joined by <br>."""
    return [part.strip().strip("`") for part in cell.split("<br>")]


# The density labels of CASE.PRN and their factors to kg/m3.
TO_KG_M3 = {"SP. GR.": 999.0, "GAS GRAV.": 1.222, "KG/M**3": 1.0, "G/CC": 1000.0}


def decks():
    """The complete decks of the guide by unit set."""
    out = {}
    for body in fenced(guide_text(), "deck"):
        unit = re.search(r"^UNITS +(\w+)", body, re.M).group(1)
        out[unit] = body
    return out


# Where an example of each section goes in the ENGLISH deck: (line it goes by, before or after).
ANCHORS = {
    "header": ("MODELSIZE", "before"),
    "output control": ("MODELSIZE", "after"),
    "rock-fluid": ("RCOMPRESS", "before"),
    "equilibration": ("UNDERSATEQ1", "after"),
    "grid": ("TIME 0.0", "before"),
    "recurrent": ("TIME 30.0", "after"),
}


def with_header_card(deck, card):
    """The deck with a header card put before FORMULATION, where the header's order has it."""
    lines = deck.splitlines()
    at = next(i for i, line in enumerate(lines) if line.startswith("FORMULATION"))
    return "\n".join(lines[:at] + [card] + lines[at:]) + "\n"


def with_example(deck, section, example):
    """The deck with the example's lines put into the section; a header card the deck already
    holds is replaced."""
    lines = deck.splitlines()
    first = example[0].split()[0]
    if section == "header":
        for i, line in enumerate(lines):
            if line.split()[0] == first:
                return "\n".join(lines[:i] + example + lines[i + 1:]) + "\n"
    anchor, where = ANCHORS[section]
    at = next(i for i, line in enumerate(lines) if line.startswith(anchor))
    if where == "after":
        at += 1
    return "\n".join(lines[:at] + example + lines[at:]) + "\n"


class Run:
    def __init__(self, deck, files=None, links=None):
        """Runs the deck in a fresh folder that also holds `files` (name: text) and `links`
        (name: the file it leads to)."""
        self.dir = tempfile.mkdtemp(prefix="deck_guide_")
        with open(os.path.join(self.dir, "KOVRA.deck"), "w") as f:
            f.write(deck)
        for name, text in (files or {}).items():
            with open(os.path.join(self.dir, name), "w") as f:
                f.write(text)
        for name, target in (links or {}).items():
            os.symlink(target, os.path.join(self.dir, name))
        p = subprocess.run([PROGRAM], cwd=self.dir, stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, text=True, timeout=120)
        self.status = p.returncode
        self.terminal = p.stdout

    def read(self, name):
        with open(os.path.join(self.dir, name), "rb") as f:
            return f.read()

    def text(self, name):
        return self.read(name).decode("latin-1").replace("\r\n", "\n")

    def sum_steps(self):
        """The step lines of CASE.SUM as (step, time, pressure, oil rate, water rate)."""
        steps = []
        for line in self.text("CASE.SUM").splitlines():
            if len(line) == 131 and line[1:5].strip().isdigit():
                steps.append((int(line[1:5]), float(line[5:12]), float(line[12:21]),
                              float(line[54:65]), float(line[65:76])))
        return steps

    def close(self):
        shutil.rmtree(self.dir, ignore_errors=True)


class DeckGuide(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.decks = decks()
        cls.base = Run(cls.decks["ENGLISH"])

    @classmethod
    def tearDownClass(cls):
        cls.base.close()

    def test_a_complete_deck_per_unit_set_runs_with_its_densities_and_oil_in_place(self):
        self.assertEqual(sorted(self.decks), ["ENGLISH", "LAB", "METRIC", "SI"])
        for unit, deck in self.decks.items():
            with self.subTest(unit=unit):
                run = Run(deck)
                try:
                    self.assertEqual(run.status, 0, run.terminal)
                    self.assertIn("KOVRA_RUN: completed", run.terminal)
                    prn = run.text("CASE.PRN")
                    # Densities that fluids have, after conversion from the unit the set
                    # expects (the label CASE.PRN prints beside each value) to kg/m3.
                    for what, low, high in (("SURFACE DENSITY", 400.0, 2000.0),
                                            ("SURFACE DENSITY OF STK OIL", 400.0, 2000.0),
                                            ("GAS DENSITY", 0.1, 5.0)):
                        m = re.search("^ +" + re.escape(what) + r" +\((.*?)\) +([0-9.E+-]+) *$",
                                      prn, re.M)
                        self.assertTrue(m, what)
                        kg_m3 = float(m.group(2)) * TO_KG_M3[m.group(1).strip()]
                        self.assertTrue(low <= kg_m3 <= high, "%s: %s (%s) is %g kg/m3"
                                        % (unit, what, m.group(1), kg_m3))
                    at = prn.index("TOTAL SURFACE VOLUMES INITIALLY IN PLACE")
                    oil = re.search(r"^ +OIL +\(.*?\) +([0-9.E+-]+)", prn[at:], re.M)
                    self.assertGreater(float(oil.group(1)), 0.0, unit + ": no oil in place")
                finally:
                    run.close()

    def test_the_recurrent_example_runs_as_described(self):
        example = fenced(guide_text(), "recurrent")
        self.assertEqual(len(example), 1)
        static = self.decks["ENGLISH"].split("\nTIME ", 1)[0]
        run = Run(static + "\n" + example[0])
        try:
            self.assertEqual(run.status, 0, run.terminal)
            # 10 STB/D for 31 days, then 5 STB/D for 28 days.
            self.assertRegex(run.terminal, r"completed 59\.00 DAYS .* oil 450 STB")
        finally:
            run.close()

    def test_the_iterative_solver_defaults_are_those_case_prn_prints(self):
        rows = table_after(guide_text(), "`EQNSOLVER CGL P1 P2 P3 P4 P5` chooses")
        self.assertEqual([r[0] for r in rows], ["P1", "P2", "P3", "P4", "P5"])
        default = {r[0]: float(r[2].split()[0]) for r in rows}
        run = Run(with_header_card(self.decks["ENGLISH"], "EQNSOLVER CGL"))
        try:
            self.assertEqual(run.status, 0, run.terminal)
            prn = run.text("CASE.PRN")
            self.assertIn("CGL ITERATIVE SOLVER WILL BE USED", prn)
            for label, number in (("MAXIMUM NUMBER OF ITERATIONS", "P1"),
                                  ("MAXIMUM RESIDUAL FOR CONVERGENCE", "P2"),
                                  ("NUMBER OF ORTHOGONALIZATIONS", "P3"),
                                  ("ORDER AND FILL TYPE FLAG", "P4")):
                printed = re.search(label + r" \.+ *(\S+)", prn).group(1)
                self.assertAlmostEqual(float(printed), default[number], places=6, msg=label)
        finally:
            run.close()

    def test_the_time_step_defaults_are_those_case_prn_prints(self):
        rows = table_after(guide_text(), "Without `TSSET` and `TSLIM` cards the first step")
        expected = {}
        for sets, unit, first, smallest, largest in rows:
            for name in sets.split(", "):
                expected[name] = [float(v.replace(",", "")) for v in (first, smallest, largest)]
        self.assertEqual(sorted(expected), ["ENGLISH", "LAB", "METRIC", "SI"])
        for name, (first, smallest, largest) in expected.items():
            with self.subTest(unit=name):
                # The static sections alone, run for two first steps; NRCONVTOL # changes
                # nothing and prints the limits in force.
                static = self.decks[name].split("\nTIME ", 1)[0]
                run = Run(static + "\nTIME 0.0\nNRCONVTOL #\nTIME %r\nSTOP\n" % (2 * first))
                try:
                    self.assertEqual(run.status, 0, run.terminal)
                    prn = run.text("CASE.PRN").splitlines()
                    at = next(i for i, l in enumerate(prn) if "TIME STEP SELECTION PARAMETERS" in l)
                    values = next(l for l in prn[at + 1:] if re.match(r" +[0-9*]", l))
                    # 5X, then DTMIN and DTMAX as F10.3 (an SI maximum overflows the field).
                    for field, want in ((values[5:15], smallest), (values[15:25], largest)):
                        if "*" not in field:
                            self.assertAlmostEqual(float(field), want, places=3)
                    step = re.search(r"TIME STEP SIZE += +([0-9.]+)", "\n".join(prn))
                    self.assertAlmostEqual(float(step.group(1)), first, places=2)
                finally:
                    run.close()

    def test_the_lab_deck_without_its_tslim_card_stops_at_its_first_cut(self):
        lines = self.decks["LAB"].splitlines()
        self.assertIn("TSLIM 0.001 10.0", lines)
        # Newton iterations that cannot converge: every step is cut.
        at = lines.index("TIME 0.0") + 1
        failing = lines[:at] + ["NRCONVPARM 1 1 0.1 100.0"] + lines[at:]
        for keep, stops_below_minimum in ((False, True), (True, False)):
            with self.subTest(tslim=keep):
                deck = [l for l in failing if keep or not l.startswith("TSLIM")]
                run = Run("\n".join(deck) + "\n")
                try:
                    self.assertEqual(run.status, 2, run.terminal)
                    self.assertEqual("TIME STEP IS CUT BELOW MINIMUM VALUE" in run.text("CASE.DBG"),
                                     stops_below_minimum)
                finally:
                    run.close()

    def test_a_restart_starts_from_the_point_of_its_step_read_from_fort_4(self):
        deck = with_example(self.decks["ENGLISH"], "output control", ["RESTARTFREQ 2"])
        first = Run(deck)
        second = None
        try:
            self.assertEqual(first.status, 0, first.terminal)
            prn = first.text("CASE.PRN")
            written = [int(n) for n in re.findall(r"RESTART RECORD WRITTEN AT ITIME +(\d+)", prn)]
            # Step 0 and each time card's last step (the steps of CASE.SUM).
            steps = first.sum_steps()
            at_30 = next(s for s, t, *_ in steps if t == 30.0)
            self.assertEqual(written[:2], [0, at_30])
            # The same deck restarted from that step, its old restart file fort.4.
            second = Run(with_header_card(deck, "RESTART %d 1" % at_30),
                         links={"fort.4": os.path.join(first.dir, "CASE.RST")})
            self.assertEqual(second.status, 0, second.terminal)
            # The steps after the point are the first run's.
            self.assertEqual(second.sum_steps(), [s for s in steps if s[0] > at_30])
        finally:
            first.close()
            if second:
                second.close()

    def test_a_shut_in_well_reopens_with_its_rate_card(self):
        example = fenced(guide_text(), "reopen")
        self.assertEqual(len(example), 1)
        static = self.decks["ENGLISH"].split("\nTIME ", 1)[0]
        run = Run(static + "\n" + example[0])
        try:
            self.assertEqual(run.status, 0, run.terminal)
            # 10 STB/D for 31 days, shut 28 days, 10 STB/D for 31 days.
            self.assertRegex(run.terminal, r"completed 90\.00 DAYS .* oil 620 STB")
        finally:
            run.close()

    def test_the_flow_table_example_runs_at_its_well_head_pressure(self):
        table = fenced(guide_text(), r"fort\.21")
        example = fenced(guide_text(), "flowtab")
        self.assertEqual((len(table), len(example)), (1, 1))
        static = self.decks["ENGLISH"].split("\nTIME ", 1)[0]
        run = Run(static + "\n" + example[0], {"fort.21": table[0]})
        try:
            self.assertEqual(run.status, 0, run.terminal)
            self.assertIn("1 FLOW TABLES WERE READ.", run.text("CASE.DBG"))
            steps = run.sum_steps()
            # First the table's largest rate (200 STB/D of liquid), then less and less, until
            # the reservoir nears the 2000 psia that the table needs at rate 0.
            self.assertAlmostEqual(steps[0][3] + steps[0][4], 200.0, delta=0.1)
            self.assertLess(steps[-1][3] + steps[-1][4], 1.0)
            self.assertTrue(2000.0 < steps[-1][2] < 2100.0, steps[-1])
            # Without the file the run stops.
            bare = Run(static + "\n" + example[0])
            try:
                self.assertEqual(bare.status, 1, bare.terminal)
                self.assertIn("FLOW TABLE NUMBER ( 1 ) EXCEEDS THE NUMBER OF TABLES READ.",
                              bare.terminal)
            finally:
                bare.close()
        finally:
            run.close()

    def test_the_frequency_flags_are_those_case_prn_prints(self):
        rows = table_after(guide_text(), "The flag IFLAG of a FREQ card")
        self.assertEqual([r[0] for r in rows], ["0", "1", "2", "3", "4"])
        for flag, _, says in rows:
            with self.subTest(flag=flag):
                run = Run(with_example(self.decks["ENGLISH"], "output control",
                                       ["MAPFREQ %s 5" % flag]))
                try:
                    self.assertEqual(run.status, 0, run.terminal)
                    prn = run.text("CASE.PRN").splitlines()
                    at = next(i for i, line in enumerate(prn) if "PRINTER MAPS ...." in line)
                    printed = " ".join(prn[at + 1].lstrip("+").split())
                    self.assertEqual(printed, says.replace(" n ", " 5 "))
                finally:
                    run.close()

    def test_refused_cards_end_the_run_with_status_1(self):
        rows = table_after(guide_text(), "The readers refuse these cards")
        self.assertGreater(len(rows), 5)
        for card, section, example, says in rows:
            with self.subTest(card=card):
                run = Run(with_example(self.decks["ENGLISH"], section, example_lines(example)))
                try:
                    self.assertEqual(run.status, 1, run.terminal)
                    self.assertIn(says, run.text("CASE.DBG"))
                finally:
                    run.close()

    def test_cards_without_effect_leave_case_sum_unchanged(self):
        rows = table_after(guide_text(), "These cards are read and checked")
        self.assertGreater(len(rows), 10)
        expected = self.base.read("CASE.SUM")
        self.assertEqual(self.base.status, 0)
        for card, section, example in rows:
            with self.subTest(card=card):
                lines = example_lines(example)
                deck = with_example(self.decks["ENGLISH"], section, lines)
                run = Run(deck)
                try:
                    self.assertEqual(run.status, 0, run.terminal)
                    # The card was read: CASE.DBG echoes it and holds no error box.
                    dbg = run.text("CASE.DBG")
                    self.assertIn(" " + lines[0], dbg)
                    self.assertNotIn("ERROR", dbg)
                    self.assertEqual(run.read("CASE.SUM"), expected)
                finally:
                    run.close()

    def test_a_pressure_beyond_the_fluid_tables_is_refused_in_every_unit_set(self):
        # MAXBHPINJ at 1E300 (in the set's pressure unit), in the first block and in a later
        # one: the card's error box and status 1, where the injector's rates used to become NaN.
        for unit, deck in self.decks.items():
            lines = deck.splitlines()
            card = next(i for i, line in enumerate(lines) if line.startswith("MAXBHPINJ"))
            later = next(i for i, line in enumerate(lines)
                         if line.startswith("TIME") and float(line.split()[1]) > 0.0)
            variants = {
                "first block": lines[:card] + ["MAXBHPINJ INJ 1E300"] + lines[card + 1:],
                "later block": lines[:later + 1] + ["MAXBHPINJ INJ 1E300"] + lines[later + 1:],
            }
            for block, changed in variants.items():
                with self.subTest(unit=unit, block=block):
                    run = Run("\n".join(changed) + "\n")
                    try:
                        self.assertEqual(run.status, 1, run.terminal)
                        self.assertRegex(run.text("CASE.DBG"),
                                         r"\n MAXBHPINJ CARD: PRESSURE  0\.100000000000000E\+301 BEYOND THE LIMIT .*\n"
                                         r" \(TEN TIMES THE HIGHEST PRESSURE OF THE FLUID TABLES\)\n")
                        self.assertIn(": MAXBHPINJ INJ 1E300\n", run.terminal)
                    finally:
                        run.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
