#!/usr/bin/env python3
"""bench/summary_reader.py on summary files this test writes in the format, and, when the peer
simulator is installed, on the files it writes for the published base deck (through the
benchmark's own peer run).

    summary_reader_test.py SOURCE_DIR
"""
import math
import os
import shutil
import struct
import sys
import tempfile
import unittest

SOURCE = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else \
    os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
sys.path.insert(0, os.path.join(SOURCE, "bench"))
import summary_reader  # noqa: E402


def record(payload):
    return struct.pack(">i", len(payload)) + payload + struct.pack(">i", len(payload))


def array(name, kind, values):
    """One array as the format frames it: a header record, then data records of at most 1000
    numbers or 105 strings."""
    out = record(name.ljust(8).encode() + struct.pack(">i", len(values)) + kind.encode())
    if kind in ("CHAR",) or kind.startswith("C0"):
        size = 8 if kind == "CHAR" else int(kind[2:])
        per, enc = 105, [v.ljust(size).encode() for v in values]
    else:
        code = {"INTE": "i", "REAL": "f", "DOUB": "d"}[kind]
        per, enc = 1000, [struct.pack(">" + code, v) for v in values]
    for i in range(0, len(enc), per):
        out += record(b"".join(enc[i:i + per]))
    return out


# 1,003 vectors, so that KEYWORDS (105 strings a record) and PARAMS (1000 numbers a record)
# both span several data records.
KEYS = [("TIME", ":+:+:+:+", 0, "DAYS"), ("FOPR", ":+:+:+:+", 0, "STB/DAY"),
        ("WBHP", "PROD", 0, "PSIA")] + \
    [("BPR", ":+:+:+:+", n, "PSIA") for n in range(1, 1001)]
# (ministep, time): two steps end on day 365, the last one counts.
STEPS = [(0, 31.0), (1, 200.0), (2, 365.0), (3, 365.0), (4, 730.0)]


def write_case(folder, names_kind="WGNAMES", params_length=None, cut=0):
    spec = array("DIMENS", "INTE", [len(KEYS), 10, 10, 3, 0, -1])
    spec += array("KEYWORDS", "CHAR", [k[0] for k in KEYS])
    if names_kind == "WGNAMES":
        spec += array("WGNAMES", "CHAR", [k[1] for k in KEYS])
    else:
        spec += array("NAMES", "C016", [k[1] for k in KEYS])
    spec += array("NUMS", "INTE", [k[2] for k in KEYS])
    spec += array("UNITS", "CHAR", [k[3] for k in KEYS])
    data = array("SEQHDR", "INTE", [0])
    for ministep, t in STEPS:
        values = [t, 1000.0 + ministep, 3000.0 - t] + [float(n) + t for n in range(1, 1001)]
        data += array("MINISTEP", "INTE", [ministep])
        data += array("PARAMS", "REAL", values[:params_length])
    if cut:
        data = data[:-cut]
    smspec = os.path.join(folder, "CASE.SMSPEC")
    with open(smspec, "wb") as f:
        f.write(spec)
    with open(os.path.join(folder, "CASE.UNSMRY"), "wb") as f:
        f.write(data)
    return smspec


class WrittenFiles(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="kovra-summary-")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def test_vectors_by_keyword_name_and_number(self):
        for names_kind in ("WGNAMES", "NAMES"):
            with self.subTest(names=names_kind):
                s = summary_reader.Summary(write_case(self.folder, names_kind))
                self.assertEqual(len(s.keys), len(KEYS))
                self.assertEqual(s.keys[1], ("FOPR", "", 0))
                self.assertEqual(s.units[2], "PSIA")
                self.assertEqual([m for m, _ in s.steps], [0, 1, 2, 3, 4])
                self.assertEqual(s.series("TIME"), [t for _, t in STEPS])
                self.assertEqual(s.series("WBHP", "PROD")[-1], 3000.0 - 730.0)
                # The last vector sits in the second data record of PARAMS.
                self.assertEqual(s.series("BPR", num=1000), [1000.0 + t for _, t in STEPS])
                self.assertFalse(s.has("WBHP", "INJ"))
                with self.assertRaises(KeyError):
                    s.index("FGOR")

    def test_value_at_a_time_is_the_last_step_ending_there(self):
        s = summary_reader.Summary(write_case(self.folder))
        self.assertEqual(s.at_time("FOPR", 365.0), 1003.0)
        self.assertEqual(s.at_time("FOPR", 730.0), 1004.0)
        self.assertIsNone(s.at_time("FOPR", 1095.0))

    def test_damaged_files_are_refused(self):
        cases = {"truncated": {"cut": 3},
                 "the last data record missing": {"cut": 20},
                 "PARAMS shorter than the vectors": {"params_length": 10}}
        for what, damage in cases.items():
            with self.subTest(what):
                with self.assertRaises(summary_reader.SummaryError):
                    summary_reader.Summary(write_case(self.folder, **damage))

    def test_end_marker_must_match_the_length(self):
        path = os.path.join(self.folder, "BAD.SMSPEC")
        good = array("KEYWORDS", "CHAR", ["TIME"])
        with open(path, "wb") as f:
            f.write(good[:-1] + b"\x07")
        with self.assertRaises(summary_reader.SummaryError):
            summary_reader.read_arrays(path)


class PeerBaseDeck(unittest.TestCase):
    """The peer's own files for the published 300-cell deck, read through the benchmark."""

    def test_peer_answers_at_the_report_years(self):
        flow = shutil.which("flow")
        if flow is None:
            self.skipTest("the peer simulator (flow) is not installed")
        import run_bench
        folder = tempfile.mkdtemp(prefix="kovra-summary-peer-")
        self.addCleanup(shutil.rmtree, folder, True)
        res = run_bench.run_peer(flow, os.path.join(run_bench.PEER_DIR, "SPE1CASE2.DATA"),
                                 os.path.join(folder, "base-peer"), 600)
        self.assertNotIn("error", res)
        series = res["series"]
        self.assertEqual(sorted(series), [1, 2, 5, 10])
        # The published deck asks for no field pressure; the run's copy of it does.
        self.assertTrue(os.path.exists(os.path.join(folder, "base-peer", "SPE1CASE2.DATA")))
        oil, gor, pressure = series[1]
        self.assertEqual(oil, 20000.0)                 # the producer's rate target
        self.assertAlmostEqual(gor, 1.27, delta=0.05)  # the oil's dissolved gas before breakthrough
        self.assertTrue(3000.0 < pressure < 9000.0)
        oil10, gor10, pressure10 = series[10]
        self.assertTrue(0.0 < oil10 < 20000.0 and gor10 > 5.0 and not math.isnan(pressure10))
        s = summary_reader.Summary(os.path.join(folder, "base-peer", "SPE1CASE2.SMSPEC"))
        self.assertAlmostEqual(s.series("TIME")[-1], 3650.0, places=3)
        self.assertEqual(s.units[s.index("FOPR")], "STB/DAY")
        self.assertTrue(s.has("WBHP", "PROD") and s.has("BPR", num=300))


if __name__ == "__main__":
    unittest.main()
