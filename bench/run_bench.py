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
INTENSIVE = {"POROSITY", "XPERM", "YPERM", "ZPERM", "KRREGION", "MATBALREGION", "PRESS",
             "BUBBLEB", "RS", "OILSAT", "WATERSAT", "GASSAT"}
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


def run_case(program, deck_text, folder, timeout):
    os.makedirs(folder)
    with open(os.path.join(folder, "KOVRA.deck"), "w") as f:
        f.write(deck_text)
    env = dict(os.environ, KOVRA_PROFILE=PROFILE)
    with open(os.path.join(folder, "run.stdout"), "wb") as out, \
            open(os.path.join(folder, "run.stderr"), "wb") as err:
        start = time.monotonic()
        command = [program]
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
    result = {"status": proc.returncode, "wall": wall, "peak_mb": peak_kib / 1024.0}
    if proc.returncode != 0:
        result["error"] = workspace_message(folder) or \
            "KOVRA_RUN ended with status %d (see %s)" % (proc.returncode, folder)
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
    args = ap.parse_args()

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
    rows = []
    try:
        for name, r, card, folder_name in cases:
            folder = os.path.join(root, folder_name)
            label = solver_label(card) if card else "deck"
            shutil.rmtree(folder, ignore_errors=True)
            try:
                deck = base if r == (1, 1, 1) else refine_deck(base, *r)
                if card:
                    deck = with_solver(deck, "EQNSOLVER " + card)
            except RefineError as e:
                rows.append((name, label, {"error": "not refined: %s" % e}))
                print("%-12s not refined: %s" % (name, e), flush=True)
                continue
            print("%-12s %-7s running in %s ..." % (name, label, folder), flush=True)
            res = run_case(program, deck, folder, args.timeout)
            res["series"] = field_series(folder)
            if "error" in res:
                print("%-12s %-7s %s; going on" % (name, label, res["error"]), flush=True)
            rows.append((name, label, res))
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
    print("peak MB:   %s" % ("maximum resident set size by GNU time" if GNU_TIME else
                             "ru_maxrss of the child (includes the python launcher's size)"))
    head = ("%-12s %-7s %7s %6s %7s %8s %9s %8s %10s %9s %7s %6s %6s"
            % ("case", "solver", "cells", "steps", "newton", "linear", "wall (s)", "peak MB",
               "properties", "assembly", "solver", "wells", "other"))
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
        print("%-12s %-7s %7d %6d %7d %8d %9.2f %8.1f %10s %9s %7s %6s %6s"
              % (name, label, p["CELLS"], p["TIME_STEPS"], p["NEWTON_ITERATIONS"],
                 p.get("LINEAR_ITERATIONS", 0), res["wall"], res["peak_mb"], *shares))

    # The field's answers at the report years, as far as each run got.
    print()
    print("field oil rate (STB/D), gas-oil ratio (MSCF/STB), average pressure (psia) at the end "
          "of years %s" % ", ".join(str(y) for y in REPORT_YEARS))
    head = "%-12s %-7s %4s %10s %8s %8s" % ("case", "solver", "year", "oil rate", "GOR",
                                             "pressure")
    print(head)
    print("-" * len(head))
    for name, label, res in rows:
        for year, (oil, gor, pressure) in sorted(res.get("series", {}).items()):
            print("%-12s %-7s %4d %10.1f %8.3f %8.0f" % (name, label, year, oil, gor, pressure))
    return 0


if __name__ == "__main__":
    sys.exit(main())
