#!/usr/bin/env python3
"""docs/deck-language.md against the program: its complete decks run to a normal end with oil in
place, its recurrent example runs as the text says, its table of frequency flags matches what
CASE.PRN prints for each flag, every card it calls refused ends a run with status 1, and every
card it calls read without effect leaves CASE.SUM byte for byte as it is.

    deck_guide_test.py SOURCE_DIR KOVRA_RUN
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.abspath(sys.argv.pop(1))
PROGRAM = os.path.abspath(sys.argv.pop(1))
GUIDE = os.path.join(SOURCE, "docs", "deck-language.md")


def guide_text():
    with open(GUIDE) as f:
        return f.read()


def fenced(text, info):
    """The bodies of the fenced blocks whose info string is `info`, in order."""
    return re.findall(r"^```" + info + r"\n(.*?)^```$", text, re.S | re.M)


def table_after(text, marker):
    """The rows (lists of cell texts) of the first table after the line holding `marker`."""
    at = text.index(marker)
    rows = []
    for line in text[at:].splitlines()[1:]:
        if line.startswith("|"):
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if not set("".join(cells)) <= set("- "):
                rows.append(cells)
        elif rows:
            break
    return rows[1:]  # without the head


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
    def __init__(self, deck):
        self.dir = tempfile.mkdtemp(prefix="deck_guide_")
        with open(os.path.join(self.dir, "KOVRA.deck"), "w") as f:
            f.write(deck)
        p = subprocess.run([PROGRAM], cwd=self.dir, stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, text=True, timeout=120)
        self.status = p.returncode
        self.terminal = p.stdout

    def read(self, name):
        with open(os.path.join(self.dir, name), "rb") as f:
            return f.read()

    def text(self, name):
        return self.read(name).decode("latin-1").replace("\r\n", "\n")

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
                                         r"\n MAXBHPINJ CARD: PRESSURE  0\.10000\+301 BEYOND THE LIMIT .*\n"
                                         r" \(TEN TIMES THE HIGHEST PRESSURE OF THE FLUID TABLES\)\n")
                        self.assertIn(": MAXBHPINJ INJ 1E300\n", run.terminal)
                    finally:
                        run.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
