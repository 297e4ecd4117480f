#!/usr/bin/env python3
"""Draws the results of a KOVRA run folder.

    tools/plot_run.py RUN_FOLDER

A simulator run (a folder with CASE.SUM and no result series of the driver): the field oil,
water and gas production rates with the water and gas injection rates, the gas-oil ratio, the
water cut and the average pressure against time, read from the step lines of CASE.SUM and
labelled with the units of its header, go to RUN_FOLDER/summary.png. Series that are zero
throughout are left out.

An assimilation run (a folder with the driver's result series "Inj_Pwf.out", "Prod1_WOPR.out"
...): each series with the final ensemble members as lines and the observations as points at
each assimilation time, with bars of one observation error (sigma_bhp and the square root of
var_rate of Parameters.inc), goes to RUN_FOLDER/assimilation.png.

Needs python3 with matplotlib (Debian: python3-matplotlib; ./run.sh EXAMPLE --plot installs it).
The readers (read_summary, read_units, read_series) need no matplotlib.
"""
import math
import os
import re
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


def read_units(path):
    """The units of the step-line fields from the header of CASE.SUM's table (the line of
    bracketed units right above its dashes), as a dict field -> unit text ("PSIA", "STB/D",
    "M**3/D" ...); a field without a unit is left out."""
    with open(path, "r", encoding="latin-1", newline="") as f:
        lines = [raw.rstrip("\r\n") for raw in f]
    rule = next((i for i, l in enumerate(lines) if l.startswith(" ---- ------ ")), None)
    units = {}
    if rule is None or rule == 0:
        return units
    head = lines[rule - 1]
    for m in re.finditer(r"\(([^()]*)\)", head):
        middle = (m.start() + m.end() - 1) / 2.0
        for name, a, b in SUM_FIELDS:
            if a <= middle < b:
                units[name] = m.group(1)
    return units


def read_observation_errors(folder):
    """The standard deviations of the observation errors from the driver's Parameters.inc, as
    (bottom-hole pressure, rate), or None when the file cannot be read. Its lines without "!" in
    column 1 are statements read in order: the first gives nz, the 11th the layers' xfcsobs,
    then yfcsobs and wellfcs (nz lines each), then sigma_bhp and var_rate."""
    try:
        with open(os.path.join(folder, "Parameters.inc"), encoding="latin-1") as f:
            lines = [l for l in f if not l.startswith("!")]
        nz = int(lines[0].split()[2])
        words = lines[10 + 3 * nz].split()
        sigma_bhp, var_rate = float(words[0]), float(words[1])
    except (OSError, IndexError, ValueError):
        return None
    if sigma_bhp < 0 or var_rate < 0:
        return None
    return sigma_bhp, math.sqrt(var_rate)


def ratio(a, b):
    return [x / y if y and not math.isnan(y) and y > 0 else math.nan for x, y in zip(a, b)]


def has_values(values):
    """A series worth drawing: some value that is a number and not 0."""
    return any(not math.isnan(v) and v != 0.0 for v in values)


# The smallest range of a value axis, relative to the largest value drawn: print rounding of a
# steady quantity (a gas-oil ratio of 74.99 to 75.01) is not magnified into an oscillation.
RANGE_FLOOR = 0.1


def steady_limits(values):
    """The limits of a value axis: the values' own span, widened about its middle to at least
    RANGE_FLOOR times the largest magnitude; None for no number at all or all zeros."""
    finite = [v for v in values if not math.isnan(v) and not math.isinf(v)]
    if not finite:
        return None
    lo, hi = min(finite), max(finite)
    floor = RANGE_FLOOR * max(abs(lo), abs(hi))
    if floor == 0.0:
        return None
    if hi - lo < floor:
        middle = (lo + hi) / 2.0
        lo, hi = middle - floor / 2.0, middle + floor / 2.0
    pad = 0.05 * (hi - lo)
    return lo - pad, hi + pad


def unit_label(text):
    return text.replace("**", "^") if text else ""


