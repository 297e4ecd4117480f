#!/usr/bin/env python3
"""Seeded mutation fuzzer of KOVRA_RUN's deck reader and of assimctl's inputs.

  kovra_fuzz.py run    [options]            a campaign: mutated cases, each checked
  kovra_fuzz.py replay [options] FIXTURE... the saved cases, each checked again
  kovra_fuzz.py seeds  [options]            the unmutated inputs of every case kind, each of
                                            which must run to a normal end (status 0)

Every case is made from one seed input and one to three mutations, all drawn from a random
generator seeded with "<seed>:<case number>": the same seed and case number give the same case
on any machine, and one case can be rerun alone (--first N --deck-cases 1). A case passes when
the program ends by itself within the time limit, with status 0, 1 or 2, without a sanitizer
report, (KOVRA_RUN) without a "PreSatDataL.dat" after a status-1 stop and with status 1
whenever a deck reader wrote an ERROR box to CASE.DBG (an ERROR box means a faulty deck), after
a status-0 end without a number that is not finite ("NaN", "Infinity", "Inf") in any file it
wrote, and (assimctl) without such a number in any deck it wrote, whatever its status (the test
double keeps a copy of every deck); a driver shape case (one row, record or count of the driver's
input set made to disagree with its run parameters) passes only with status 1 and the driver's
message "assimctl: wrong shape of" naming the file.

Seeds: examples/*/KOVRA.deck (but those of more than MAX_SEED_CELLS cells) and tests/decks/*.deck,
their recurrent data cut after the first time card past the start so that a sanitizer run takes
well under a second; a flow-table file "fort.21" beside tests/decks/driver_9x9.deck with a
producer held at its well-head pressure through the table; a restart point written by a run of
that deck, restored by a second run of it ("fort.4"; the point is made once per campaign); and
the input files of the driver, a small input set made here that runs to a normal end, run by
assimctl with the test double of KOVRA_RUN beside it (--real-simulator puts the simulator there
instead; a run then takes minutes under the sanitizers).

Four kinds of case start from the unmutated seed decks and carry a check of their own ("expect"):
a line made wider than 80 columns (a value cut at column 80 must stop the run with the line
reader's ERROR box, text after column 80 must draw its WARNING box, blanks there or a long comment
line must change nothing); an output file taken by a folder, a FIFO or a socket (status 1 within
the time limit, no "fort.<n>" file in its place); "blocks", blocks appended whose TSSET and TSLIM
steps are set against the block's length, some after a time card repeating the one before (after
a status-0 end a step must end on every TIME card and none after the last); and a block of damping
limits far below the Newton tolerances after the seed's last time card ("damped": not status 1,
and after a status-0 end no field of asterisks in CASE.SOL). A fifth kind, "foreign", restarts
from the restart seed's point under a deck of another model (status 1 with the restart mismatch
box naming what differs).
The flow-axis cases put the flow-table seed's well-head pressure, ratios and rate inside or
outside each axis of its table ("whp N": status 0 and N WARNING boxes of a WHP outside its axis).

Two kinds check a computation: "relperm" cases give a saturation-table row beyond the end points
a value off the line the run uses there (status 0 and a WARNING box giving both values), and
"unitsets" cases run one segregated deck in ENGLISH and its METRIC copy (the same status and the
same cumulatives).

A failing case is saved in --save as a fixture folder: the mutated files, and "case.txt" with
the program, the seed folder the other files come from ("@driver": the driver's input set made
here) and the mutations made.

"pending.txt" beside this script names the faults that are known and being mended elsewhere: a
campaign case whose mutations match one of its patterns is reported as pending instead of
failing, and a fixture it names is skipped (status 77) on replay.
"""
import argparse
import math
import os
import random
import re
import shutil
import stat
import struct
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

# The values a number becomes: the edges of every range a reader might hold it in.
NUMBERS = ["0", "0.0", "-1", "-1.0", "1E300", "-1E300", "1E309", "-1E309", "1E-300", "1E-320",
           "NaN", "nan", "Inf", "-Inf", "Infinity", "2147483647", "2147483648", "-2147483648",
           "4294967296", "9223372036854775807", "99999999999", "1E38", "3.4E39", "-0.0",
           "1E-45", "65536", "#"]
NUMBER_RE = re.compile(r"(?<![A-Za-z0-9_.])[-+]?(?:\d+\.?\d*|\.\d+)(?:[EeDd][-+]?\d+)?(?![A-Za-z0-9_])")
WORD_RE = re.compile(r"^[A-Z][A-Z0-9_]+")
# Bytes that a careless copy brings into a text file.
BINARY = [b"\x00", b"\x1a", b"\r", b"\t", b"\xff", b"\xc3\xa9", b"\x7f", b"\x0b", b"\x0c"]

KNOWN_STATUSES = {0, 1, 2}
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "ERROR: UndefinedBehaviorSanitizer", "SUMMARY: AddressSanitizer",
                   "SUMMARY: UndefinedBehaviorSanitizer")
# The head lines of the deck readers' ERROR boxes in CASE.DBG.
READER_ERROR_HEADS = (b"====== ERROR: IN INPUT DECK READER:", b"====== ERROR READING RECURRENT DATA")
# The sanitizers end a run with these statuses, which no program of ours uses.
SANITIZER_ENV = {"ASAN_OPTIONS": "exitcode=97:detect_leaks=1:allocator_may_return_null=1",
                 "UBSAN_OPTIONS": "exitcode=98:print_stacktrace=1:halt_on_error=1"}
DRIVER_FILES = ["Parameters.inc", "REF_PRODUCTION.OUT", "Truncation_map.dat",
                "FACIES_MAP_ENSEMBLE.out", "PERM_ENSEMBLE.out", "POROSITY_ENSEMBLE.out",
                "Y1_ENSEMBLE.out", "Y2_ENSEMBLE.out"]
# How often each driver file is chosen: the parameters decide every size.
DRIVER_WEIGHTS = [6, 3, 2, 1, 1, 1, 1, 1]
# A number that is not finite, as the programs write one, standing as a word of its own.
NON_FINITE_RE = re.compile(rb"(?<![A-Za-z0-9_.])[-+]?(?:NaN|Infinity|Inf)(?![A-Za-z0-9_])")
# The numbers a driver case puts into its files besides those of NUMBERS: the edges of a real.
DRIVER_NUMBERS = ["-Infinity", "+Inf", "NAN", "5E-324", "-5E-324", "1.7976931348623157E308", "1E309",
                  "-1E309", "0.0", "-0.0"]


def trimmed_deck(text):
    """The deck up to the first time card past the start, that time at most 30 days, then STOP."""
    out = []
    for line in text.split("\n"):
        if line.startswith("TIME"):
            fields = line.split()
            try:
                days = float(fields[1])
            except (IndexError, ValueError):
                days = 0.0
            if days > 0.0:
                out.append("TIME %s" % min(days, 30.0) if days > 30.0 else line)
                out.append("STOP")
                return "\n".join(out) + "\n"
        out.append(line)
    return text


# A seed deck of more cells than this is left out: one time step of it takes far longer than the
# time limit of a case (the 50,000-cell example takes about a minute per step).
MAX_SEED_CELLS = 10000


def model_cells(text):
    m = re.search(r"^MODELSIZE\s+(\d+)\s+(\d+)\s+(\d+)", text, re.MULTILINE)
    return int(m.group(1)) * int(m.group(2)) * int(m.group(3)) if m else 0


def deck_seeds(source):
    seeds = []
    for sub in sorted(os.listdir(os.path.join(source, "examples"))):
        path = os.path.join(source, "examples", sub, "KOVRA.deck")
        if os.path.isfile(path):
            with open(path, "rb") as f:
                if model_cells(f.read().decode("latin-1")) > MAX_SEED_CELLS:
                    continue
            seeds.append(("examples/%s/KOVRA.deck" % sub, path))
    decks = os.path.join(source, "tests", "decks")
    for name in sorted(os.listdir(decks)):
        if name.endswith(".deck"):
            seeds.append(("tests/decks/" + name, os.path.join(decks, name)))
    out = []
    for label, path in seeds:
        with open(path, "rb") as f:
            text = f.read().decode("latin-1")
        out.append((label, trimmed_deck(text).encode("latin-1")))
    return out


# ---------------------------------------------------------------------------------------------
# The driver's input set: a 45 x 45 x 1 grid (the smallest that holds the fixed completions is
# 41 x 45), three members, observations at 30 and 60 days, every well observing facies 1 in
# region 1 of its cell. With the test double of KOVRA_RUN it runs to a normal end, so that a
# mutation is met by every check of the run, not only the first.

DRIVER_SEED = "@driver"
WELL_X = [25, 9, 9, 41, 41]
WELL_Y = [25, 5, 45, 45, 5]


def crlf(lines):
    return "".join(l + "\r\n" for l in lines).encode("latin-1")


def driver_seed():
    nx, ny, nz, ne, times = 45, 45, 1, 3, [30, 60]
    files = {}
    files["Parameters.inc"] = crlf([
        "! assimctl input set of the fuzzing pass",
        "%d %d %d   nx ny nz" % (nx, ny, nz), "0.0 0.0 0.0   spare reals", "5   nfcsobs", "5   nwell",
        "%d   nobs" % len(times), "1   nextra", "9   prod_data", "14   obsv_data_num", "13   nsim", "3   ncol",
        "1 " + " ".join(map(str, WELL_X)) + "   layer, xfcsobs",
        "1 " + " ".join(map(str, WELL_Y)) + "   layer, yfcsobs",
        " 1.0 1.0 1.0 1.0 1.0   wellfcs", "20.0 4.0D0   sigma_bhp var_rate", "0 0 0   spare integers",
        "3   nfcs", "1.0 2.0 3.0 2.0 2.0 3.0 1.0   fcodes", "1.0E-2   var_facies",
        " 100.0 200.0 300.0   fcs2perm", " 0.1 0.2 0.3   fcs2poro", "%d 2   ne ne_min" % ne,
        "0.2 0.2 4000.0 500.0   sw_min so_min p_max p_min"])
    # Three lines per layer: y = x, y = 0 and y = 2 - x.
    files["Truncation_map.dat"] = crlf([
        "r of layer 1", "%16.11f%16.11f%16.11f" % (0.0, 0.0, math.sqrt(2.0)),
        "theta of layer 1", "%14.10f%14.10f%14.10f" % (0.75 * math.pi, 0.5 * math.pi, 0.25 * math.pi)])
    ref = ["reference production", "  time  well data"]
    for t, days in enumerate(times, 1):
        ref += ["TIME", " %d" % days, "  BHP / WWPR WOPR WLPR"]
        ref += [" %d, %d %d %d" % (3000 + 10 * t + w, 10 * w + t, 100 * w + t, 110 * w + 2 * t) for w in range(1, 6)]
    files["REF_PRODUCTION.OUT"] = crlf(ref)
    maps = {"Y1_ENSEMBLE.out": lambda n, j, i: round(1e6 * math.sin(0.1 * i + 0.3 * n + 1)) / 1e6,
            "Y2_ENSEMBLE.out": lambda n, j, i: round(1e6 * math.cos(0.1 * j - 0.2 * n + 1)) / 1e6,
            "PERM_ENSEMBLE.out": lambda n, j, i: 100.0 + 10.0 * n + i + 0.125 * j + 1,
            "POROSITY_ENSEMBLE.out": lambda n, j, i: 0.1 + 0.01 * n + 0.001 * i + 0.0001 * j + 0.01,
            "FACIES_MAP_ENSEMBLE.out": lambda n, j, i: 1.0}
    wells = set(zip(WELL_Y, WELL_X))
    for name, value in maps.items():
        lines = []
        for n in range(1, ne + 1):
            lines.append("member %d layer 1" % n)
            for j in range(1, ny + 1):
                row = []
                for i in range(1, nx + 1):
                    v = value(n, j, i)
                    if (j, i) in wells:  # far inside region 1 at every well cell
                        v = {"Y1_ENSEMBLE.out": 1.0, "Y2_ENSEMBLE.out": 50.0}.get(name, v)
                    row.append("%10.6f" % v)
                lines.append("".join(row))
        files[name] = crlf(lines)
    return files


