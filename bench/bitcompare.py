#!/usr/bin/env python3
"""Byte-for-byte comparison of two KOVRA_RUN builds.

Runs a reference program and a candidate program on the same decks (the gas-injection and
waterflood-1d examples and refinements of gas-injection) with each linear solver, and compares
CASE.SUM, CASE.SOL, CASE.PRN and "PreSatDataL.dat" with cmp-like exactness. Prints the wall
time of every run and a line per case: "same" or the files that differ.

  bench/bitcompare.py --reference OLD/KOVRA_RUN --candidate NEW/KOVRA_RUN [--refine 2x2x3 ...]

Standard library only.
"""

import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_bench import TOP, case_name, refine_deck, with_solver, parse_refinement  # noqa: E402

FILES = ("CASE.SUM", "CASE.SOL", "CASE.PRN", "PreSatDataL.dat")
SOLVERS = {"direct": "EQNSOLVER DIRECT", "cgl10": "EQNSOLVER CGL 0 0 0 10",
           "cgl40": "EQNSOLVER CGL", "cgl140": "EQNSOLVER CGL 0 0 0 140"}


def run(program, deck, folder):
    os.makedirs(folder)
    with open(os.path.join(folder, "KOVRA.deck"), "w") as f:
        f.write(deck)
    start = time.monotonic()
    with open(os.path.join(folder, "run.stdout"), "wb") as out:
        status = subprocess.run([program], cwd=folder, stdin=subprocess.DEVNULL, stdout=out,
                                stderr=subprocess.STDOUT).returncode
    return status, time.monotonic() - start


def same_bytes(a, b):
    if not (os.path.exists(a) and os.path.exists(b)):
        return os.path.exists(a) == os.path.exists(b)
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--reference", required=True)
    ap.add_argument("--candidate", required=True)
    ap.add_argument("--refine", type=parse_refinement, nargs="*", default=[(2, 2, 3)])
    ap.add_argument("--solvers", nargs="*", default=list(SOLVERS), choices=list(SOLVERS))
    ap.add_argument("--skip-direct-refined", action="store_true",
                    help="run the refinements with the iterative solvers only")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--keep", metavar="FOLDER")
    args = ap.parse_args()

    decks = {}
    for example in ("gas-injection", "waterflood-1d"):
        with open(os.path.join(TOP, "examples", example, "KOVRA.deck")) as f:
            decks[example] = f.read()
    with open(os.path.join(TOP, "examples", "gas-injection", "KOVRA.deck")) as f:
        gas = f.read()
    refined = set()
    for r in args.refine:
        decks["gas-" + case_name(r)] = refine_deck(gas, *r)
        refined.add("gas-" + case_name(r))

    cases = []
    for name, text in decks.items():
        for solver in args.solvers:
            if args.skip_direct_refined and solver == "direct" and name in refined:
                continue
            cases.append((name + "." + solver, with_solver(text, SOLVERS[solver])))

    root = os.path.abspath(args.keep) if args.keep else tempfile.mkdtemp(prefix="kovra-cmp-")
    programs = {"ref": os.path.abspath(args.reference), "new": os.path.abspath(args.candidate)}
    jobs = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for case, deck in cases:
            for tag, program in programs.items():
                folder = os.path.join(root, tag, case)
                shutil.rmtree(folder, ignore_errors=True)
                jobs.append((case, tag, pool.submit(run, program, deck, folder)))
        results = {(case, tag): fut.result() for case, tag, fut in jobs}

    bad = 0
    print("%-28s %6s %9s %9s  %s" % ("case", "status", "ref (s)", "new (s)", "outputs"))
    for case, _ in cases:
        rs, rt = results[(case, "ref")]
        ns, nt = results[(case, "new")]
        differ = [f for f in FILES if not same_bytes(os.path.join(root, "ref", case, f),
                                                     os.path.join(root, "new", case, f))]
        if rs != ns:
            differ.append("status")
        bad += bool(differ)
        print("%-28s %3d/%-2d %9.2f %9.2f  %s" % (case, rs, ns, rt, nt,
                                                  "DIFFER: " + " ".join(differ) if differ
                                                  else "same"))
    if not args.keep:
        shutil.rmtree(root, ignore_errors=True)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