def plot_summary(folder):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    path = os.path.join(folder, "CASE.SUM")
    d = read_summary(path)
    if not d["time"]:
        raise SystemExit("plot_run.py: no step lines in CASE.SUM of " + folder)
    u = read_units(path)
    t = d["time"]
    gor = ratio(d["gas_rate"], d["oil_rate"])
    liquid = [o + w for o, w in zip(d["oil_rate"], d["water_rate"])]
    cut = ratio(d["water_rate"], liquid)
    gas_unit, oil_unit = u.get("gas_rate", ""), u.get("oil_rate", "")
    gor_unit = ""
    if gas_unit.endswith("/D") and oil_unit.endswith("/D"):
        gor_unit = gas_unit[:-2] + "/" + oil_unit[:-2]
    elif gas_unit and oil_unit:
        gor_unit = "(" + gas_unit + ")/(" + oil_unit + ")"

    # Panels: title, unit, [(series, label, colour, style)]; series without values are left
    # out, and so is a panel left with none.
    panels = [
        ("oil rate", u.get("oil_rate"), [(d["oil_rate"], "produced", "C0", "-")]),
        ("water rate", u.get("water_rate"),
         [(d["water_rate"], "produced", "C2", "-"),
          (d["water_inj_rate"], "injected", "C2", "--")]),
        ("gas rate", gas_unit,
         [(d["gas_rate"], "produced", "C3", "-"),
          (d["gas_inj_rate"], "injected", "C3", "--")]),
        ("gas-oil ratio (gas rate / oil rate)", gor_unit, [(gor, None, "C1", "-")]),
        ("water cut (water / liquid)", "fraction", [(cut, None, "C4", "-")]),
        ("average pressure", u.get("pressure"), [(d["pressure"], None, "C5", "-")]),
    ]
    drawn = []
    for title, unit, series in panels:
        kept = [s for s in series if has_values(s[0])]
        if kept:
            drawn.append((title, unit, kept))

    cols = 2
    rows = (len(drawn) + cols - 1) // cols
    fig, ax = plt.subplots(rows, cols, figsize=(11, 3.4 * rows), sharex=True, squeeze=False)
    time_label = "time (%s)" % unit_label(u["time"]) if u.get("time") else "time"
    for k, (title, unit, series) in enumerate(drawn):
        a = ax[k // cols][k % cols]
        for y, label, colour, style in series:
            a.plot(t, y, color=colour, linestyle=style, label=label)
        limits = steady_limits([v for y, _, _, _ in series for v in y])
        if limits:
            a.set_ylim(*limits)
        a.ticklabel_format(axis="y", useOffset=False)
        a.set_title(title)
        a.set_ylabel(unit_label(unit))
        a.grid(True, alpha=0.3)
        if len(series) > 1:
            a.legend()
    for k in range(len(drawn), rows * cols):
        ax[k // cols][k % cols].axis("off")
    for k in range(len(drawn)):
        if k + cols >= len(drawn):  # the lowest panel of its column
            ax[k // cols][k % cols].set_xlabel(time_label)
            ax[k // cols][k % cols].xaxis.set_tick_params(labelbottom=True)
    fig.suptitle("Field production and injection, " + os.path.basename(os.path.abspath(folder)))
    fig.tight_layout()
    out = os.path.join(folder, "summary.png")
    fig.savefig(out, dpi=100)
    plt.close(fig)
    return out


# What each driver series holds: a title and the CASE.SUM field whose unit it shares.
SERIES_KIND = {"Pwf": ("bottom-hole pressure", "pressure"),
               "WOPR": ("oil rate", "oil_rate"),
               "WWPR": ("water rate", "water_rate")}
# The driver's decks are in ENGLISH units.
DRIVER_UNITS = {"time": "DAYS", "pressure": "PSIA", "oil_rate": "STB/D", "water_rate": "BWPD"}


def plot_assimilation(folder):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    units = dict(DRIVER_UNITS)
    if os.path.exists(os.path.join(folder, "CASE.SUM")):
        units.update(read_units(os.path.join(folder, "CASE.SUM")))
    errors = read_observation_errors(folder)
    present = [s for s in SERIES if os.path.exists(os.path.join(folder, s))]
    cols = 3
    rows = (len(present) + cols - 1) // cols
    fig, ax = plt.subplots(rows, cols, figsize=(13, 3.6 * rows), squeeze=False)
    for k, name in enumerate(present):
        a = ax[k // cols][k % cols]
        times, members, observed = read_series(os.path.join(folder, name))
        kind, field = SERIES_KIND[name[:-4].split("_")[-1]]
        for n, values in enumerate(members):
            a.plot(times, values, color="0.6", linewidth=0.8,
                   label="members" if n == 0 else None)
        if errors:
            sigma = errors[0] if field == "pressure" else errors[1]
            a.errorbar(times, observed, yerr=sigma, fmt="o", color="C3", capsize=3,
                       label="observed, \u00b1 one error")
        else:
            a.plot(times, observed, "o", color="C3", label="observed")
        a.set_title("%s: %s" % (name[:-4], kind))
        a.set_xlabel("time (%s)" % unit_label(units["time"]))
        a.set_ylabel(unit_label(units[field]))
        a.ticklabel_format(axis="y", useOffset=False)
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
