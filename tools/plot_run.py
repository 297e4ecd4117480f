#!/usr/bin/env python3
"""Draws the results of a KOVRA run folder.

    tools/plot_run.py RUN_FOLDER

A simulator run (a folder with CASE.SUM and no result series of the driver): the field oil,
water and gas production rates, the gas-oil ratio, the water cut and the average pressure
against time, read from the step lines of CASE.SUM, go to RUN_FOLDER/summary.png.

An assimilation run (a folder with the driver's result series "Inj_Pwf.out", "Prod1_WOPR.out"
...): each series with the final ensemble members as lines and the observations as points at
each assimilation time goes to RUN_FOLDER/assimilation.png.

Needs python3 with matplotlib (Debian: python3-matplotlib; ./run.sh EXAMPLE --plot installs it).
The readers (read_summary, read_series) need no matplotlib.
"""
import math
import os
import sys

# The step line of CASE.SUM: (1X,I4,F7.0,F9.0,3F11.0,3F11.1,2F11.0,2F11.1), 131 columns.
SUM_WIDTH = 131
SUM_FIELDS = [
    ("step", 1, 5), ("time", 5, 12), ("pressure", 12, 21),
    ("cum_oil", 21, 32), ("cum_water", 32, 43), ("cum_gas", 43, 54),
    ("oil_rate", 54, 65), ("water_rate", 65, 76), ("gas_rate", 76, 87),
    ("cum_water_inj", 87, 98), ("cum_gas_inj", 98, 109),
    ("water_inj_rate", 109, 120), ("gas_inj_rate", 120, 131),
]

# The driver's nine result series, in the order it writes them.
SERIES = ["Inj_Pwf.out",
          "Prod1_WOPR.out", "Prod2_WOPR.out", "Prod3_WOPR.out", "Prod4_WOPR.out",
          "Prod1_WWPR.out", "Prod2_WWPR.out", "Prod3_WWPR.out", "Prod4_WWPR.out"]


def _number(text):
    """A fixed-width field; a field of asterisks (a value too wide for it) is NaN."""
    text = text.strip()
    if not text or "*" in text:
        return math.nan
    return float(text)


def read_summary(path):
    """The step lines of CASE.SUM as a dict of lists, one per field of SUM_FIELDS."""
    data = {name: [] for name, _, _ in SUM_FIELDS}
    in_table = False
    with open(path, "r", encoding="latin-1", newline="") as f:
        for raw in f:
            line = raw.rstrip("\r\n")
            if line.startswith(" ---- ------ "):
                in_table = True
                continue
            if not in_table:
                continue
            if len(line) != SUM_WIDTH or not line[1:5].strip().isdigit():
                in_table = False
                continue
            for name, a, b in SUM_FIELDS:
                data[name].append(_number(line[a:b]))
    return data


def read_series(path):
    """A result series of the driver: per line the observation time, the value of each final
    member and the observed value. Returns (times, members, observed), members[n] the n-th
    member's values over the times."""
    times, rows, observed = [], [], []
    with open(path, "r", encoding="latin-1") as f:
        for line in f:
            words = line.split()
            if len(words) < 2:
                continue
            values = [_number(w) for w in words]
            times.append(values[0])
            rows.append(values[1:-1])
            observed.append(values[-1])
    count = min((len(r) for r in rows), default=0)
    members = [[r[n] for r in rows] for n in range(count)]
    return times, members, observed


def ratio(a, b):
    return [x / y if y and not math.isnan(y) and y > 0 else math.nan for x, y in zip(a, b)]


def plot_summary(folder):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    d = read_summary(os.path.join(folder, "CASE.SUM"))
    if not d["time"]:
        raise SystemExit("plot_run.py: no step lines in CASE.SUM of " + folder)
    t = d["time"]
    gor = ratio(d["gas_rate"], d["oil_rate"])
    liquid = [o + w for o, w in zip(d["oil_rate"], d["water_rate"])]
    cut = ratio(d["water_rate"], liquid)

    fig, ax = plt.subplots(3, 2, figsize=(11, 10), sharex=True)
    panels = [
        (ax[0][0], d["oil_rate"], "oil rate", "C0"),
        (ax[0][1], d["water_rate"], "water rate", "C2"),
        (ax[1][0], d["gas_rate"], "gas rate", "C3"),
        (ax[1][1], gor, "gas-oil ratio (gas rate / oil rate)", "C1"),
        (ax[2][0], cut, "water cut (water / liquid)", "C4"),
        (ax[2][1], d["pressure"], "average pressure", "C5"),
    ]
    for a, y, title, colour in panels:
        a.plot(t, y, color=colour)
        a.set_title(title)
        a.grid(True, alpha=0.3)
    for a in ax[2]:
        a.set_xlabel("time (CASE.SUM units)")
    fig.suptitle("Field production, " + os.path.basename(os.path.abspath(folder)) +
                 " (rates and pressure in CASE.SUM's units)")
    fig.tight_layout()
    out = os.path.join(folder, "summary.png")
    fig.savefig(out, dpi=100)
    plt.close(fig)
    return out


def plot_assimilation(folder):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    present = [s for s in SERIES if os.path.exists(os.path.join(folder, s))]
    cols = 3
    rows = (len(present) + cols - 1) // cols
    fig, ax = plt.subplots(rows, cols, figsize=(13, 3.6 * rows), squeeze=False)
    for k, name in enumerate(present):
        a = ax[k // cols][k % cols]
        times, members, observed = read_series(os.path.join(folder, name))
        for n, values in enumerate(members):
            a.plot(times, values, color="0.6", linewidth=0.8,
                   label="members" if n == 0 else None)
        a.plot(times, observed, "o", color="C3", label="observed")
        a.set_title(name[:-4])
        a.set_xlabel("time (days)")
        a.grid(True, alpha=0.3)
        if k == 0:
            a.legend()
    for k in range(len(present), rows * cols):
        ax[k // cols][k % cols].axis("off")
    fig.suptitle("Final ensemble against the observations, " +
                 os.path.basename(os.path.abspath(folder)))
    fig.tight_layout()
    out = os.path.join(folder, "assimilation.png")
    fig.savefig(out, dpi=100)
    plt.close(fig)
    return out


def main(argv):
    if len(argv) != 2 or argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(argv) == 2 else 1
    folder = argv[1]
    if not os.path.isdir(folder):
        print("plot_run.py: no folder " + folder, file=sys.stderr)
        return 1
    try:
        import matplotlib  # noqa: F401
    except ImportError:
        print("plot_run.py: python3 matplotlib is missing (Debian: apt-get install "
              "python3-matplotlib)", file=sys.stderr)
        return 1
    if os.path.exists(os.path.join(folder, SERIES[0])):
        out = plot_assimilation(folder)
    elif os.path.exists(os.path.join(folder, "CASE.SUM")):
        out = plot_summary(folder)
    else:
        print("plot_run.py: " + folder + " holds neither CASE.SUM nor the driver's result "
              "series", file=sys.stderr)
        return 1
    print("plot_run.py: wrote " + out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
