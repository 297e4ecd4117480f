#!/usr/bin/env python3
"""docs/driver.md against the programs: the files it quotes are the example's, its table of the
statements of Parameters.inc follows the example's file and its fixed values are enforced, the
well cards it quotes stand in the decks the driver writes, its case of one's own runs as the text
says, and what it says of the example's injector pressure and water rates holds.

    driver_guide_test.py SOURCE_DIR DRIVER_BUILD_DIR

DRIVER_BUILD_DIR holds assimctl, the KOVRA_RUN beside it and assimctl_example.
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
BIN = os.path.abspath(sys.argv.pop(1))
GUIDE = os.path.join(SOURCE, "docs", "driver.md")
EXAMPLE = os.path.join(SOURCE, "examples", "driver")
INPUTS = ["Parameters.inc", "Truncation_map.dat", "Y1_ENSEMBLE.out", "Y2_ENSEMBLE.out",
          "PERM_ENSEMBLE.out", "POROSITY_ENSEMBLE.out", "FACIES_MAP_ENSEMBLE.out",
          "REF_PRODUCTION.OUT"]


def guide_text():
    with open(GUIDE, encoding="utf-8") as f:
        return f.read()


def fenced(text, info):
    """The bodies of the fenced blocks whose info string is `info` (indented blocks too)."""
    blocks = []
    for m in re.finditer(r"^( *)```" + info + r"\n(.*?)^\1```$", text, re.S | re.M):
        indent = len(m.group(1))
        blocks.append("".join(line[indent:] + "\n" for line in m.group(2).splitlines()))
    return blocks


def section(text, heading):
    at = text.index("\n## " + heading)
    end = text.find("\n## ", at + 1)
    return text[at:] if end < 0 else text[at:end]


def read_text(path):
    with open(path, "rb") as f:
        return f.read().decode("latin-1").replace("\r\n", "\n")


def numbers(line):
    return [float(w) for w in line.split()]


def run_assimctl(folder):
    """assimctl in `folder`; its status and its terminal text."""
    p = subprocess.run([os.path.join(BIN, "assimctl")], cwd=folder, stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT, timeout=900)
    return p.returncode, p.stdout.decode("latin-1")


class DriverGuide(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="driver_guide_")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def example_folder(self):
        folder = tempfile.mkdtemp(prefix="example_", dir=self.dir)
        for name in INPUTS:
            shutil.copy(os.path.join(EXAMPLE, name), folder)
        return folder

    def test_the_quoted_files_are_the_examples(self):
        text = guide_text()
        for info, name in (("parameters", "Parameters.inc"), ("truncation", "Truncation_map.dat"),
                           ("reference", "REF_PRODUCTION.OUT")):
            with self.subTest(file=name):
                quoted = fenced(text, info)
                self.assertEqual(len(quoted), 1)
                whole = read_text(os.path.join(EXAMPLE, name))
                self.assertTrue(whole.startswith(quoted[0]), name)
                if name != "REF_PRODUCTION.OUT":
                    self.assertEqual(whole, quoted[0])

    def test_the_statement_table_follows_the_example_file(self):
        rows = table_after(guide_text(), "The statements, their meaning")
        self.assertEqual([r[0] for r in rows], [str(n) for n in range(1, 23)])
        data = [line for line in read_text(os.path.join(EXAMPLE, "Parameters.inc")).splitlines()
                if not line.startswith("!")]
        self.assertEqual(len(data), 22)
        for row, line in zip(rows, data):
            with self.subTest(statement=row[0]):
                words = re.findall(r"[a-z_][a-z0-9_]+", row[1])
                self.assertTrue(any(w in line for w in words), (row[1], line))

    def test_a_fixed_count_of_the_table_is_enforced(self):
        rows = table_after(guide_text(), "The statements, their meaning")
        fixed = [(int(r[0]), r[3]) for r in rows if re.fullmatch(r"\d+", r[3])]
        self.assertEqual([n for n, _ in fixed], [4, 7, 10, 16])
        for number, value in fixed:
            with self.subTest(statement=number):
                folder = self.example_folder()
                path = os.path.join(folder, "Parameters.inc")
                lines = read_text(path).splitlines()
                data = [i for i, line in enumerate(lines) if not line.startswith("!")]
                at = data[number - 1]
                self.assertTrue(lines[at].startswith(value + " "), lines[at])
                lines[at] = str(int(value) + 1) + lines[at][len(value):]
                with open(path, "w") as f:
                    f.write("\n".join(lines) + "\n")
                status, terminal = run_assimctl(folder)
                self.assertEqual(status, 1, terminal)
                self.assertFalse(os.path.exists(os.path.join(folder, "KOVRA.deck")))

    def test_the_case_of_ones_own_runs_as_described(self):
        text = guide_text()
        steps = section(text, "A case of one's own")
        script = fenced(steps, "sh")
        self.assertEqual(len(script), 1)
        m = re.search(r"--grid (\d+)x(\d+)x(\d+) --members (\d+) --times ([\d.,]+)", script[0])
        nx, ny, nz, ne = (int(m.group(n)) for n in range(1, 5))
        times = [float(t) for t in m.group(5).split(",")]
        os.makedirs(os.path.join(self.dir, "build"))
        os.symlink(BIN, os.path.join(self.dir, "build", "driver"))
        p = subprocess.run(["bash", "-e", "-c", script[0]], cwd=self.dir, stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, timeout=900)
        terminal = p.stdout.decode("latin-1")
        self.assertEqual(p.returncode, 0, terminal[-3000:])
        case = os.path.join(self.dir, "mycase")
        # "This case runs 14 simulator runs ... Inj_Pwf.out then holds two lines of eight values".
        said = re.search(r"This case runs (\d+) simulator runs .*? holds (\w+) lines of (\w+) values",
                         steps, re.S)
        words = {"two": 2, "three": 3, "four": 4, "six": 6, "seven": 7, "eight": 8, "nine": 9}
        self.assertEqual(terminal.count("KOVRA_RUN: completed"), int(said.group(1)))
        self.assertEqual(int(said.group(1)), len(times) + ne * len(times))
        series = read_text(os.path.join(case, "Inj_Pwf.out")).splitlines()
        self.assertEqual(len(series), words[said.group(2)])
        self.assertEqual([numbers(s)[0] for s in series], times)
        for line in series:
            self.assertEqual(len(numbers(line)), words[said.group(3)])
        first = [l for l in read_text(os.path.join(case, "Parameters.inc")).splitlines()
                 if not l.startswith("!")][0]
        self.assertEqual(numbers(first[:25]), [nx, ny, nz])
        self.assertIn(" Successfully assimilated current data, output results...",
                      read_text(os.path.join(case, "assimctl.log")))
        # The well cards of the guide stand, in their order, in the deck the driver wrote.
        deck = [l.rstrip() for l in read_text(os.path.join(case, "KOVRA.deck")).splitlines()]
        wells = fenced(text, "wells")
        self.assertEqual(len(wells), 1)
        at = 0
        for card in wells[0].splitlines():
            self.assertIn(card, deck[at:], card)
            at = deck.index(card, at) + 1

    def test_the_example_injector_sits_at_its_limit_and_water_is_not_yet_produced(self):
        text = section(guide_text(), "The driver's decks")
        limit = float(re.search(r"MAXBHPINJ +INJ +([\d.]+)", text).group(1))
        self.assertIn("held at %s psia" % format(int(limit), ","), text)
        said = re.search(r"In the example (\d+) of the (\d+) starting members sit at the limit at\s+"
                         r"(\d+) days \(the observed pressure is ([\d,]+) psia\)", text)
        folder = self.example_folder()
        status, terminal = run_assimctl(folder)
        self.assertEqual(status, 0, terminal[-3000:])
        series = [numbers(l) for l in read_text(os.path.join(folder, "Inj_Pwf.out")).splitlines()]
        self.assertEqual(series[0][0], float(said.group(3)))
        members = series[0][1:-1]
        self.assertEqual(len(members), int(said.group(2)))
        self.assertEqual(sum(v == limit for v in members), int(said.group(1)))
        self.assertEqual(round(series[0][-1]), int(said.group(4).replace(",", "")))
        # "most members stay there at 60 and 90 days"
        for line in series[1:]:
            self.assertGreater(sum(v == limit for v in line[1:-1]), len(line[1:-1]) // 2, line)
        # "the producers' water rates are between 0.01 and 0.06 STB/D"
        low, high = (float(v) for v in re.search(r"between ([\d.]+) and ([\d.]+) STB/D", text).groups())
        for p in range(1, 5):
            for line in read_text(os.path.join(folder, "Prod%d_WWPR.out" % p)).splitlines():
                for v in numbers(line)[1:]:
                    self.assertTrue(low <= v <= high, (p, line))
        # Kalman21.out: nfcsobs lines of nfcsobs values per facies update.
        kalman = read_text(os.path.join(folder, "Kalman21.out")).splitlines()
        self.assertTrue(kalman and len(kalman) % 5 == 0)
        for line in kalman:
            self.assertEqual(len(numbers(line)), 5)


if __name__ == "__main__":
    unittest.main()
