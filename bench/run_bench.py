#!/usr/bin/env python3
"""KOVRA benchmark: the gas-injection example and refinements of it.

Runs KOVRA_RUN on examples/gas-injection/KOVRA.deck (the base case) and on the same field split
into finer cells (by default 2 x 2 x 1 and 3 x 3 x 2 times as many; a split may be given per
layer), each in a fresh folder, with KOVRA_PROFILE set; the refinements run with the iterative
and with the direct solver. It prints per case: cells, time steps, Newton and linear
iterations, wall time, peak memory and the share of the wall time spent in property
evaluation, assembly, the linear solver and well allocation, then the field oil rate, gas-oil
ratio and average pressure at years 1, 2, 5 and 10. A case that does not fit the solver's
workspace (MXWORK) is reported as such and the benchmark goes on.

With --peer it also runs another black-oil simulator (OPM Flow, single-threaded) on the
published deck of the same grid (bench/peer-decks/), taking turns with ours, each case --repeat
times (default 3), and prints the median wall times, their ratio ours/peer and the peer's field
answers, read from its summary files by bench/summary_reader.py, beside ours.

Standard library only. See bench/README.md.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
import summary_reader  # noqa: E402 (beside this script)

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_DECK = os.path.join(TOP, "examples", "gas-injection", "KOVRA.deck")
DEFAULT_PROGRAM = os.path.join(TOP, "build", "simulator", "KOVRA_RUN")
PROFILE = "run.profile"
TIME_FILE = "run.time"


def gnu_time():
    """/usr/bin/time when it is GNU time (its -v report gives the peak resident size)."""
    path = "/usr/bin/time"
    if not os.access(path, os.X_OK):
        return None
    probe = subprocess.run([path, "-v", "true"], stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE, text=True)
    return path if "Maximum resident set size" in probe.stderr else None


GNU_TIME = gnu_time()

# Grid arrays whose cards refinement rewrites, by what a value means.
LENGTH_X = {"DXA"}
LENGTH_Y = {"DYA"}
THICKNESS = {"GROSS", "NET"}
TOP_DEPTH = {"TDEPTH"}
# Cell properties that are copied unchanged to every sub-cell.
INTENSIVE = {"POROSITY", "XPERM", "YPERM", "ZPERM", "KRREGION", "MBREGION", "PRESS",
             "BUBBLEP", "RS", "OILSAT", "WATERSAT", "GASSAT"}
# Arrays whose meaning does not carry to a finer grid by copying (volumes, transmissibilities,
# one value per column/row/layer lists, radial grids): a deck using them is not refined.
UNSUPPORTED = {"POREVOLUME", "XTRANS", "YTRANS", "ZTRANS", "DX", "DY", "DZ", "RPERM",
               "THETAPERM", "RADIAL"}


class RefineError(Exception):
    pass


def number(text):
    return float(text.replace("D", "E").replace("d", "e"))


def fmt(v):
    return "%.1f" % v if v == int(v) else "%.8g" % v


def refine_deck(text, rx, ry, rz):
    """The deck with every cell split rx x ry x rz: cell sizes divided, layer values copied to
    the sublayers, wells moved to the corresponding corner cells and completed in every sublayer
    of their layer. `rz` is one split for every layer or a tuple of one split per layer. Raises
    RefineError for a card form it cannot carry over."""
    out = []
    nx = ny = nz = None
    splits = None      # sublayers of each layer
    first = None       # first sublayer of each layer

    def split(k):
        if not 1 <= k <= nz:
            raise RefineError("layer %d outside the model's %d layers" % (k, nz))
        return splits[k - 1]
    array = None       # the grid array whose cards follow
    in_comp = False    # completion lines of WELLCOMP follow
    for line in text.splitlines():
        stripped = line.strip()
        word = stripped.split()[0].upper() if stripped else ""
        if not stripped or stripped.startswith("*"):
            out.append(line)
            continue
        if word == "MODELSIZE":
            f = stripped.split()
            nx, ny, nz = int(f[1]), int(f[2]), int(f[3])
            if isinstance(rz, tuple):
                if len(rz) != nz:
                    raise RefineError("%d layer splits for %d layers" % (len(rz), nz))
                splits = list(rz)
            else:
                splits = [rz] * nz
            first = [1 + sum(splits[:k]) for k in range(nz)]
            out.append("MODELSIZE %d %d %d" % (nx * rx, ny * ry, sum(splits)))
            continue
        if in_comp:
            f = stripped.split()
            if re.fullmatch(r"\d+", f[0]) and len(f) >= 3:
                if nx is None:
                    raise RefineError("completion before MODELSIZE")
                i, j, k = int(f[0]), int(f[1]), int(f[2])
                ii = (i - 1) * rx + 1 if i <= (nx + 1) // 2 else i * rx
                jj = (j - 1) * ry + 1 if j <= (ny + 1) // 2 else j * ry
                rest = f[3:]
                if rest and rest[0] != "#":
                    rest = [fmt(number(rest[0]) / split(k))] + rest[1:]  # a given PI shared out
                for kk in range(first[k - 1], first[k - 1] + split(k)):
                    out.append(" " + " ".join([str(ii), str(jj), str(kk)] + rest))
                continue
            in_comp = False
        if word == "WELLCOMP":
            in_comp = True
            out.append(line)
            continue
        if word in UNSUPPORTED:
            raise RefineError("the grid array %s cannot be refined by this script" % word)
        if word in LENGTH_X | LENGTH_Y | THICKNESS | TOP_DEPTH | INTENSIVE and \
                len(stripped.split()) == 1:
            array = word
            out.append(line)
            continue
        if array is not None:
            m = re.fullmatch(r"(ALL|LAYER\s+(\d+))\s*=\s*(\S+)", stripped, re.IGNORECASE)
            if m:
                v = number(m.group(3))
                if nx is None:
                    raise RefineError("grid array before MODELSIZE")
                if array in LENGTH_X:
                    v /= rx
                elif array in LENGTH_Y:
                    v /= ry
                if m.group(2) is None:  # ALL
                    if array in TOP_DEPTH and max(splits) > 1:
                        raise RefineError("TDEPTH ALL cannot be refined in depth")
                    if array in THICKNESS:
                        if len(set(splits)) > 1:
                            raise RefineError("%s ALL with different layer splits" % array)
                        v /= splits[0]
                    out.append("ALL = %s" % fmt(v))
                    continue
                k = int(m.group(2))
                if array in THICKNESS:
                    v /= split(k)
                subs = range(first[k - 1], first[k - 1] + split(k))
                if array in TOP_DEPTH:
                    subs = [subs[0]]  # the sublayers below stack on their thickness
                for kk in subs:
                    out.append("LAYER %d = %s" % (kk, fmt(v)))
                continue
            if re.match(r"(WINDOW|CELLS|COPY)\b", stripped, re.IGNORECASE):
                raise RefineError("%s cards of %s cannot be refined by this script"
                                  % (stripped.split()[0], array))
            array = None
        out.append(line)
    if nx is None:
        raise RefineError("no MODELSIZE card")
    return "\n".join(out) + "\n"


def with_solver(text, card):
    """The deck with its EQNSOLVER card replaced by (or, when it has none, given) `card`."""
    lines = text.splitlines()
    for i, line in enumerate(lines):
        if line.strip().upper().startswith("EQNSOLVER"):
            lines[i] = card
            return "\n".join(lines) + "\n"
    for i, line in enumerate(lines):
        if line.strip().upper().startswith("FORMULATION"):
            lines.insert(i, card)
            return "\n".join(lines) + "\n"
    raise RefineError("no FORMULATION card to put EQNSOLVER before")


def read_profile(path):
    values = {}
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) == 2:
                values[parts[0]] = float(parts[1])
    return values


def workspace_message(folder):
    """The workspace shortfall lines of a stopped run, or None."""
    for name in ("CASE.DBG", "CASE.PRN"):
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            continue
        with open(path, errors="replace") as f:
            text = f.read()
        if "INSUFFICIENT WORKSPACE" in text:
            need = re.search(r"WORKSPACE REQUIRED[A-Z ]*IS\s+(\d+)", text)
            more = re.search(r"MXWORK MUST BE INCREASED BY\s*(\d+)", text)
            where = re.search(r"INSUFFICIENT WORKSPACE AVAILABLE IN (\w+)", text)
            return ("does not fit the workspace: %s needs %s words, MXWORK %s short"
                    % (where.group(1) if where else "the run",
                       "{:,}".format(int(need.group(1))) if need else "more",
                       "is {:,} words".format(int(more.group(1))) if more else "is"))
        # The symbolic factorization's fill-in arrays are carved out of the same workspace.
        over = re.search(r"DIMENSION OF (J[LU]) ARRAY EXCEEDED ON EQUATION\s+(\d+)\s+OF\s+(\d+)",
                         text)
        if over:
            return ("does not fit the workspace: the direct solver's fill-in (%s array) "
                    "overflows MXWORK at equation %s of %s"
                    % (over.group(1), "{:,}".format(int(over.group(2))),
                       "{:,}".format(int(over.group(3)))))
    return None


def timed_run(command, folder, env, timeout):
    """Runs `command` in `folder` (its output in run.stdout and run.stderr there), measuring
    its wall time and peak resident memory. Returns {"status", "wall", "peak_mb"}, or {"error"}
    when the time limit stopped it."""
    with open(os.path.join(folder, "run.stdout"), "wb") as out, \
            open(os.path.join(folder, "run.stderr"), "wb") as err:
        start = time.monotonic()
        if GNU_TIME:
            command = [GNU_TIME, "-v", "-o", TIME_FILE] + command
        proc = subprocess.Popen(command, cwd=folder, env=env, stdin=subprocess.DEVNULL,
                                stdout=out, stderr=err)
        deadline = start + timeout if timeout else None
        while True:
            pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
            if pid:
                break
            if deadline and time.monotonic() > deadline:
                proc.kill()
                pid, status, usage = os.wait4(proc.pid, 0)
                proc.returncode = -9
                return {"error": "stopped after the time limit of %d s" % timeout}
            time.sleep(0.02)
        wall = time.monotonic() - start
        proc.returncode = os.waitstatus_to_exitcode(status)
    # ru_maxrss is in KiB on Linux; of a child started from python it is at least python's own
    # resident size (the child is forked from this process), so GNU time's figure is preferred.
    peak_kib = usage.ru_maxrss
    time_file = os.path.join(folder, TIME_FILE)
    if GNU_TIME and os.path.exists(time_file):
        with open(time_file) as f:
            m = re.search(r"Maximum resident set size \(kbytes\): (\d+)", f.read())
        if m:
            peak_kib = int(m.group(1))
    return {"status": proc.returncode, "wall": wall, "peak_mb": peak_kib / 1024.0}


def run_case(program, deck_text, folder, timeout):
    os.makedirs(folder)
    with open(os.path.join(folder, "KOVRA.deck"), "w") as f:
        f.write(deck_text)
    env = dict(os.environ, KOVRA_PROFILE=PROFILE)
    result = timed_run([program], folder, env, timeout)
    if "error" in result:
        return result
    if result["status"] != 0:
        result["error"] = workspace_message(folder) or \
            "KOVRA_RUN ended with status %d (see %s)" % (result["status"], folder)
    profile = os.path.join(folder, PROFILE)
    if os.path.exists(profile):
        result["profile"] = read_profile(profile)
    elif "error" not in result:
        result["error"] = "no profile file written (KOVRA_RUN without the run profile?)"
    return result


def build(program):
    if os.path.exists(program):
        return
    build_dir = os.path.dirname(os.path.dirname(program))
    print("building KOVRA_RUN in %s ..." % build_dir, flush=True)
    subprocess.run(["cmake", "-S", TOP, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release",
                    "-DKOVRA_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "--target", "KOVRA_RUN", "-j",
                    str(min(4, os.cpu_count() or 1))], check=True, stdout=subprocess.DEVNULL)


def parse_refinement(text):
    m = re.fullmatch(r"(\d+)x(\d+)x(\d+(?:,\d+)*)", text)
    if not m:
        raise argparse.ArgumentTypeError(
            "a refinement is written like 2x2x1, or with one split per layer like 5x5x4,6,10")
    layers = tuple(int(g) for g in m.group(3).split(","))
    if min((int(m.group(1)), int(m.group(2))) + layers) < 1:
        raise argparse.ArgumentTypeError("a split is at least 1")
    return (int(m.group(1)), int(m.group(2)), layers if len(layers) > 1 else layers[0])


def case_name(r):
    rz = ",".join(str(k) for k in r[2]) if isinstance(r[2], tuple) else str(r[2])
    return "%dx%dx%s" % (r[0], r[1], rz)


# The linear solvers of the refined cases by default: the iterative solver at level 0 (the
# option whose plan fits the work array at 50,000 cells), then the direct solver beside it.
ITERATIVE = "CGL 50 1.0E-4 10 10"
DIRECT = "DIRECT"
REPORT_YEARS = (1, 2, 5, 10)


def solver_label(card):
    f = card.split()
    if not f:
        return "deck"
    if f[0].upper() == "CGL":
        return "CGL %s" % (f[4] if len(f) > 4 else "40")
    return f[0].upper()


def field_series(folder):
    """Field oil rate (STB/D), gas-oil ratio (MSCF/STB) and average pressure (psia) of the last
    CASE.SUM step line at each report year (365-day years), as far as the run got."""
    path = os.path.join(folder, "CASE.SUM")
    if not os.path.exists(path):
        return {}
    steps = []
    with open(path, errors="replace") as f:
        for line in f:
            line = line.rstrip("\r\n")
            # (1X,I4,F7.0,F9.0,3F11.0,3F11.1,2F11.0,2F11.1): step, time, pressure, three
            # cumulatives, then the oil, water and gas production rates.
            if len(line) != 131 or not line[1:5].strip().isdigit():
                continue
            try:
                steps.append((float(line[5:12]), float(line[12:21]), float(line[54:65]),
                              float(line[76:87])))
            except ValueError:
                continue
    series = {}
    for year in REPORT_YEARS:
        at = [st for st in steps if st[0] <= 365.0 * year + 1e-6]
        if at and abs(at[-1][0] - 365.0 * year) < 1e-6:
            t, pressure, oil, gas = at[-1]
            series[year] = (oil, gas / oil if oil > 0 else float("nan"), pressure)
    return series


# The peer: another black-oil simulator run on the published deck of the same field and grid.
PEER_DIR = os.path.join(TOP, "bench", "peer-decks")
PEER_DECKS = {(1, 1, 1): "SPE1CASE2.DATA",
              (2, 2, (2, 3, 5)): "SPE1CASE2_R20X20X10.DATA",
              (5, 5, (4, 6, 10)): "SPE1CASE2_R50X50X20.DATA"}
# Field oil rate, gas-oil ratio and average pressure in the peer's summary.
PEER_VECTORS = ("FOPR", "FGOR", "FPR")


def peer_deck(path, folder):
    """The deck the peer runs: `path` itself when its SUMMARY section asks for every vector of
    PEER_VECTORS, else a copy in `folder` that asks for the missing ones too (a summary request
    changes no result)."""
    with open(path, errors="replace") as f:
        lines = f.read().split("\n")
    start = next((i for i, line in enumerate(lines) if line.split("--")[0].strip() == "SUMMARY"),
                 None)
    if start is None:
        return path
    asked = set()
    for line in lines[start + 1:]:
        word = line.split("--")[0].strip()
        if word == "SCHEDULE":
            break
        asked.add(word)
    missing = [v for v in PEER_VECTORS if v not in asked]
    if not missing:
        return path
    copy = os.path.join(folder, os.path.basename(path))
    with open(copy, "w") as f:
        f.write("\n".join(lines[:start + 1] + missing + lines[start + 1:]))
    return copy


def run_peer(program, deck, folder, timeout):
    """One run of the peer on `deck` (single-threaded, its files in `folder`), with the field's
    answers at the report years from its summary files."""
    os.makedirs(folder)
    deck = peer_deck(deck, folder)
    result = timed_run([program, "--threads-per-process=1", "--output-dir=" + folder, deck],
                       folder, dict(os.environ), timeout)
    if "error" in result:
        return result
    if result["status"] != 0:
        result["error"] = "the peer ended with status %d (see %s)" % (result["status"], folder)
        return result
    smspec = os.path.join(folder, os.path.splitext(os.path.basename(deck))[0] + ".SMSPEC")
    try:
        summary = summary_reader.Summary(smspec)
        series = {}
        for year in REPORT_YEARS:
            values = [summary.at_time(v, 365.0 * year) if summary.has(v) else None
                      for v in PEER_VECTORS]
            if values[0] is not None:
                series[year] = tuple(float("nan") if v is None else v for v in values)
        result["series"] = series
    except (OSError, summary_reader.SummaryError) as e:
        result["error"] = "the peer's summary could not be read: %s" % e
    return result


def combined(results):
    """One result of a case's repeated runs: the median wall time, the largest peak memory, the
    profile and answers of the last run; the last run's error when one failed."""
    last = dict(results[-1])
    if "error" not in last:
        last["wall"] = median([r["wall"] for r in results])
        last["peak_mb"] = max(r["peak_mb"] for r in results)
    return last