# ---------------------------------------------------------------------------------------------
# The flow-table seed: the 9 x 9 driver deck whose producer PROD1 is held at a well-head pressure
# of 300 psia through table 1 of "fort.21" (an oil-rate table: three well-head pressures, three
# rates, a BHP for each pair).

FLOW_DECK = "tests/decks/driver_9x9.deck"


def f12_records(values):
    out = []
    for a in range(0, len(values), 6):
        out.append("".join("%12s" % v for v in values[a:a + 6]))
    return out


def flow_table_seed(source):
    with open(os.path.join(source, FLOW_DECK), "rb") as f:
        deck = f.read().decode("latin-1")
    deck = deck[:deck.index("WELLDEF")] + ("WELLDEF PROD\nWELLCOMP PROD\n 2 2 1 -1 0.14585\nFLOWTAB PROD 1\n"
                                           "MINWHP PROD 300.0 TARGET\nTIME 5.0\nSTOP\n")
    table = ["    0    0    3    3    1    3", "", ""]
    table += f12_records(["100.0", "500.0", "900.0"]) + f12_records(["0.0", "10000", "20000."])
    table += f12_records(["2000.", "2400.", "2800."] * 3)
    return {"KOVRA.deck": deck.encode("latin-1"), "fort.21": crlf(table)}


# ---------------------------------------------------------------------------------------------
# The flow-axis cases: the flow-table seed's deck with PROD given a well-head pressure below, on,
# inside or above the WHP axis of its table (100 to 900 psia), by a target or a constraint, with
# FLOWTAB before or after the rule or in a later block, and a table whose gas-ratio, water-cut and
# rate axes the well's ratios and rate lie inside or outside (the oil-water deck's GOR and water
# cut start at 0). The run must end with status 0 and one WARNING box of the WHP outside its axis
# for each card that sets PROD's WHP outside it ("expect whp N": N boxes); ratios and rates
# outside their axes are clamped or shut the well for the step without a box.

FLOW_AXIS_WHP = {"below": ["0.0", "50.0", "99.99"], "end": ["100.0", "100", "1.0E2", "900.0", "900.00", "9E2"],
                 "inside": ["300.0", "700", "500.0"], "above": ["900.01", "2000.0", "40000.0"]}
FLOW_AXIS_BOX = re.compile(rb"WELL PROD +: +WELL HEAD PRESSURE OUTSIDE THE AXIS OF FLOW TABLE +\d")


def flow_axis_table(rng, lowest_whp="100.0"):
    """A producer oil-rate table with WHP lowest_whp, 500 and 900 psia whose BHP rises with the
    WHP and the rate; its gas-ratio, water-cut and rate axes each inside or outside the well's
    values. The records and what was chosen."""
    gor = rng.choice([None, ["0.0", "1000.0"], ["100.0", "1000.0"]])
    cut = rng.choice([None, ["0.0", "1.0"], ["0.5", "0.9"]])
    rates = rng.choice([["0.0", "10000", "20000."], ["5000.", "10000", "20000."], ["0.0", "500.0", "1000.0"]])
    ng, nc = len(gor or []), len(cut or [])
    lines = ["%5d%5d    3    3    1    3" % (ng, nc)]
    lines += f12_records(gor) if gor else [""]
    lines += f12_records(cut) if cut else [""]
    lines += f12_records([lowest_whp, "500.0", "900.0"]) + f12_records(rates)
    bhp = []
    for r in rates:
        for w in [lowest_whp, "500.0", "900.0"]:
            bhp += ["%.1f" % (1000.0 + float(w) + 0.05 * float(r))] * (max(ng, 1) * max(nc, 1))
    lines += f12_records(bhp)
    return lines, "GOR axis %s, water-cut axis %s, rates %s" % (gor, cut, rates)


def flow_axis_case(rng, source):
    """The deck, the file and what was chosen, and the number of WHP boxes expected."""
    where = rng.choice(list(FLOW_AXIS_WHP))
    whp = rng.choice(FLOW_AXIS_WHP[where])
    outside = where in ("below", "above")
    table, axes = flow_axis_table(rng)
    form = rng.choice(["target", "order", "constraint", "rate", "later"])
    boxes = 1 if outside else 0
    if form == "target":
        rules = "FLOWTAB PROD 1\nMINWHP PROD %s TARGET\n" % whp
    elif form == "order":
        rules = "MINWHP PROD %s TARGET\nFLOWTAB PROD 1\n" % whp
    elif form == "constraint":
        rules = "FLOWTAB PROD 1\nMAXOIL PROD %s TARGET\nMINWHP PROD %s\n" % (rng.choice(["800.0", "50000.0"]), whp)
    elif form == "rate":
        rules = "FLOWTAB PROD 1\nMINWHP PROD %s TARGET\nMAXOIL PROD %s\n" % (whp, rng.choice(["800.0", "50000.0"]))
    else:
        # Table 1 holds the WHP; a later block gives PROD table 2, whose axis starts at 400 psia.
        second, _ = flow_axis_table(rng, "400.0")
        table += second
        rules = "FLOWTAB PROD 1\nMINWHP PROD %s TARGET\nTIME 2.0\nFLOWTAB PROD 2\n" % whp
        boxes += 1 if float(whp) < 400.0 or float(whp) > 900.0 else 0
    with open(os.path.join(source, FLOW_DECK), "rb") as f:
        deck = f.read().decode("latin-1")
    deck = deck[:deck.index("WELLDEF")] + "WELLDEF PROD\nWELLCOMP PROD\n 2 2 1 -1 0.14585\n" + rules + "TIME 5.0\nSTOP\n"
    what = "%s: %s; %s" % (form, " / ".join(rules.strip().split("\n")), axes)
    return {"KOVRA.deck": deck.encode("latin-1"), "fort.21": crlf(table)}, what, "whp %d" % boxes


def flow_axis_unmet(case, status, work):
    """What a flow-axis case found wrong, or None."""
    if not (case.expect or "").startswith("whp "):
        return None
    if status != 0:
        return "a well-head pressure, ratio or rate beyond its flow-table axis, yet status %d" % status
    with open(os.path.join(work, "CASE.DBG"), "rb") as f:
        found = len(FLOW_AXIS_BOX.findall(f.read()))
    wanted = int(case.expect.split()[1])
    if found != wanted:
        return "%d WARNING boxes of a WHP outside its flow-table axis, %d expected" % (found, wanted)
    return None


# ---------------------------------------------------------------------------------------------
# The restart seed: the 9 x 9 driver deck writes one restart point at its first time card past
# the start (stage 1); stage 2, the same deck restarting from that point ("fort.4"), runs on to
# the deck's end, appending to the old file (RESTART step 0) and so writing no point of its own
# (the restored frequency code of the point's own time card is spent). A point is two framed records (a 4-byte length before and after each): a
# header ("$//$", the step, the compiled limits) and the data, the images of every block.

RESTART_BASE = "@restart"


def restart_decks(source):
    with open(os.path.join(source, FLOW_DECK), "rb") as f:
        deck = f.read().decode("latin-1")
    deck = re.sub(r"(?m)^RESTART .*$", "RESTART  %s", deck)
    deck = deck[:deck.rindex("TIME  2.75")] + "RESTARTFREQ 1\nTIME  2.75\nRESTARTFREQ 0\nTIME  5.0\nSTOP\n"
    return deck % "-1  1", deck


class RestartSeed:
    """The point stage 1 wrote, the spots of its integers and reals, and stage 2's deck."""

    def __init__(self, args, source):
        first, self.deck_pattern = restart_decks(source)
        work = tempfile.mkdtemp(prefix="kovra-fuzz-restart-", dir=args.work)
        try:
            with open(os.path.join(work, "KOVRA.deck"), "w", newline="\n") as f:
                f.write(first)
            env = dict(os.environ)
            env.update(SANITIZER_ENV)
            proc = subprocess.run([args.kovra_run], cwd=work, stdout=subprocess.DEVNULL, env=env,
                                  stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, timeout=300)
            with open(os.path.join(work, "CASE.RST"), "rb") as f:
                self.point = f.read()
        finally:
            shutil.rmtree(work, ignore_errors=True)
        if proc.returncode != 0 or len(self.point) < 48:
            raise SystemExit("the restart seed run did not write a restart point (status %d)" % proc.returncode)
        self.header_len = struct.unpack_from("<i", self.point, 0)[0]
        self.data_at = 4 + self.header_len + 4 + 4
        self.data_len = struct.unpack_from("<i", self.point, self.data_at - 4)[0]
        self.step = struct.unpack_from("<i", self.point, 8)[0]
        self.deck = (self.deck_pattern % ("%d  0" % self.step)).encode("latin-1")
        # The runs of bytes that are not zero: the values the run wrote (most of a point is the
        # unused room of the compiled limits), found block by block.
        self.runs = []
        block = 4096
        zeros = bytes(block)
        for a in range(self.data_at, self.data_at + self.data_len, block):
            chunk = self.point[a:min(a + block, self.data_at + self.data_len)]
            if chunk != zeros[:len(chunk)]:
                self.runs += [(a - self.data_at + m.start(), a - self.data_at + m.end())
                              for m in re.finditer(rb"[^\x00]+", chunk)]
        self.frames = [0, 4 + self.header_len, self.data_at - 4, self.data_at + self.data_len]


class PatchedPoint:
    """The seed point with some bytes changed and perhaps cut short: made when written."""

    def __init__(self, seed, patches, cut):
        self.seed, self.patches, self.cut = seed, patches, cut

    def data(self):
        b = bytearray(self.seed.point)
        for at, new in self.patches:
            b[at:at + len(new)] = new
        return bytes(b[:self.cut]) if self.cut is not None else bytes(b)


INTEGERS = [0, -1, 1, 2, 65536, 2147483647, -2147483648]
REALS = [-0.0, 5e-324, float("nan"), float("inf"), float("-inf"), 1e300, -1e300, -1e-300, 0.0]


