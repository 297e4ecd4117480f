#!/usr/bin/env python3
"""Seeded mutation fuzzer of KOVRA_RUN's deck reader and of assimctl's inputs.

  kovra_fuzz.py run    [options]            a campaign: mutated cases, each checked
  kovra_fuzz.py replay [options] FIXTURE... the saved cases, each checked again

Every case is made from one seed input and one to three mutations, all drawn from a random
generator seeded with "<seed>:<case number>": the same seed and case number give the same case
on any machine, and one case can be rerun alone (--first N --deck-cases 1). A case passes when
the program ends by itself within the time limit, with status 0, 1 or 2, without a sanitizer
report, and (KOVRA_RUN) without a "PreSatDataL.dat" after a status-1 stop and with status 1
whenever a deck reader wrote an ERROR box to CASE.DBG (an ERROR box means a faulty deck).

Seeds: examples/*/KOVRA.deck (but those of more than MAX_SEED_CELLS cells) and tests/decks/*.deck,
their recurrent data cut after the first time card past the start so that a sanitizer run takes
well under a second; the driver example
examples/driver/ run by assimctl with the test double of KOVRA_RUN beside it (--real-simulator
puts the simulator there instead; a run then takes minutes under the sanitizers).

A failing case is saved in --save as a fixture folder: the mutated files, and "case.txt" with
the program, the seed folder the other files come from and the mutations made.

"pending.txt" beside this script names the faults that are known and being mended elsewhere: a
campaign case whose mutations match one of its patterns is reported as pending instead of
failing, and a fixture it names is skipped (status 77) on replay.
"""
import argparse
import os
import random
import re
import shutil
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
# Mutations of a text given as a list of byte lines (without their line ends). Each returns a
# description, or None when it found nothing to change.

def card_words(lines):
    words = set()
    for line in lines:
        m = WORD_RE.match(line.decode("latin-1"))
        if m:
            words.add(m.group(0))
    return sorted(words)


def mutate_number(rng, lines, words):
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
        new = rng.choice(NUMBERS)
    else:  # a scaled value: far out, but still an ordinary number
        try:
            new = repr(float(old.replace("D", "E").replace("d", "e")) * 10.0 ** rng.choice([-12, -6, 6, 12]))
        except ValueError:
            new = "0"
    lines[n] = (text[:a] + new + text[b:]).encode("latin-1")
    card = WORD_RE.match(text)
    return "number line %d%s: %s -> %s" % (n + 1, " (" + card.group(0) + ")" if card else "", old, new)


def mutate_line(rng, lines, words):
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


def mutate_word(rng, lines, words):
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


MUTATIONS = [(mutate_number, 5), (mutate_line, 3), (mutate_word, 2)]


def mutate(rng, data, extra_words=()):
    """The mutated bytes and the list of mutations made."""
    crlf = b"\r\n" in data
    lines = data.replace(b"\r\n", b"\n").split(b"\n")
    words = sorted(set(card_words(lines)) | set(extra_words))
    done = []
    for _ in range(rng.choice([1, 1, 1, 2, 3])):
        for _ in range(10):
            fn = rng.choices([m for m, _ in MUTATIONS], weights=[w for _, w in MUTATIONS])[0]
            what = fn(rng, lines, words)
            if what:
                done.append(what)
                break
    return (b"\r\n" if crlf else b"\n").join(lines), done


# ---------------------------------------------------------------------------------------------
# Cases

class Case:
    def __init__(self, name, program, base, files, mutations):
        self.name = name
        self.program = program      # "KOVRA_RUN" or "assimctl"
        self.base = base            # folder (relative to the source) whose files come first, or ""
        self.files = files          # name -> bytes, written over the base's files
        self.mutations = mutations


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
    driver_dir = os.path.join(source, "examples", "driver")
    for k in range(args.first, args.first + args.driver_cases):
        rng = random.Random("%d:driver:%d" % (args.seed, k))
        name = rng.choices(DRIVER_FILES, weights=DRIVER_WEIGHTS)[0]
        with open(os.path.join(driver_dir, name), "rb") as f:
            new, done = mutate(rng, f.read())
        cases.append(Case("driver-%d-%d" % (args.seed, k), "assimctl", "examples/driver",
                          {name: new}, ["file " + name] + done))
    return cases


def read_fixture(folder):
    meta = {"program": "KOVRA_RUN", "base": "", "mutations": []}
    files = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if name == "case.txt":
            with open(path) as f:
                for line in f:
                    key, _, value = line.rstrip("\n").partition(" ")
                    if key == "mutation":
                        meta["mutations"].append(value)
                    elif key in ("program", "base"):
                        meta[key] = value
        else:
            with open(path, "rb") as f:
                files[name] = f.read()
    return Case(os.path.basename(os.path.normpath(folder)), meta["program"], meta["base"], files,
                meta["mutations"])


def save_fixture(case, folder):
    os.makedirs(folder, exist_ok=True)
    for name, data in case.files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    with open(os.path.join(folder, "case.txt"), "w") as f:
        f.write("program %s\n" % case.program)
        if case.base:
            f.write("base %s\n" % case.base)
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

def verdict(case, status, timed_out, stderr, export_left, reader_error=False):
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
    if case.program == "KOVRA_RUN" and status == 1 and export_left:
        return "PreSatDataL.dat written before a status-1 stop"
    if case.program == "KOVRA_RUN" and reader_error and status != 1:
        return "a deck reader's ERROR box, yet status %d" % status
    return None


def has_reader_error(path):
    """Whether the file holds the head line of a deck reader's ERROR box."""
    if not os.path.exists(path):
        return False
    with open(path, "rb") as f:
        data = f.read()
    return any(head in data for head in READER_ERROR_HEADS)


def run_case(case, args, source):
    work = tempfile.mkdtemp(prefix="kovra-fuzz-", dir=args.work)
    try:
        if case.base:
            base = os.path.join(source, case.base)
            for name in os.listdir(base):
                if os.path.isfile(os.path.join(base, name)):
                    shutil.copy(os.path.join(base, name), work)
        for name, data in case.files.items():
            with open(os.path.join(work, name), "wb") as f:
                f.write(data)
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
        export_left = os.path.exists(os.path.join(work, "PreSatDataL.dat"))
        reader_error = has_reader_error(os.path.join(work, "CASE.DBG"))
        return verdict(case, status, timed_out, stderr, export_left, reader_error), status, seconds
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
    p.add_argument("mode", choices=["run", "replay"])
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
    p.add_argument("--driver-cases", type=int, default=30)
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