def relative(ours, theirs):
    """Ours against the peer's value as a signed percentage."""
    if theirs == 0 or theirs != theirs or ours != ours:
        return "-"
    return "%+.1f%%" % (100.0 * (ours - theirs) / theirs)


def median(values):
    v = sorted(values)
    n = len(v)
    return v[n // 2] if n % 2 else 0.5 * (v[n // 2 - 1] + v[n // 2])


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--program", default=DEFAULT_PROGRAM,
                    help="the KOVRA_RUN to time (default: build/simulator/KOVRA_RUN, built "
                         "in Release when missing)")
    ap.add_argument("--deck", default=DEFAULT_DECK, help="the base deck")
    ap.add_argument("--refine", type=parse_refinement, nargs="*",
                    default=[(2, 2, 1), (3, 3, 2)],
                    help="refinements after the base case, AxBxC or with one split per layer "
                         "AxBxC1,C2,... (default: 2x2x1 3x3x2)")
    ap.add_argument("--keep", metavar="FOLDER",
                    help="run the cases in FOLDER/<case> and keep them (default: a temporary "
                         "folder, removed at the end)")
    ap.add_argument("--eqnsolver", metavar="CARD", action="append",
                    help="a linear solver to run every case with: DIRECT, or CGL with its "
                         "numbers, for example 'CGL 50 1.0E-4 10 10'; may be given more than "
                         "once (default: the base case with the deck's own card, each "
                         "refinement with '%s' and with DIRECT)" % ITERATIVE)
    ap.add_argument("--timeout", type=float, default=0,
                    help="seconds after which a case is stopped (default: none)")
    ap.add_argument("--peer", action="store_true",
                    help="also run the peer simulator on the published deck of each case's "
                         "grid (bench/peer-decks/), taking turns with ours, and print its median "
                         "wall time, the ratio ours/peer and its answers beside ours")
    ap.add_argument("--peer-program", default="flow", metavar="PROGRAM",
                    help="the peer simulator (default: flow, looked up on PATH)")
    ap.add_argument("--repeat", type=int, metavar="N",
                    help="runs of each case, the median wall time reported (default: 3 with "
                         "--peer, else 1)")
    args = ap.parse_args()
    if args.repeat is not None and args.repeat < 1:
        ap.error("--repeat needs at least one run")

    program = os.path.abspath(args.program)
    if args.program == DEFAULT_PROGRAM:
        build(program)
    if not os.access(program, os.X_OK):
        sys.exit("run_bench: no program %s" % program)
    with open(args.deck) as f:
        base = f.read()

    root = os.path.abspath(args.keep) if args.keep else tempfile.mkdtemp(prefix="kovra-bench-")
    os.makedirs(root, exist_ok=True)
    cases = []  # (name, refinement, solver card or None for the deck's own)
    for r in [(1, 1, 1)] + list(args.refine):
        name = "base" if r == (1, 1, 1) else case_name(r)
        if args.eqnsolver:
            solvers = args.eqnsolver
        elif r == (1, 1, 1):
            solvers = [None]
        else:
            solvers = [ITERATIVE, DIRECT]
        for card in solvers:
            folder_name = name if card is None or len(solvers) == 1 and not args.eqnsolver else \
                "%s-%s" % (name, solver_label(card).replace(" ", ""))
            cases.append((name, r, card, folder_name))
    peer = None
    if args.peer:
        peer = shutil.which(args.peer_program)
        if peer is None:
            print("run_bench: the peer program %s is not installed; going on without the peer "
                  "column" % args.peer_program, flush=True)
        elif os.path.abspath(args.deck) != DEFAULT_DECK:
            print("run_bench: the peer's published decks match %s only; going on without the "
                  "peer column" % os.path.relpath(DEFAULT_DECK, TOP), flush=True)
            peer = None
    repeat = args.repeat or (3 if args.peer else 1)

    groups = []  # (name, refinement, its cases), in the order of the cases
    for name, r, card, folder_name in cases:
        if not groups or groups[-1][1] != r:
            groups.append((name, r, []))
        groups[-1][2].append((card, folder_name))
    rows = []   # (name, label, result) of our runs
    peers = {}  # the peer's result per case name
    try:
        for name, r, members in groups:
            runs = []  # [label, deck, folder, results] of each solver
            for card, folder_name in members:
                label = solver_label(card) if card else "deck"
                try:
                    deck = base if r == (1, 1, 1) else refine_deck(base, *r)
                    if card:
                        deck = with_solver(deck, "EQNSOLVER " + card)
                except RefineError as e:
                    rows.append((name, label, {"error": "not refined: %s" % e}))
                    print("%-12s not refined: %s" % (name, e), flush=True)
                    continue
                runs.append([label, deck, os.path.join(root, folder_name), []])
            peer_deck_name = PEER_DECKS.get(r) if peer and runs else None
            if peer and runs and peer_deck_name is None:
                peers[name] = {"error": "no published deck of this grid"}
            peer_runs = []
            for n in range(1, repeat + 1):
                turn = " (run %d of %d)" % (n, repeat) if repeat > 1 else ""
                # Ours and the peer take turns, so that a change of the machine's load falls on
                # both.
                for label, deck, folder, results in runs:
                    if results and "error" in results[-1]:
                        continue
                    shutil.rmtree(folder, ignore_errors=True)
                    print("%-12s %-7s running in %s%s ..." % (name, label, folder, turn),
                          flush=True)
                    res = run_case(program, deck, folder, args.timeout)
                    res["series"] = field_series(folder)
                    if "error" in res:
                        print("%-12s %-7s %s; going on" % (name, label, res["error"]), flush=True)
                    results.append(res)
                if peer_deck_name and not (peer_runs and "error" in peer_runs[-1]):
                    folder = os.path.join(root, name + "-peer")
                    shutil.rmtree(folder, ignore_errors=True)
                    print("%-12s %-7s running %s in %s%s ..." % (name, "peer", peer_deck_name,
                                                                   folder, turn), flush=True)
                    res = run_peer(peer, os.path.join(PEER_DIR, peer_deck_name), folder,
                                   args.timeout)
                    if "error" in res:
                        print("%-12s %-7s %s; going on" % (name, "peer", res["error"]),
                              flush=True)
                    peer_runs.append(res)
            for label, deck, folder, results in runs:
                rows.append((name, label, combined(results)))
            if peer_runs:
                peers[name] = combined(peer_runs)
    finally:
        if not args.keep:
            shutil.rmtree(root, ignore_errors=True)

    print()
    print("KOVRA_RUN: %s" % program)
    print("deck:      %s" % os.path.relpath(args.deck, TOP))
    print("solvers:   %s" % ("; ".join("EQNSOLVER %s" % c for c in args.eqnsolver)
                             if args.eqnsolver else
                             "base: the deck's own; refinements: EQNSOLVER %s and EQNSOLVER %s"
                             % (ITERATIVE, DIRECT)))
    if peer:
        print("peer:      %s --threads-per-process=1 on bench/peer-decks/" % peer)
    print("wall (s):  %s" % ("median of %d runs" % repeat if repeat > 1 else "one run"))
    print("peak MB:   %s" % ("maximum resident set size by GNU time" if GNU_TIME else
                             "ru_maxrss of the child (includes the python launcher's size)"))
    head = ("%-12s %-7s %7s %6s %7s %8s %9s %8s %10s %9s %7s %6s %6s"
            % ("case", "solver", "cells", "steps", "newton", "linear", "wall (s)", "peak MB",
               "properties", "assembly", "solver", "wells", "other"))
    if peer:
        head += " %9s %9s %8s" % ("peer (s)", "ours/peer", "peer MB")
    print(head)
    print("-" * len(head))
    for name, label, res in rows:
        p = res.get("profile")
        if "error" in res or p is None:
            print("%-12s %-7s %s" % (name, label, res.get("error", "no profile")))
            continue
        total = p["WALL_TOTAL"]
        parts = [p["WALL_PROPERTIES"], p["WALL_ASSEMBLY"], p["WALL_SOLVER"], p["WALL_WELLS"]]
        other = max(total - sum(parts), 0.0)
        shares = ["%.1f%%" % (100.0 * x / total if total > 0 else 0.0) for x in parts + [other]]
        line = ("%-12s %-7s %7d %6d %7d %8d %9.2f %8.1f %10s %9s %7s %6s %6s"
                % (name, label, p["CELLS"], p["TIME_STEPS"], p["NEWTON_ITERATIONS"],
                   p.get("LINEAR_ITERATIONS", 0), res["wall"], res["peak_mb"], *shares))
        if peer:
            other_res = peers.get(name, {"error": "not run"})
            if "error" in other_res:
                line += "  peer: %s" % other_res["error"]
            else:
                line += " %9.2f %9.2f %8.1f" % (other_res["wall"], res["wall"] / other_res["wall"],
                                                other_res["peak_mb"])
        print(line)

    # The field's answers at the report years, as far as each run got, the peer's beside ours.
    print()
    print("field oil rate (STB/D), gas-oil ratio (MSCF/STB), average pressure (psia) at the end "
          "of years %s" % ", ".join(str(y) for y in REPORT_YEARS))
    head = "%-12s %-7s %4s %10s %8s %8s" % ("case", "solver", "year", "oil rate", "GOR",
                                             "pressure")
    if peer:
        head += "  %7s %7s %7s" % ("d oil", "d GOR", "d pres")
    print(head)
    print("-" * len(head))
    listed = set()
    for i, (name, label, res) in enumerate(rows):
        theirs = peers.get(name, {}).get("series", {})
        for year, (oil, gor, pressure) in sorted(res.get("series", {}).items()):
            line = "%-12s %-7s %4d %10.1f %8.3f %8.0f" % (name, label, year, oil, gor, pressure)
            if year in theirs:
                line += "  %7s %7s %7s" % tuple(relative(o, t) for o, t in
                                               zip((oil, gor, pressure), theirs[year]))
            print(line)
        last_of_case = i + 1 == len(rows) or rows[i + 1][0] != name
        if last_of_case and name not in listed:
            listed.add(name)
            for year, (oil, gor, pressure) in sorted(theirs.items()):
                print("%-12s %-7s %4d %10.1f %8.3f %8.0f" % (name, "peer", year, oil, gor,
                                                             pressure))
    return 0


if __name__ == "__main__":
    sys.exit(main())