def data_spot(rng, seed, kind):
    """A 4-byte-aligned offset in the data record that holds a plausible integer or real."""
    for _ in range(200):
        a, b = rng.choice(seed.runs)
        at = (rng.randrange(a, b) // 4) * 4
        if at + 8 > seed.data_len:
            continue
        if kind == "integer":
            v = struct.unpack_from("<i", seed.point, seed.data_at + at)[0]
            if 0 < abs(v) <= 1000000:
                return at, v
        else:
            v = struct.unpack_from("<d", seed.point, seed.data_at + at)[0]
            if 1e-100 < abs(v) < 1e100:
                return at, v
    return None


def mutate_point(rng, seed):
    """A PatchedPoint and the list of its mutations."""
    patches, cut, done = [], None, []
    for _ in range(rng.choice([1, 1, 1, 2])):
        kind = rng.choices(["frame", "header", "integer", "real", "cut"], weights=[1, 1, 3, 5, 1])[0]
        if kind == "frame":
            which = rng.randrange(4)
            old = struct.unpack_from("<i", seed.point, seed.frames[which])[0]
            new = rng.choice([0, -1, old - 1, old + 1, old + 8, 2147483647, -2147483648])
            patches.append((seed.frames[which], struct.pack("<i", new)))
            done.append("restart frame %d: %d -> %d" % (which + 1, old, new))
        elif kind == "header":
            n = rng.randrange(1, 9)  # the step, then the seven compiled limits
            old = struct.unpack_from("<i", seed.point, 4 + 4 * n)[0]
            new = rng.choice(INTEGERS + [old + 1, old - 1])
            patches.append((4 + 4 * n, struct.pack("<i", new)))
            done.append("restart header integer %d: %d -> %d" % (n, old, new))
        elif kind == "cut":
            cut = rng.choice([rng.randrange(0, seed.data_at), rng.randrange(seed.data_at, len(seed.point))])
            done.append("restart file cut at byte %d" % cut)
        else:
            spot = data_spot(rng, seed, kind)
            if spot is None:
                continue
            at, old = spot
            if kind == "integer":
                new = rng.choice(INTEGERS + [old * 1000])
                if not -2147483648 <= new <= 2147483647:
                    new = 2147483647
                patches.append((seed.data_at + at, struct.pack("<i", new)))
                done.append("restart data integer at byte %d: %d -> %d" % (at, old, new))
            else:
                new = rng.choice(REALS)
                patches.append((seed.data_at + at, struct.pack("<d", new)))
                done.append("restart data real at byte %d: %r -> %r" % (at, old, new))
    return PatchedPoint(seed, patches, cut), done


# ---------------------------------------------------------------------------------------------
# Restarts from another model's file ("foreign" cases): the restart seed's point as "fort.4" under
# a deck of another model, either the seed's own restart deck with one to three header cards
# changed (grid size, phases, fluid distribution, unit set, region counts) or its grid made
# radial, or another seed deck (another grid, phases, units ...) restarting from the point. The
# run must stop with status 1 and the restart mismatch box naming what differs.

FOREIGN_MISMATCH = b"PARAMETERS FOR THIS RUN DO NOT MATCH PARAMETERS ON RESTART FILE."
FOREIGN_NAMING = b" ON THE RESTART FILE: "
HEADER_CARD_RE = r"(?m)^%s\b.*$"


def model_of(text):
    """What a deck's header says of the model: grid size, phases, fluid distribution, unit set,
    region counts, and whether its grid is radial."""
    def words(card):
        m = re.search(HEADER_CARD_RE % card, text)
        return m.group(0).split()[1:] if m else []
    form = words("FORMULATION")
    phases = next((w for w in form if w in ("OWG", "OW", "OG", "WG")), "OWG")
    distribution = next((w for w in form if w in ("MIXED", "SEGREGATED")), "DISPERSED")
    regions = (words("NREGIONS") + ["1", "0"])[:2] if words("NREGIONS") else ["1", "0"]
    return (tuple(words("MODELSIZE")[:3]), phases, distribution, (words("UNITS") or ["ENGLISH"])[0],
            tuple(regions), re.search(r"(?m)^\s*RADIAL\s*$", text) is not None)


def with_card(text, card, line):
    """The deck with its header card `card` replaced by `line`, or `line` put before MODELSIZE."""
    if re.search(HEADER_CARD_RE % card, text):
        return re.sub(HEADER_CARD_RE % card, lambda m: line, text, count=1)
    return re.sub(r"(?m)^MODELSIZE\b", lambda m: line + "\n" + m.group(0), text, count=1)


FOREIGN_CHANGES = ["size", "phases", "distribution", "units", "regions", "radial"]


def foreign_header(rng, text, kind):
    """The deck with what `kind` names changed to another model's; (deck, what)."""
    size, phases, distribution, units, regions, _ = model_of(text)
    if kind == "size":
        new = size
        while new == size:
            new = tuple(str(rng.choice([1, 2, 7, 9, 10])) for _ in range(3))
        return with_card(text, "MODELSIZE", "MODELSIZE %s %s %s" % new), "MODELSIZE %s %s %s" % new
    if kind in ("phases", "distribution"):
        if kind == "phases":
            phases = rng.choice([w for w in ("OWG", "OW", "OG", "WG") if w != phases])
        else:
            distribution = rng.choice([d for d in ("DISPERSED", "MIXED", "SEGREGATED") if d != distribution])
        line = "FORMULATION %s IMPLICIT %s" % (phases, distribution)
        return with_card(text, "FORMULATION", line), line
    if kind == "units":
        line = "UNITS " + rng.choice([u for u in ("ENGLISH", "METRIC", "SI", "LAB") if u != units])
        return with_card(text, "UNITS", line), line
    if kind == "regions":
        new = regions
        while new == regions:
            new = (str(rng.choice([1, 2, 3])), str(rng.choice([0, 1, 2])))
        line = "NREGIONS %s %s" % new
        return with_card(text, "NREGIONS", line), line
    # The grid section begins with a radial card in place of the first array card.
    m = re.search(r"(?m)^(DXA|DYA|DX|DY|TDEPTH)\b", text)
    radial = "RADIAL\n0.25 2.0 3000.0 360.0 3800.0 0.0\n" + " ".join(["20.0"] * int(size[2] if size else 1))
    return text[:m.start()] + radial + "\n" + text[m.start():], "grid made radial"


def foreign_case(rng, seed, decks):
    """The files and the mutations of one restart from another model's file."""
    own = seed.deck.decode("latin-1")
    mine = model_of(own)
    others = [(label, data) for label, data in decks if model_of(data.decode("latin-1")) != mine]
    if others and rng.random() < 0.4:
        label, data = rng.choice(others)
        text = data.decode("latin-1")
        restart = "RESTART %d 1" % seed.step
        if re.search(HEADER_CARD_RE % "RESTART", text):
            text = re.sub(HEADER_CARD_RE % "RESTART", lambda m: restart, text, count=1)
        else:  # the card stands before FORMULATION, or before MODELSIZE
            card = "FORMULATION" if re.search(HEADER_CARD_RE % "FORMULATION", text) else "MODELSIZE"
            text = re.sub(HEADER_CARD_RE % card, lambda m: restart + "\n" + m.group(0), text, count=1)
        return text.encode("latin-1"), ["deck " + label + " restarted from the restart seed's point"]
    text, done = own, []
    for kind in rng.sample(FOREIGN_CHANGES, rng.choice([1, 1, 2, 3])):
        text, what = foreign_header(rng, text, kind)
        done.append("restart deck header: " + what)
    return text.encode("latin-1"), done


def foreign_unmet(case, status, work):
    """What a restart from another model's file found wrong, or None."""
    if case.expect != "foreign":
        return None
    dbg = b""
    if os.path.isfile(os.path.join(work, "CASE.DBG")):
        with open(os.path.join(work, "CASE.DBG"), "rb") as f:
            dbg = f.read()
    if status != 1 or FOREIGN_MISMATCH not in dbg or FOREIGN_NAMING not in dbg:
        return "a restart from another model's file, yet status %d%s" % (
            status, "" if FOREIGN_NAMING in dbg else " without the mismatch box naming what differs")
    return None


# ---------------------------------------------------------------------------------------------
# Mutations of a text given as a list of byte lines (without their line ends). Each returns a
# description, or None when it found nothing to change.

def card_words(lines):
    words = set()
    for line in lines:
        m = WORD_RE.match(line.decode("latin-1"))
        if m:
            words.add(m.group(0))
    return sorted(words)


def mutate_number(rng, lines, words, numbers):
    spots = []
    for n, line in enumerate(lines):
        text = line.decode("latin-1")
        if text.startswith("*") or text.startswith("!"):
            continue
        for m in NUMBER_RE.finditer(text):
            spots.append((n, m.start(), m.end()))
    if not spots:
        return None
    n, a, b = rng.choice(spots)
    text = lines[n].decode("latin-1")
    old = text[a:b]
    if rng.random() < 0.8:
        new = rng.choice(numbers)
    else:  # a scaled value: far out, but still an ordinary number
        try:
            new = repr(float(old.replace("D", "E").replace("d", "e")) * 10.0 ** rng.choice([-12, -6, 6, 12]))
        except ValueError:
            new = "0"
    lines[n] = (text[:a] + new + text[b:]).encode("latin-1")
    card = WORD_RE.match(text)
    return "number line %d%s: %s -> %s" % (n + 1, " (" + card.group(0) + ")" if card else "", old, new)


def mutate_line(rng, lines, words, numbers):
    if not lines:
        return None
    n = rng.randrange(len(lines))
    kind = rng.choice(["delete", "duplicate", "swap", "truncate", "overlong", "binary"])
    if kind == "delete":
        del lines[n]
    elif kind == "duplicate":
        lines.insert(n, lines[n])
    elif kind == "swap":
        m = rng.randrange(len(lines))
        lines[n], lines[m] = lines[m], lines[n]
        return "swap lines %d and %d" % (n + 1, m + 1)
    elif kind == "truncate":
        cut = rng.randrange(len(lines[n]) + 1)
        lines[n] = lines[n][:cut]
        if rng.random() < 0.3:  # the file ends there
            del lines[n + 1:]
            return "truncate file at line %d column %d" % (n + 1, cut + 1)
        return "truncate line %d at column %d" % (n + 1, cut + 1)
    elif kind == "overlong":
        filler = rng.choice([b" ", b"9", b"1.0 ", b"X"])
        lines[n] = lines[n] + filler * (rng.choice([200, 5000, 70000]) // len(filler))
    else:
        at = rng.randrange(len(lines[n]) + 1)
        lines[n] = lines[n][:at] + rng.choice(BINARY) + lines[n][at:]
    return "%s line %d" % (kind, n + 1)


def mutate_word(rng, lines, words, numbers):
    spots = [n for n, line in enumerate(lines) if WORD_RE.match(line.decode("latin-1"))]
    if not spots or not words:
        return None
    n = rng.choice(spots)
    text = lines[n].decode("latin-1")
    old = WORD_RE.match(text).group(0)
    kind = rng.choice(["other", "other", "misspelt", "lower", "insert"])
    if kind == "other":
        new = rng.choice(words)
    elif kind == "misspelt":
        at = rng.randrange(len(old))
        new = old[:at] + rng.choice("AEIOUXZ") + old[at + 1:]
    elif kind == "lower":
        new = old.lower()
    else:  # a card of the text repeated somewhere else
        src = rng.choice(spots)
        at = rng.randrange(len(lines) + 1)
        lines.insert(at, lines[src])
        return "card of line %d inserted before line %d" % (src + 1, at + 1)
    lines[n] = (new + text[len(old):]).encode("latin-1")
    return "card word line %d: %s -> %s" % (n + 1, old, new)


# The cards that set a limit of the run, and the values a limit becomes: far beyond any the
# run could use (a pressure past the fluid tables, an iteration count that never ends), up to
# the largest double; or below zero (a negative absolute pressure of a well rule).
LIMIT_CARDS = ("MINBHP", "MAXBHPINJ", "MINWHP", "MAXWHPINJ", "MAXDRAWDOWN", "MAXINJBUILDUP",
               "VOIDPRESSURE", "NRCONVTOL", "NRCONVPARM", "TSSEL", "TSPARM", "TSLIM", "EQNSOLVER")
HUGE_LIMITS = ["1E8", "2E7", "1E20", "1E308", "-1E308", "1.7976931348623157E308", "2147483647",
               "-1000.0"]


def mutate_limit(rng, lines, words, numbers):
    spots = []
    for n, line in enumerate(lines):
        text = line.decode("latin-1")
        card = WORD_RE.match(text)
        if card and card.group(0) in LIMIT_CARDS:
            spots.extend((n, m.start(), m.end(), card.group(0)) for m in NUMBER_RE.finditer(text))
    if not spots:
        return None
    n, a, b, card = rng.choice(spots)
    text = lines[n].decode("latin-1")
    new = rng.choice(HUGE_LIMITS)
    lines[n] = (text[:a] + new + text[b:]).encode("latin-1")
    return "limit line %d (%s): %s -> %s" % (n + 1, card, text[a:b], new)


MUTATIONS = [(mutate_number, 5), (mutate_line, 3), (mutate_word, 2), (mutate_limit, 1)]

# Time cards and dates of the time cases: times going backwards, dates beyond their month or
# outside the calendar, years of more digits than four, leap days, huge times (a date far ahead
# that the calendar holds would only make a long run).
TIME_VALUES = ["-1.0", "-1E-300", "0.0", "0.5", "1E-300", "1E300", "1E7", "#", "ABC"]
DATE_VALUES = ["31-FEB-1990", "29-FEB-1990", "29-FEB-1992", "99-JAN-1990", "0-JAN-1990", "31-APR-1990",
               "1-JANX-1990", "1-FOO-1990", "1-JAN-20211", "1-JAN-2000000000", "1-JAN-99999999999",
               "1-JAN-1899", "1-JAN-10000", "1-JAN-90", "29-FEB-00", "1-JAN-1990X",
               "1-jan-1990", "1989.5", "1990.0", "20211"]
TIME_CARD_RE = re.compile(r"^(TIME|DATE|START)(?=[ \t])")


def mutate_time_card(rng, lines):
    """Changes a START, TIME or DATE card, or puts a time card before one."""
    spots = [n for n, line in enumerate(lines) if TIME_CARD_RE.match(line.decode("latin-1"))]
    if not spots:
        return None
    n = rng.choice(spots)
    old = lines[n].decode("latin-1").rstrip()
    if old.startswith("START"):
        new = "START " + rng.choice(DATE_VALUES)
    elif rng.random() < 0.5:
        new = "TIME " + rng.choice(TIME_VALUES)
    else:
        new = "DATE " + rng.choice(DATE_VALUES)
    if not old.startswith("START") and rng.random() < 0.4:
        lines.insert(n, new.encode("latin-1"))
        return "time card inserted before line %d: %s" % (n + 1, new)
    lines[n] = new.encode("latin-1")
    return "time card line %d: %s -> %s" % (n + 1, old, new)


# The lengths of the blocks a "blocks" case appends (in the deck's time unit), and the sizes of
# its TSSET and TSLIM steps as multiples of the block they stand in: shorter, as long, within
# the landing's 5 %, and longer.
BLOCK_LENGTHS = [0.4, 1.0, 3.0, 10.0]
STEP_FACTORS = [0.5, 1.0, 1.04, 1.5, 10.0, 100.0]
PROGRESS_RE = re.compile(rb"^ END OF TIMESTEP +\d+ TIME = *(\S+)", re.MULTILINE)
TIME_VALUE_RE = re.compile(r"^TIME[ \t]+(\S+)")


def number_text(value):
    return ("%.6g" % value).upper()


def step_cards(rng, length):
    """A TSSET or TSLIM card (or both) with steps against a block of `length`."""
    cards = []
    kind = rng.choice(["TSSET", "TSLIM", "both"])
    if kind in ("TSSET", "both"):
        cards.append("TSSET " + number_text(length * rng.choice(STEP_FACTORS)))
    if kind in ("TSLIM", "both"):
        # A smallest step of at least the block: every later block is one or two steps.
        smallest = length * rng.choice(STEP_FACTORS[1:])
        cards.append("TSLIM %s %s" % (number_text(smallest), number_text(smallest * rng.choice([1.0, 2.0]))))
    return cards


def append_blocks(rng, lines):
    """Blocks after the seed's last time card, before STOP: TSSET and TSLIM against the length of
    their block, and blocks of no length (a time card repeated) with such cards in them. The
    mutation text, or None when the seed's last time card is not a TIME card."""
    stop = next((n for n in range(len(lines) - 1, -1, -1) if lines[n].startswith(b"STOP")), None)
    last = next((n for n in range(stop - 1, -1, -1)
                 if lines[n].startswith((b"TIME", b"DATE"))), None) if stop is not None else None
    m = TIME_VALUE_RE.match(lines[last].decode("latin-1")) if last is not None else None
    if not m:
        return None
    t = float(m.group(1))
    tail = []
    for _ in range(rng.choice([1, 2, 3])):
        length = rng.choice(BLOCK_LENGTHS)
        if rng.random() < 0.5:
            tail += step_cards(rng, length) + ["TIME " + number_text(t)]
        tail += step_cards(rng, length) if rng.random() < 0.7 else []
        t = float(number_text(t + length))
        tail.append("TIME " + number_text(t))
    lines[stop:stop] = [c.encode("latin-1") for c in tail]
    return "blocks before STOP: " + " / ".join(tail)


def landing_unmet(deck, stdout):
    """After a status-0 end: what the step times of the progress lines say against the deck's
    TIME cards (a step ended after a card, or the run did not end on the last), or None."""
    cards = []
    for line in deck.decode("latin-1").split("\n"):
        m = TIME_VALUE_RE.match(line)
        if m:
            try:
                cards.append(float(m.group(1)))
            except ValueError:
                return None
        elif line.startswith("STOP"):
            break
    times = [float(v) for v in PROGRESS_RE.findall(stdout)]
    if not cards or not times:
        return None
    near = lambda a, b: abs(a - b) <= 1e-9 * max(abs(a), abs(b), 1e-300)
    if not near(times[-1], cards[-1]) or any(t > cards[-1] and not near(t, cards[-1]) for t in times):
        return "the steps end at %r, the last time card is %r" % (times[-1], cards[-1])
    missed = [c for c in cards if c > 0.0 and not any(near(c, t) for t in times)]
    if missed:
        return "no step ends on the time card %r" % missed[0]
    return None


def mutate(rng, data, extra_words=(), numbers=NUMBERS):
    """The mutated bytes and the list of mutations made."""
    crlf = b"\r\n" in data
    lines = data.replace(b"\r\n", b"\n").split(b"\n")
    words = sorted(set(card_words(lines)) | set(extra_words))
    done = []
    for _ in range(rng.choice([1, 1, 1, 2, 3])):
        for _ in range(10):
            fn = rng.choices([m for m, _ in MUTATIONS], weights=[w for _, w in MUTATIONS])[0]
            what = fn(rng, lines, words, numbers)
            if what:
                done.append(what)
                break
    return (b"\r\n" if crlf else b"\n").join(lines), done


# ---------------------------------------------------------------------------------------------
# Changes of shape of the driver's input set: one row, record or count of a file made to
# disagree with the run parameters (a value more or less, a row or record deleted, doubled or
# appended, the file cut short, a count of Parameters.inc off by one). The driver must refuse
# each before its first simulator run: status 1 and a message naming the file, where in it and
# the two counts ("assimctl: wrong shape of ...").

SHAPE_MARK = "shape "
SHAPE_MESSAGE_RE = re.compile(r'assimctl: wrong shape of "(?:%s)"[^\n]*: [^\n]*\d' %
                              "|".join(re.escape(n) for n in DRIVER_FILES))
ENSMAP_FIELD = 10
# Parameters.inc counts that a change of one makes disagree with the other files: (label,
# position of the value on its line, the changes).
PARAMETER_COUNTS = [("nx ny nz", 0, [-1, 1]), ("nx ny nz", 1, [1]), ("ne ne_min", 0, [-1, 1]),
                    ("nobs", 0, [-1, 1])]


def value_spans(text):
    """The spans of the values that start a free-format record (up to its first other word)."""
    spans = []
    for m in re.finditer(r"[^\s,]+", text):
        if not NUMBER_RE.fullmatch(m.group(0)):
            break
        spans.append((m.start(), m.end()))
    return spans


LINE_EDITS = ("delete", "duplicate", "cut file")


def edit_lines(rng, kind, lines):
    """Deletes or doubles a line, or cuts the file after one; says which."""
    n = len(lines)
    if kind == "delete":
        i = rng.randrange(n)
        del lines[i]
        return "line %d deleted" % (i + 1)
    if kind == "duplicate":
        i = rng.randrange(n)
        lines.insert(i, lines[i])
        return "line %d doubled" % (i + 1)
    i = rng.randrange(1, n)
    del lines[i:]
    return "file cut after line %d" % i


def mutate_shape(rng, name, data):
    """The bytes of one driver file with one change of shape, and its description."""
    crlf_ends = b"\r\n" in data
    lines = data.replace(b"\r\n", b"\n").split(b"\n")
    end = [lines.pop()] if lines and lines[-1] == b"" else []
    n = len(lines)
    if name.endswith("_ENSEMBLE.out"):
        rows = [i for i in range(n) if i % 46 != 0]
        kind = rng.choice(["cut", "extend", "blank", "delete", "duplicate", "cut file", "append member"])
        i = rng.choice(rows)
        fields = len(lines[i]) // ENSMAP_FIELD
        if kind == "cut":
            k = rng.randrange(1, fields)
            lines[i] = lines[i][:ENSMAP_FIELD * (fields - k)]
            what = "row line %d: %d of its %d values" % (i + 1, fields - k, fields)
        elif kind == "extend":
            k = rng.choice([1, 1, 2, 10])
            lines[i] += b"  0.500000" * k
            what = "row line %d: %d values more" % (i + 1, k)
        elif kind == "blank":
            f = rng.randrange(fields - 1)
            lines[i] = lines[i][:ENSMAP_FIELD * f] + b" " * ENSMAP_FIELD + lines[i][ENSMAP_FIELD * (f + 1):]
            what = "row line %d: field %d blank" % (i + 1, f + 1)
        elif kind in LINE_EDITS:
            what = edit_lines(rng, kind, lines)
        else:
            lines += lines[:46]
            what = "member 1 appended"
    elif name == "Truncation_map.dat":
        kind = rng.choice(["cut", "extend", "delete", "cut file", "append layer"])
        i = rng.choice([1, 3])
        width = 16 if i == 1 else 14
        if kind == "cut":
            lines[i] = lines[i][:width * 2]
            what = "line %d: 2 of its 3 values" % (i + 1)
        elif kind == "extend":
            lines[i] += lines[i][:width]
            what = "line %d: 4 values" % (i + 1)
        elif kind in LINE_EDITS:
            what = edit_lines(rng, kind, lines)
        else:
            lines += lines[:4]
            what = "layer 1 appended"
    elif name == "REF_PRODUCTION.OUT":
        kind = rng.choice(["short", "long", "time values", "delete", "duplicate", "cut file", "append time"])
        records = [i for i in range(n) if len(value_spans(lines[i].decode("latin-1"))) == 4]
        times = [i for i in range(n) if len(value_spans(lines[i].decode("latin-1"))) == 1]
        if kind == "short":
            i = rng.choice(records)
            a = value_spans(lines[i].decode("latin-1"))[-1][0]
            lines[i] = lines[i][:a].rstrip(b" ,")
            what = "well record line %d: 3 values" % (i + 1)
        elif kind in ("long", "time values"):
            i = rng.choice(records if kind == "long" else times)
            lines[i] += b" 1.0"
            what = "%s line %d: a value more" % ("well record" if kind == "long" else "time record", i + 1)
        elif kind in LINE_EDITS:
            what = edit_lines(rng, kind, lines)
        else:
            lines += lines[-8:]
            what = "the last time appended"
    else:  # Parameters.inc
        kind = rng.choice(["short", "long", "count", "count"])
        data_lines = [i for i in range(n) if not lines[i].startswith(b"!") and value_spans(lines[i].decode("latin-1"))]
        if kind in ("short", "long"):
            i = rng.choice(data_lines)
            text = lines[i].decode("latin-1")
            spans = value_spans(text)
            if kind == "short":
                a, b = spans[-1]
                text = text[:spans[-2][1] if len(spans) > 1 else a] + text[b:]
                what = "line %d: its last value deleted" % (i + 1)
            else:
                b = spans[-1][1]
                text = text[:b] + " 1" + text[b:]
                what = "line %d: a value more" % (i + 1)
            lines[i] = text.encode("latin-1")
        else:
            label, at, changes = rng.choice(PARAMETER_COUNTS)
            i = next(i for i in range(n) if lines[i].decode("latin-1").rstrip().endswith("   " + label))
            text = lines[i].decode("latin-1")
            a, b = value_spans(text)[at]
            new = str(int(text[a:b]) + rng.choice(changes))
            lines[i] = (text[:a] + new + text[b:]).encode("latin-1")
            what = "line %d: %s -> %s" % (i + 1, text[a:b], new)
    return (b"\r\n" if crlf_ends else b"\n").join(lines + end), SHAPE_MARK + what


def shape_case(case):
    return case.program == "assimctl" and any(m.startswith(SHAPE_MARK) for m in case.mutations)


# ---------------------------------------------------------------------------------------------
# Export records that are not what KOVRA_RUN writes ("driverexport" cases): the test double of
# the simulator writes one record of the export of one initial run short, long or with a value
# that does not read as a number, or, every other case, one value of a real record in a form
# that KOVRA_RUN never writes though a Fortran read would take it (each form of EXPORT_FORMS in
# turn), and the driver must stop with status 1 at that run's member naming the record.

EXPORT_MARK = "export "
# The records of the export of the driver's input set (45 x 45 x 1): 1 the time, 2025 cell
# pressures, 2025 water saturations, 4052 the well count, 4054 the injector's pressure, 4056 to
# 4059 the producers' rates (four values of 12 columns each); the others are headings.
EXPORT_ONE_VALUE = [1, 2, 1000, 2026, 2027, 4051, 4054]
EXPORT_PRODUCERS = [4056, 4057, 4058, 4059]
EXPORT_UNREADABLE = ["1.0.0", "1,5", "****", "************", "--2.0", "2*1.0", "1.2.3E4", "0.5x"]
# The forms of the test double's "form" edit: no decimal point, a blank inside, a D exponent, an
# exponent without its letter, a sign alone, an exponent alone, a number beyond a double's range.
EXPORT_FORMS = ["nopoint", "blank", "dexp", "bareexp", "sign", "eonly", "overflow"]
EXPORT_MESSAGE = 'assimctl: corrupted export of member %d: record %d of "PreSatDataL.dat" ('


def export_control(rng, k):
    """The test double's control file for one export record not as written (case number k: the
    odd ones write a value in the form EXPORT_FORMS[k // 2], in turn), and the mutation."""
    run = rng.randint(1, 3)  # an initial run, whose member has the run's number
    producer = rng.random() < 0.5
    record = rng.choice(EXPORT_PRODUCERS if producer else EXPORT_ONE_VALUE)
    kind = "form" if k % 2 == 1 else rng.choice(["short", "long", "unreadable"])
    if kind == "form":  # a real of the record: the time record (1) is a whole number
        if record == 1:
            record = 2
        control = "form %d %d %d %s" % (run, record, rng.randint(1, 4) if producer else 1,
                                        EXPORT_FORMS[(k // 2) % len(EXPORT_FORMS)])
    elif kind == "short":  # whole fields left out, or the one value
        control = "cut %d %d %d" % (run, record, 12 * rng.randint(0, 3) if producer else 0)
    elif kind == "long":
        control = "append %d %d %s" % (run, record, rng.choice(["1.000", "0.0", "-5.5", "1E3"]))
    else:
        control = "field %d %d %d %s" % (run, record, rng.randint(1, 4) if producer else 1,
                                         rng.choice(EXPORT_UNREADABLE))
    return ("keepdecks\n%s\n" % control).encode("latin-1"), \
        EXPORT_MARK + "member %d record %d: %s" % (run, record, control)


def export_case_unmet(case, status, stderr):
    """What a driverexport case found wrong (status 1 and the message naming the member and the
    record were expected), or None; None for a case of another kind."""
    marks = [re.match(r"export member (\d+) record (\d+):", m) for m in case.mutations]
    marks = [m for m in marks if m]
    if case.program != "assimctl" or not marks:
        return None
    message = EXPORT_MESSAGE % (int(marks[0].group(1)), int(marks[0].group(2)))
    if status != 1 or message not in stderr:
        return "an export record not as written, yet status %d without \"%s\": %s" % (
            status, message, (stderr.strip().splitlines() or [""])[-1][:300])
    return None


# ---------------------------------------------------------------------------------------------
# Cases

class Case:
    def __init__(self, name, program, base, files, mutations, expect=None):
        self.name = name
        self.program = program      # "KOVRA_RUN" or "assimctl"
        self.base = base            # folder (relative to the source) whose files come first, or ""
        self.files = files          # name -> bytes (or a Taker), written over the base's files
        self.mutations = mutations
        self.expect = expect        # what the case must end with (see EXPECTATIONS), or None


# What takes an output file's name in place of a regular file: a folder, a FIFO nobody reads
# (opening it for writing may wait for ever, writing to it may fill it and wait) or a socket.
class Taker:
    def __init__(self, word):
        self.word = word


FOLDER = Taker("folder")
FIFO = Taker("fifo")
SOCKET = Taker("socket")
TAKERS = (FOLDER, FIFO, SOCKET)

# What a case of the wide-line, output, block and damping kinds must end with, beyond the common checks:
#   "cut"     status 1 and the line reader's ERROR box (a value runs past column 80)
#   "beyond"  the line reader's WARNING box (text begins after column 80)
#   "same"    status 0 (only blanks past column 80, or a long comment line)
#   "refused" status 1 and no "fort.<n>" file standing in for the output file taken (a folder, a
#             FIFO, a socket)
#   "lands"   after status 0, a step ends on every TIME card and none after the last
#   "damped"  not status 1, and after a status-0 end no field of asterisks in CASE.SOL
EXPECTATIONS = ("cut", "beyond", "same", "refused", "lands", "damped")
LINE_READER_ERROR = b"====== ERROR: IN INPUT DECK READER: IGETLN"
LINE_READER_WARNING = b"====== WARNING: IN INPUT DECK READER: IGETLN"
# The output files a run opens at its start or writes at its end.
OUTPUT_FILES = ["PreSatDataL.dat", "CASE.PRN", "CASE.DBG", "CASE.SUM", "CASE.SOL", "CASE.RST",
                "CASE.XYP", "CASE.GRI"]


def card_line_spots(lines):
    """The lines that are neither comments nor blank."""
    return [n for n, line in enumerate(lines) if line.strip() and not line.startswith(b"*")]


def widen_line(rng, data):
    """A seed deck with one line made wider than 80 columns: the bytes, the mutation, and the
    expectation."""
    crlf = b"\r\n" in data
    lines = data.replace(b"\r\n", b"\n").split(b"\n")
    n = rng.choice(card_line_spots(lines))
    line = lines[n].rstrip()
    kind = rng.choice(["cut", "beyond", "blanks", "comment"])
    if kind == "cut" and len(line) < 79:  # a value in columns 79 to 81 and beyond
        value = rng.choice([b"1.0", b"30.0", b"2055.0", b"XYZ"])
        lines[n] = line + b" " * (78 - len(line)) + value
        what, expect = "value across column 80 on line %d" % (n + 1), "cut"
    elif kind in ("cut", "beyond") and len(line) <= 80:
        at = rng.choice([82, 85, 120, 5000])  # the column the text begins in
        lines[n] = line + b" " * (at - 1 - len(line)) + rng.choice([b"1.0", b"X", b"* note"])
        what, expect = "text from column %d on line %d" % (at, n + 1), "beyond"
    elif kind == "blanks":
        lines[n] = line + rng.choice([b" ", b"\t", b" \t"]) * rng.choice([50, 5000])
        what, expect = "blanks past column 80 on line %d" % (n + 1), "same"
    else:
        size = rng.choice([100, 70000, 3000000])
        lines.insert(n, b"*" + rng.choice([b"x", b"1.0 ", b" "]) * size)
        what, expect = "comment line of %d columns before line %d" % (size + 1, n + 1), "same"
    return (b"\r\n" if crlf else b"\n").join(lines), what, expect


# The damping cases: a block after the seed's last time card sets NRCONVPARM's damping limits
# far below the Newton tolerances (MAXDP in psi, the seeds' unit, against PTOL 0.1 to 1.5 psi;
# MAXDS against STOL 0.001 to 0.02) and runs on to twice that time. A damped iteration must never
# end a step: the run either ends at the cut limit (status 2) or arrives with a sound material
# balance, whose errors CASE.SOL prints in fields that overflow into asterisks.
DAMPING_MAXIT = ["1", "3", "15"]
DAMPING_MAXDP = ["1E-300", "1E-6", "1E-3", "0.1", "1.0"]
DAMPING_MAXDS = ["1E-300", "1E-6", "1E-4", "0.001", "0.01"]
ASTERISKS_RE = re.compile(rb"\*{5,}")


def damp_deck(rng, data):
    """A seed deck with a later block of tiny damping limits: the bytes and the mutation."""
    crlf = b"\r\n" in data
    lines = data.replace(b"\r\n", b"\n").split(b"\n")
    n = max(i for i, line in enumerate(lines) if line.startswith(b"TIME"))
    days = float(lines[n].split()[1])
    maxdp, maxds = "100.0", "0.1"
    which = rng.choice(["MAXDP", "MAXDS", "both"])
    if which != "MAXDS":
        maxdp = rng.choice(DAMPING_MAXDP)
    if which != "MAXDP":
        maxds = rng.choice(DAMPING_MAXDS)
    card = "NRCONVPARM %s 3 %s %s" % (rng.choice(DAMPING_MAXIT), maxds, maxdp)
    lines[n + 1:n + 1] = [card.encode("latin-1"), ("TIME %g" % (2.0 * days)).encode("latin-1")]
    what = "after line %d: %s, then TIME %g" % (n + 1, card, 2.0 * days)
    return (b"\r\n" if crlf else b"\n").join(lines), what


def damping_unmet(case, status, work, inputs):
    """What a damping case found wrong, or None."""
    if case.expect != "damped":
        return None
    if status == 1:
        return "a valid damping card, yet status 1"
    path = os.path.join(work, "CASE.SOL")
    if status != 0 or not os.path.isfile(path):
        return None
    echoes = []
    for name in inputs:
        if name not in BINARY_INPUTS and os.path.isfile(os.path.join(work, name)):
            with open(os.path.join(work, name), "rb") as f:
                echoes += [collapsed(l) for l in f.read().split(b"\n") if ASTERISKS_RE.search(l)]
    with open(path, "rb") as f:
        for number, line in enumerate(f.read().split(b"\n"), 1):
            if ASTERISKS_RE.search(line) and collapsed(line) not in echoes:
                return "CASE.SOL line %d after a status-0 end: %s" % (number, collapsed(line).decode("latin-1"))
    return None


# ---------------------------------------------------------------------------------------------
# Relative-permeability rows beyond the end points ("relperm" cases): a dispersed or mixed seed
# deck whose last water-table row above the residual oil (krow 0) or last gas-table row above the
# residual oil to gas (krog 0) is given a krw or krg off the straight line of the two rows that end
# the fitted range (a row is appended when the table has none above). The run uses that line there,
# not the row: it must end with status 0 and a WARNING box naming the card, whose values are the
# row's and the line's.

RELPERM_MARK = "relperm "
RELPERM_RE = re.compile(r"relperm (WATEROILPERM|OILGASPERM) (KRW|KRG) at ([0-9.]+): row ([0-9.Ee+-]+), line ([0-9.Ee+-]+)")
RELPERM_USED_RE = re.compile(rb"AT S[WG] = ([0-9.]+) THE TABLE GIVES KR[WG] = ([0-9.E+-]+); THE RUN USES ([0-9.E+-]+)\.")


def relperm_tables(lines):
    """{card: [(line index, [four numbers])]} of the region-1 saturation tables of a deck."""
    tables = {}
    card = None
    for n, line in enumerate(lines):
        text = line.decode("latin-1").strip()
        if line.startswith(b"*") or not text:
            continue
        if WORD_RE.match(text):
            card = text if text in ("WATEROILPERM", "OILGASPERM") else None
            if card:
                tables[card] = []
            continue
        if card:
            try:
                tables[card].append((n, [float(v) for v in text.split()[:4]]))
            except ValueError:
                card = None
    return tables


def relperm_deck(rng, data):
    """A seed deck with one saturation-table row beyond the end points off the continued line:
    the bytes and the mutation, or None when the seed has no table for it."""
    crlf_ends = b"\r\n" in data
    lines = data.replace(b"\r\n", b"\n").split(b"\n")
    if any(l.startswith(b"FORMULATION") and b"SEGREGATED" in l for l in lines):
        return None
    tables = relperm_tables(lines)
    water = tables.get("WATEROILPERM", [])
    choices = [c for c in ("WATEROILPERM", "OILGASPERM") if len(tables.get(c, [])) >= 2]
    if not choices:
        return None
    card = rng.choice(choices)
    rows = tables[card]
    u = next((i for i, (_, r) in enumerate(rows) if r[2] == 0.0), None)
    if u is None or u < 1 or rows[u][1][1] <= 0.0:
        return None
    (s0, k0), (s1, k1) = rows[u - 1][1][:2], rows[u][1][:2]
    line_at = lambda s: k1 + (s - s1) * (k1 - k0) / (s1 - s0)
    if len(rows) > u + 1:  # the last row changes
        at, (s, k, other, pc) = rows[-1][0], rows[-1][1]
        insert = False
    else:  # a row appended halfway to the end of the saturation range
        swl = next((r[0] for _, r in reversed(water) if r[1] == 0.0), 0.0) if card == "OILGASPERM" else 0.0
        top = 1.0 - swl if card == "OILGASPERM" else 1.0
        if top - s1 < 0.02:
            return None
        s, other, pc = round(s1 + (top - s1) * rng.choice([0.25, 0.5, 1.0]), 4), 0.0, rows[-1][1][3]
        at, insert = rows[-1][0] + 1, True
    before = rows[-2][1][1] if not insert else k1
    used = line_at(s)
    # Off the line by 1 % at least, never below the row before (a table must not fall).
    factor = rng.choice([1.02, 1.5, 3.0, 0.98, 0.5])
    value = float("%.10G" % max(used * factor, before))
    if abs(value - used) <= 0.01 * max(abs(value), abs(used)):
        value = float("%.10G" % (used * 1.02))
    if value < before:  # the row before, as written
        return None
    row = "%.4f  %.10G  %.6G  %.6G" % (s, value, other, pc)
    if insert:
        lines.insert(at, row.encode("latin-1"))
    else:
        lines[at] = row.encode("latin-1")
    what = RELPERM_MARK + "%s %s at %.4f: row %.10G, line %.10G" % (
        card, "KRW" if card == "WATEROILPERM" else "KRG", s, value, used)
    return (b"\r\n" if crlf_ends else b"\n").join(lines), what


def relperm_unmet(case, status, work):
    """What a relperm case found wrong, or None (None for a case of another kind)."""
    marks = [RELPERM_RE.match(m) for m in case.mutations]
    marks = [m for m in marks if m]
    if not marks:
        return None
    dbg = b""
    if os.path.isfile(os.path.join(work, "CASE.DBG")):
        with open(os.path.join(work, "CASE.DBG"), "rb") as f:
            dbg = f.read()
    card, kr, s, row, line = marks[0].groups()
    if status != 0:
        return "a table row beyond the end points, yet status %d" % status
    head = ("%s OF REGION  1: %s ROWS ABOVE" % (card, kr)).encode("latin-1")
    if head not in dbg:
        return "a %s row off the continued line at %s, yet no WARNING box \"%s\"" % (card, s, head.decode())
    at = dbg.index(head)
    m = RELPERM_USED_RE.search(dbg, at)
    if not m or abs(float(m.group(1)) - float(s)) > 1e-5:
        return "the %s box does not name the changed row at %s" % (card, s)
    for got, want, name in ((m.group(2), row, "row"), (m.group(3), line, "used")):
        if abs(float(got) - float(want)) > 1e-5 * max(1.0, abs(float(want))):
            return "the %s box gives the %s value %s, not %s" % (card, name, got.decode(), want)
    return None


# ---------------------------------------------------------------------------------------------
# One segregated deck in two unit sets ("unitsets" cases): tests/decks/segregated_faces_*.deck, a
# 7 x 7 x 6 thin oil column in ENGLISH and its METRIC copy, both changed alike (the oil rate, the
# contacts moved to other layer faces or off them, the end time; case 0 as they stand). KOVRA_RUN runs the ENGLISH deck
# and then, in a folder of its own, the METRIC one ("metric.deck" of the case): both must end with
# the same status and, after a status-0 end, with the same cumulative oil, water and gas (3 %, and
# for the liquids 1 % of the oil more: the two runs may cut different steps).

UNITSETS_MARK = "unitsets "
UNITSETS_DECKS = ("tests/decks/segregated_faces_english.deck", "tests/decks/segregated_faces_metric.deck")
# ENGLISH to METRIC as in the decks: ft -> m as a user converts, STB/D -> m3/d with the program's
# own factors.
FT_TO_M = 0.3048
STB_D_TO_M3_D = 1.8401999568595784e-06 / 1.1574000382097438e-05
# Cumulatives of the terminal line in m3: STB and MSCF of the ENGLISH run.
STB_M3, MSCF_M3 = 0.15898999571800232, 28.316999435424805
PRODUCTION_RE = re.compile(r"field production: oil (\d+) [^,]+, water (\d+) [^,]+, gas (\d+) ")


def unit_set_decks(rng, source, unchanged=False):
    """The two decks changed alike (as they stand when `unchanged`): (ENGLISH bytes, METRIC bytes,
    the mutation)."""
    texts = []
    for name in UNITSETS_DECKS:
        with open(os.path.join(source, name), "rb") as f:
            texts.append(f.read().decode("latin-1"))
    # Layer tops of the decks (ft): 8000 and the gross thicknesses 20, 15, 10, 10, 15, 30.
    faces = [8000.0, 8020.0, 8035.0, 8045.0, 8055.0, 8070.0, 8100.0]
    g = rng.randint(1, 3)
    w = rng.randint(g + 1, 5)
    goc = faces[g] + rng.choice([0.0, 0.0, 0.5, -0.5, 5.0])
    woc = faces[w] + rng.choice([0.0, 0.0, 0.5, -0.5, 5.0])
    rate = rng.choice([100.0, 500.0, 1000.0, 3000.0])
    days = rng.choice([5.0, 15.0, 30.0])
    if unchanged:
        goc, woc, rate, days = 8035.0, 8055.0, 500.0, 30.0
    what = UNITSETS_MARK + "GOC %g ft, WOC %g ft, MAXOIL %g STB/D, TIME %g" % (goc, woc, rate, days)
    out = []
    for text, factor, rates in ((texts[0], 1.0, 1.0), (texts[1], FT_TO_M, STB_D_TO_M3_D)):
        text = re.sub(r"(?m)^SATEQ1 (\S+) (\S+) (\S+)$",
                      lambda m: "SATEQ1 %.10G %.10G %s" % (goc * factor, woc * factor, m.group(3)), text)
        text = re.sub(r"(?m)^MAXOIL PROD \S+ TARGET$", "MAXOIL PROD %.10G TARGET" % (rate * rates), text)
        text = re.sub(r"(?m)^TIME 30$", "TIME %g" % days, text)
        out.append(text.encode("latin-1"))
    return out[0], out[1], what


def unit_sets_unmet(case, status, work, args):
    """What a unitsets case found wrong, or None (None for a case of another kind). Runs the
    METRIC copy in a folder of its own under the case's work folder."""
    if not any(m.startswith(UNITSETS_MARK) for m in case.mutations) or "metric.deck" not in case.files:
        return None
    metric = os.path.join(work, "metric")
    os.makedirs(metric, exist_ok=True)
    with open(os.path.join(metric, "KOVRA.deck"), "wb") as f:
        f.write(case.files["metric.deck"])
    env = dict(os.environ)
    env.update(SANITIZER_ENV)
    try:
        proc = subprocess.run([args.kovra_run], cwd=metric, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env, timeout=args.timeout)
    except subprocess.TimeoutExpired:
        return "the METRIC copy did not end within the time limit"
    with open(os.path.join(work, "run.stderr"), "rb") as f:
        english = f.read().decode("latin-1")
    metric_err = proc.stderr.decode("latin-1")
    if proc.returncode != status:
        return "ENGLISH status %d, METRIC status %d: %s" % (
            status, proc.returncode, (metric_err.strip().splitlines() or [""])[0][:200])
    if status != 0:
        return None
    a, b = PRODUCTION_RE.search(english), PRODUCTION_RE.search(metric_err)
    if not a or not b:
        return "no field production on the terminal"
    oil = float(a.group(1)) * STB_M3
    for n, (name, factor) in enumerate((("oil", STB_M3), ("water", STB_M3), ("gas", MSCF_M3)), 1):
        e, m = float(a.group(n)) * factor, float(b.group(n))
        # A few m3 of early water may come a step sooner or later: liquids also have 1 % of the oil.
        if abs(e - m) > 0.03 * max(e, m) + (0.01 * oil + 1.0 if name != "gas" else 0.0):
            return "cumulative %s %.0f m3 in ENGLISH, %.0f m3 in METRIC" % (name, e, m)
    return None


def make_cases(args, source):
    decks = deck_seeds(source)
    all_words = set()
    for _, data in decks:
        all_words |= set(card_words(data.split(b"\n")))
    cases = []
    for k in range(args.first, args.first + args.deck_cases):
        rng = random.Random("%d:deck:%d" % (args.seed, k))
        label, data = rng.choice(decks)
        new, done = mutate(rng, data, all_words)
        cases.append(Case("deck-%d-%d" % (args.seed, k), "KOVRA_RUN", "",
                          {"KOVRA.deck": new}, ["seed " + label] + done))
    for k in range(args.first, args.first + args.wide_line_cases):
        rng = random.Random("%d:wideline:%d" % (args.seed, k))
        label, data = rng.choice(decks)
        new, what, expect = widen_line(rng, data)
        cases.append(Case("wideline-%d-%d" % (args.seed, k), "KOVRA_RUN", "", {"KOVRA.deck": new},
                          ["seed " + label, what], expect))
    for k in range(args.first, args.first + args.output_cases):
        rng = random.Random("%d:output:%d" % (args.seed, k))
        label, data = rng.choice(decks)
        # The export, written at the end of the run, half of the time; taken by each of the
        # takers in turn.
        name = OUTPUT_FILES[0] if rng.random() < 0.5 else rng.choice(OUTPUT_FILES[1:])
        taker = TAKERS[k % len(TAKERS)]
        cases.append(Case("output-%d-%d" % (args.seed, k), "KOVRA_RUN", "",
                          {"KOVRA.deck": data, name: taker},
                          ["seed " + label, "output file %s taken by a %s" % (name, taker.word)],
                          "refused"))
    for k in range(args.first, args.first + args.time_cases):
        rng = random.Random("%d:time:%d" % (args.seed, k))
        label, data = rng.choice(decks)
        lines = data.replace(b"\r\n", b"\n").split(b"\n")
        done = [mutate_time_card(rng, lines) for _ in range(rng.choice([1, 1, 2]))]
        end = b"\r\n" if b"\r\n" in data else b"\n"
        cases.append(Case("time-%d-%d" % (args.seed, k), "KOVRA_RUN", "",
                          {"KOVRA.deck": end.join(lines)}, ["seed " + label] + [d for d in done if d]))
    for k in range(args.first, args.first + args.block_cases):
        rng = random.Random("%d:blocks:%d" % (args.seed, k))
        label, data = rng.choice(decks)
        lines = data.replace(b"\r\n", b"\n").split(b"\n")
        done = append_blocks(rng, lines)
        end = b"\r\n" if b"\r\n" in data else b"\n"
        cases.append(Case("blocks-%d-%d" % (args.seed, k), "KOVRA_RUN", "", {"KOVRA.deck": end.join(lines)},
                          ["seed " + label] + ([done] if done else []), "lands"))
    for k in range(args.first, args.first + args.damping_cases):
        rng = random.Random("%d:damping:%d" % (args.seed, k))
        label, data = rng.choice(decks)
        new, what = damp_deck(rng, data)
        cases.append(Case("damping-%d-%d" % (args.seed, k), "KOVRA_RUN", "", {"KOVRA.deck": new},
                          ["seed " + label, what], "damped"))
    relperm_seeds = [(label, data) for label, data in decks if relperm_deck(random.Random(0), data)]
    for k in range(args.first, args.first + args.relperm_cases):
        rng = random.Random("%d:relperm:%d" % (args.seed, k))
        made = None
        while made is None:
            label, data = rng.choice(relperm_seeds)
            made = relperm_deck(rng, data)
        new, what = made
        cases.append(Case("relperm-%d-%d" % (args.seed, k), "KOVRA_RUN", "", {"KOVRA.deck": new},
                          ["seed " + label, what]))
    for k in range(args.first, args.first + args.unit_set_cases):
        english, metric, what = unit_set_decks(random.Random("%d:unitsets:%d" % (args.seed, k)), source, k == 0)
        cases.append(Case("unitsets-%d-%d" % (args.seed, k), "KOVRA_RUN", "",
                          {"KOVRA.deck": english, "metric.deck": metric}, [what]))
    flow = flow_table_seed(source)
    for k in range(args.first, args.first + args.flow_table_cases):
        rng = random.Random("%d:flowtable:%d" % (args.seed, k))
        new, done = mutate(rng, flow["fort.21"], numbers=NUMBERS + DRIVER_NUMBERS)
        cases.append(Case("flowtable-%d-%d" % (args.seed, k), "KOVRA_RUN", "",
                          {"KOVRA.deck": flow["KOVRA.deck"], "fort.21": new}, ["file fort.21"] + done))
    for k in range(args.first, args.first + args.flow_axis_cases):
        files, what, expect = flow_axis_case(random.Random("%d:flowaxis:%d" % (args.seed, k)), source)
        cases.append(Case("flowaxis-%d-%d" % (args.seed, k), "KOVRA_RUN", "", files, [what], expect))
    seed = RestartSeed(args, source) if args.restart_cases > 0 or args.foreign_cases > 0 else None
    if args.restart_cases > 0:
        for k in range(args.first, args.first + args.restart_cases):
            rng = random.Random("%d:restart:%d" % (args.seed, k))
            point, done = mutate_point(rng, seed)
            cases.append(Case("restart-%d-%d" % (args.seed, k), "KOVRA_RUN", "",
                              {"KOVRA.deck": seed.deck, "fort.4": point}, ["file fort.4"] + done))
    for k in range(args.first, args.first + args.foreign_cases):
        rng = random.Random("%d:foreign:%d" % (args.seed, k))
        deck, done = foreign_case(rng, seed, decks)
        cases.append(Case("foreign-%d-%d" % (args.seed, k), "KOVRA_RUN", "",
                          {"KOVRA.deck": deck, "fort.4": seed.point}, done, "foreign"))
    driver = driver_seed()
    for k in range(args.first, args.first + args.driver_cases):
        rng = random.Random("%d:driver:%d" % (args.seed, k))
        name = rng.choices(DRIVER_FILES, weights=DRIVER_WEIGHTS)[0]
        new, done = mutate(rng, driver[name], numbers=NUMBERS + DRIVER_NUMBERS)
        cases.append(Case("driver-%d-%d" % (args.seed, k), "assimctl", DRIVER_SEED,
                          {name: new}, ["file " + name] + done))
    for k in range(args.first, args.first + args.driver_shape_cases):
        rng = random.Random("%d:drivershape:%d" % (args.seed, k))
        name = rng.choices(DRIVER_FILES, weights=DRIVER_WEIGHTS)[0]
        new, done = mutate_shape(rng, name, driver[name])
        cases.append(Case("drivershape-%d-%d" % (args.seed, k), "assimctl", DRIVER_SEED,
                          {name: new}, ["file " + name, done]))
    for k in range(args.first, args.first + args.driver_export_cases):
        rng = random.Random("%d:driverexport:%d" % (args.seed, k))
        control, done = export_control(rng, k)
        cases.append(Case("driverexport-%d-%d" % (args.seed, k), "assimctl", DRIVER_SEED,
                          {FAKE_CONTROL: control}, [done]))
    return cases


def seed_cases(args, source):
    """The unmutated input of every case kind but the decks'; each must end with status 0."""
    flow = flow_table_seed(source)
    seed = RestartSeed(args, source)
    return [Case("seed-flowtable", "KOVRA_RUN", "", flow, []),
            Case("seed-restart", "KOVRA_RUN", "", {"KOVRA.deck": seed.deck, "fort.4": seed.point}, []),
            Case("seed-driver", "assimctl", DRIVER_SEED, {}, [])]


def file_bytes(value):
    return value.data() if isinstance(value, PatchedPoint) else value


def read_fixture(folder):
    meta = {"program": "KOVRA_RUN", "base": "", "mutations": [], "expect": None}
    files = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.isdir(path):
            files[name] = FOLDER
        elif name == "case.txt":
            with open(path) as f:
                for line in f:
                    key, _, value = line.rstrip("\n").partition(" ")
                    if key == "mutation":
                        meta["mutations"].append(value)
                    elif key in ("program", "base", "expect"):
                        meta[key] = value
                    elif key in (FIFO.word, SOCKET.word):  # git keeps neither: named here
                        files[value] = FIFO if key == FIFO.word else SOCKET
        else:
            with open(path, "rb") as f:
                files[name] = f.read()
    return Case(os.path.basename(os.path.normpath(folder)), meta["program"], meta["base"], files,
                meta["mutations"], meta["expect"])


def save_fixture(case, folder):
    os.makedirs(folder, exist_ok=True)
    for name, data in case.files.items():
        if data is FOLDER:  # kept by a file inside it (git keeps no empty folder)
            os.makedirs(os.path.join(folder, name), exist_ok=True)
            open(os.path.join(folder, name, ".keep"), "w").close()
            continue
        if isinstance(data, Taker):  # named in case.txt
            continue
        with open(os.path.join(folder, name), "wb") as f:
            f.write(file_bytes(data))
    with open(os.path.join(folder, "case.txt"), "w") as f:
        f.write("program %s\n" % case.program)
        if case.base:
            f.write("base %s\n" % case.base)
        if case.expect:
            f.write("expect %s\n" % case.expect)
        for name, data in sorted(case.files.items()):
            if data in (FIFO, SOCKET):
                f.write("%s %s\n" % (data.word, name))
        for m in case.mutations:
            f.write("mutation %s\n" % m)


# ---------------------------------------------------------------------------------------------
# Known faults that are being mended elsewhere

def read_pending(path):
    """(fixture names, [(program, pattern, note)]) of the pending file."""
    fixtures, patterns = set(), []
    if not os.path.exists(path):
        return fixtures, patterns
    with open(path) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            note, _, rest = line.partition(" | ")
            kind, _, what = rest.partition(" ")
            if kind == "fixture":
                fixtures.add(what.strip())
            elif kind in ("KOVRA_RUN", "assimctl"):
                patterns.append((kind, re.compile(what.strip()), note.strip()))
    return fixtures, patterns


def pending_note(case, patterns):
    text = " | ".join(case.mutations)
    for program, pattern, note in patterns:
        if program == case.program and pattern.search(text):
            return note
    return None


# ---------------------------------------------------------------------------------------------
# Running a case

def expectation_unmet(case, status, dbg, fort_files):
    """What the case's own expectation found wrong, or None."""
    if case.expect == "cut" and (status != 1 or LINE_READER_ERROR not in dbg):
        return "a value across column 80, yet status %d%s" % (
            status, "" if LINE_READER_ERROR in dbg else " and no ERROR box of the line reader")
    if case.expect == "beyond" and LINE_READER_WARNING not in dbg and LINE_READER_ERROR not in dbg:
        return "text after column 80 without a WARNING box of the line reader"
    if case.expect == "same" and status != 0:
        return "blanks past column 80 or a long comment line, yet status %d" % status
    if case.expect == "refused" and status != 1:
        return "an output file taken by what is no regular file, yet status %d" % status
    if case.expect == "refused" and fort_files:
        return "written in place of the output file taken: %s" % " ".join(fort_files)
    return None


def verdict(case, status, timed_out, stderr, export_left, non_finite, deck_non_finite,
            reader_error=False):
    """None when the case passes, else what went wrong."""
    if timed_out:
        return "did not end within the time limit"
    marks = [m for m in SANITIZER_MARKS if m in stderr]
    if marks or status in (97, 98):
        line = next((l for l in stderr.splitlines() if any(m in l for m in SANITIZER_MARKS)), "")
        return "sanitizer report (status %s): %s" % (status, line.strip()[:300])
    if status < 0:
        return "ended by signal %d" % -status
    if status not in KNOWN_STATUSES:
        return "status %d" % status
    if shape_case(case) and (status != 1 or not SHAPE_MESSAGE_RE.search(stderr)):
        return "a change of shape, yet status %d without \"wrong shape of\" and the file: %s" % (
            status, (stderr.strip().splitlines() or [""])[-1][:300])
    if case.program == "KOVRA_RUN" and status == 1 and export_left:
        return "PreSatDataL.dat written before a status-1 stop"
    if case.program == "KOVRA_RUN" and reader_error and status != 1:
        return "a deck reader's ERROR box, yet status %d" % status
    if status == 0 and non_finite:
        return "a number that is not finite after a status-0 end: %s" % non_finite
    if deck_non_finite:
        return "a number that is not finite in a deck the driver wrote: %s" % deck_non_finite
    return None


# Files a run writes that hold no text: restart points.
BINARY_OUTPUTS = {"CASE.RST"}
BINARY_INPUTS = {"fort.4"}
# The decks of a driver case: the test double of the simulator keeps a copy of each
# ("keepdecks"), the last one stands as KOVRA.deck.
DRIVER_DECKS = re.compile(r"^(deck_\d+\.txt|KOVRA\.deck)$")
FAKE_CONTROL = "FAKE_KOVRA.ctl"


def collapsed(line):
    return b" ".join(line.split())


def non_finite_output(work, inputs, only=None):
    """"<file> line <n>: <the number>" of the first number that is not finite in a file the run
    wrote; a line that echoes a text line of the input (a deck's title, a card in the echo) does
    not count."""
    echoes = []
    for name in inputs:
        path = os.path.join(work, name)
        if name not in BINARY_INPUTS and os.path.isfile(path):
            with open(path, "rb") as f:
                echoes += [collapsed(l) for l in f.read().split(b"\n") if NON_FINITE_RE.search(l)]
    echoes = [e for e in echoes if e]
    for name in sorted(os.listdir(work)):
        path = os.path.join(work, name)
        if name in inputs or name in BINARY_OUTPUTS or not os.path.isfile(path):
            continue
        if only and not only.match(name):
            continue
        with open(path, "rb") as f:
            data = f.read()
        for m in NON_FINITE_RE.finditer(data):
            start = data.rfind(b"\n", 0, m.start()) + 1
            end = data.find(b"\n", m.end())
            text = collapsed(data[start:end if end >= 0 else len(data)])
            if any(e in text or text in e for e in echoes):
                continue
            line = data[:m.start()].count(b"\n") + 1
            return "%s line %d: %s" % (name, line, m.group(0).decode("latin-1"))
    return None


def has_reader_error(path):
    """Whether the file holds the head line of a deck reader's ERROR box."""
    if not os.path.isfile(path):
        return False
    with open(path, "rb") as f:
        data = f.read()
    return any(head in data for head in READER_ERROR_HEADS)


def run_case(case, args, source):
    work = tempfile.mkdtemp(prefix="kovra-fuzz-", dir=args.work)
    try:
        inputs = set(case.files)
        if case.base == DRIVER_SEED:
            for name, data in driver_seed().items():
                inputs.add(name)
                with open(os.path.join(work, name), "wb") as f:
                    f.write(data)
        elif case.base:
            base = os.path.join(source, case.base)
            for name in os.listdir(base):
                if os.path.isfile(os.path.join(base, name)):
                    inputs.add(name)
                    shutil.copy(os.path.join(base, name), work)
        if case.program == "assimctl" and FAKE_CONTROL not in inputs:
            inputs.add(FAKE_CONTROL)
            with open(os.path.join(work, FAKE_CONTROL), "w") as f:
                f.write("keepdecks\n")
        for name, data in case.files.items():
            if data is FOLDER:
                os.makedirs(os.path.join(work, name), exist_ok=True)
                continue
            if data in (FIFO, SOCKET):  # a socket's node needs no listener (nor a short path)
                kind = stat.S_IFIFO if data is FIFO else stat.S_IFSOCK
                os.mknod(os.path.join(work, name), kind | 0o600)
                continue
            with open(os.path.join(work, name), "wb") as f:
                f.write(file_bytes(data))
        program = args.kovra_run if case.program == "KOVRA_RUN" else args.assimctl_exe
        env = dict(os.environ)
        env.update(SANITIZER_ENV)
        started = time.monotonic()
        with open(os.path.join(work, "run.stdout"), "wb") as out, \
             open(os.path.join(work, "run.stderr"), "wb") as err:
            # A process group of its own, so that a run past its limit is ended with its child.
            proc = subprocess.Popen([program], cwd=work, stdout=out, stderr=err, env=env,
                                    stdin=subprocess.DEVNULL, start_new_session=True)
            timed_out = False
            try:
                status = proc.wait(timeout=args.timeout)
            except subprocess.TimeoutExpired:
                timed_out = True
                os.killpg(proc.pid, 9)
                status = proc.wait()
        seconds = time.monotonic() - started
        with open(os.path.join(work, "run.stderr"), "rb") as f:
            stderr = f.read().decode("latin-1")
        export_left = os.path.isfile(os.path.join(work, "PreSatDataL.dat"))
        non_finite = non_finite_output(work, inputs) if status == 0 and not timed_out else None
        deck_non_finite = non_finite_output(work, inputs, DRIVER_DECKS) if case.program == "assimctl" else None
        reader_error = has_reader_error(os.path.join(work, "CASE.DBG"))
        what = verdict(case, status, timed_out, stderr, export_left, non_finite, deck_non_finite,
                       reader_error)
        if what is None:
            what = export_case_unmet(case, status, stderr)
        if what is None and case.expect in EXPECTATIONS:
            dbg_path = os.path.join(work, "CASE.DBG")
            dbg = b""
            if os.path.isfile(dbg_path):
                with open(dbg_path, "rb") as f:
                    dbg = f.read()
            fort_files = sorted(n for n in os.listdir(work) if n.startswith("fort.") and n not in inputs)
            what = expectation_unmet(case, status, dbg, fort_files)
        if what is None and case.expect == "lands" and status == 0:
            with open(os.path.join(work, "run.stdout"), "rb") as f:
                what = landing_unmet(file_bytes(case.files["KOVRA.deck"]), f.read())
        if what is None and not timed_out:
            what = damping_unmet(case, status, work, inputs)
        if what is None and not timed_out:
            what = flow_axis_unmet(case, status, work)
        if what is None and not timed_out:
            what = foreign_unmet(case, status, work)
            what = relperm_unmet(case, status, work)
        if what is None and not timed_out:
            what = unit_sets_unmet(case, status, work, args)
        if what is None and args.mode == "seeds" and status != 0:
            what = "the unmutated input ended with status %d: %s" % (
                status, (stderr.strip().splitlines() or [""])[-1][:300])
        return what, status, seconds
    finally:
        shutil.rmtree(work, ignore_errors=True)


def driver_bin(args):
    """A folder with assimctl and the simulator (or its test double) beside it."""
    folder = tempfile.mkdtemp(prefix="kovra-fuzz-bin-", dir=args.work)
    shutil.copy(args.assimctl, os.path.join(folder, "assimctl"))
    sim = args.kovra_run if args.real_simulator else args.fake_kovra_run
    shutil.copy(sim, os.path.join(folder, "KOVRA_RUN"))
    return folder


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("mode", choices=["run", "replay", "seeds"])
    p.add_argument("fixtures", nargs="*", help="fixture folders (replay)")
    p.add_argument("--source", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    p.add_argument("--kovra-run", required=True)
    p.add_argument("--assimctl", required=True)
    p.add_argument("--fake-kovra-run", required=True)
    p.add_argument("--real-simulator", action="store_true",
                   help="assimctl runs the real KOVRA_RUN instead of the test double")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--first", type=int, default=0, help="number of the first case")
    p.add_argument("--deck-cases", type=int, default=200)
    p.add_argument("--wide-line-cases", type=int, default=20,
                   help="seed decks with a line wider than 80 columns")
    p.add_argument("--output-cases", type=int, default=8,
                   help="seed decks with an output file taken by a folder, a FIFO or a socket")
    p.add_argument("--time-cases", type=int, default=20, help="decks with a changed time card or date")
    p.add_argument("--block-cases", type=int, default=10,
                   help="decks with blocks of TSSET and TSLIM against their length, and repeated time cards")
    p.add_argument("--damping-cases", type=int, default=8,
                   help="decks with a later block of damping limits far below the tolerances")
    p.add_argument("--relperm-cases", type=int, default=20,
                   help="decks with a saturation-table row beyond the end points off the continued line")
    p.add_argument("--unit-set-cases", type=int, default=6,
                   help="a segregated deck and its METRIC copy, changed alike, which must end alike")
    p.add_argument("--flow-table-cases", type=int, default=20)
    p.add_argument("--flow-axis-cases", type=int, default=12,
                   help="flow-table cases whose WHP, ratios or rate lie beyond the table's axes")
    p.add_argument("--restart-cases", type=int, default=10)
    p.add_argument("--foreign-cases", type=int, default=6,
                   help="restarts from the restart seed's point under a deck of another model")
    p.add_argument("--driver-cases", type=int, default=30)
    p.add_argument("--driver-shape-cases", type=int, default=20,
                   help="driver cases of one change of shape each, which must stop with status 1")
    p.add_argument("--driver-export-cases", type=int, default=14,
                   help="driver cases whose simulator double writes an export record not as written")
    p.add_argument("--timeout", type=float, default=10.0, help="seconds a case may run")
    p.add_argument("--jobs", type=int, default=2)
    p.add_argument("--save", default="fuzz-failures", help="folder of the failing cases")
    p.add_argument("--work", default=None, help="folder of the temporary case folders")
    p.add_argument("--pending", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "pending.txt"),
                   help="the known faults (an empty file or /dev/null: none)")
    p.add_argument("--verbose", action="store_true")
    args = p.parse_intermixed_args()
    source = os.path.abspath(args.source)
    for name in ("kovra_run", "assimctl", "fake_kovra_run"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    if args.work:
        os.makedirs(args.work, exist_ok=True)

    pending_fixtures, patterns = read_pending(args.pending)
    if args.mode == "run":
        cases = make_cases(args, source)
    elif args.mode == "seeds":
        cases = seed_cases(args, source)
    else:
        cases = [read_fixture(f) for f in args.fixtures]
        skipped = [c.name for c in cases if c.name in pending_fixtures]
        if skipped:
            print("pending (a known fault being mended elsewhere): " + " ".join(skipped))
            cases = [c for c in cases if c.name not in pending_fixtures]
            if not cases:
                return 77
    bin_dir = driver_bin(args)
    args.assimctl_exe = os.path.join(bin_dir, "assimctl")

    failures = []
    pending = []
    statuses = {}
    started = time.monotonic()
    try:
        with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            results = pool.map(lambda c: (c, run_case(c, args, source)), cases)
            for case, (what, status, seconds) in results:
                key = (case.program, status)
                statuses[key] = statuses.get(key, 0) + 1
                note = pending_note(case, patterns) if what and args.mode == "run" else None
                if args.verbose or what:
                    head = "ok"
                    if what:
                        head = ("PENDING (%s): " % note if note else "FAIL: ") + what
                    print("%-20s %-9s status %4d %6.2fs %s" % (case.name, case.program, status, seconds, head))
                    for m in case.mutations:
                        print("    " + m)
                if note:
                    pending.append(case)
                elif what:
                    failures.append(case)
                if what and args.mode == "run":
                    save_fixture(case, os.path.join(args.save, case.name))
                sys.stdout.flush()
    finally:
        shutil.rmtree(bin_dir, ignore_errors=True)
    print("%d cases, %d failed, %d pending, %.0f s; exit statuses: %s" % (
        len(cases), len(failures), len(pending), time.monotonic() - started,
        ", ".join("%s %d: %d" % (p, s, n) for (p, s), n in sorted(statuses.items()))))
    if failures and args.mode == "run":
        print("failing cases saved in %s" % os.path.abspath(args.save))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
