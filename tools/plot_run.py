#!/usr/bin/env python3
"""Draws the results of a KOVRA run folder.

    tools/plot_run.py RUN_FOLDER

A simulator run (a folder with CASE.SUM and no result series of the driver): the field oil,
water and gas production rates with the water and gas injection rates, the gas-oil ratio, the
water cut and the average pressure against time, read from the step lines of CASE.SUM, and the
time-step size and the material-balance errors from those of CASE.SOL, labelled with the units
of the headers, go to RUN_FOLDER/summary.png. A rate (and a ratio of rates, and the step size)
is drawn as a step over its time step, since it is the rate over that step; pressures and
errors are drawn at the step ends. Series that are zero throughout are left out.

Both files are read by their fixed columns, so values that fill their fields and touch
("86400.20365477.", a time of 86400 s and a pressure of 20365477 Pa) are read whole. A value
too wide for its field is printed as asterisks (in SI and LAB runs times and pressures soon
outgrow their columns); each such field is named in a warning on standard error by its file,
row (the line number) and columns, and drawn as a gap. When some time of CASE.SUM is asterisks,
every series is drawn against the time-step number instead.

An assimilation run (a folder with the driver's result series "Inj_Pwf.out", "Prod1_WOPR.out"
...): what the update matches, the injector's bottom-hole pressure and each producer's liquid
rate (oil + water, as the simulator's export gives it) and water rate, each panel with the kept
members' values as grey points joined member by member, and the observations of
"Obsv_Data.dat" as points with bars of one observation error (sigma_bhp and the square root of
var_rate of Parameters.inc), goes to RUN_FOLDER/assimilation.png. Oil rates are not matched and
not drawn. The values at an observation time are the forecasts of the ensemble of that moment:
at the first time those of the starting ensemble, at each later time those of the ensemble
updated at the time before; the ticks of the time axis say which. The driver appends its
result series on a rerun in the same folder: the plot draws only the last run (the rows after
the last time that does not follow the one before it) and says so on standard output.

Needs python3 with matplotlib (Debian: python3-matplotlib; ./run.sh EXAMPLE --plot installs it
and runs this tool with /usr/bin/python3); without it the tool names its interpreter and the way
to install it.
The readers (read_summary, read_solution, read_units, read_series, assimilation_panels) need no
matplotlib.
"""
import collections
import math
import os
import re
import sys

# The step line of CASE.SUM: (1X,I4,F7.0,F9.0,3F11.0,3F11.1,2F11.0,2F11.1), 131 columns.
# Each field: name, first column (0-based), end column.
SUM_WIDTH = 131
SUM_FIELDS = [
    ("step", 1, 5), ("time", 5, 12), ("pressure", 12, 21),
    ("cum_oil", 21, 32), ("cum_water", 32, 43), ("cum_gas", 43, 54),
    ("oil_rate", 54, 65), ("water_rate", 65, 76), ("gas_rate", 76, 87),
    ("cum_water_inj", 87, 98), ("cum_gas_inj", 98, 109),
    ("water_inj_rate", 109, 120), ("gas_inj_rate", 120, 131),
]

# The step line of CASE.SOL: (1X,I4,F7.0,F7.1,4I6,F8.1,F8.0,3F8.4,F8.1,4F9.3), 127 columns.
SOL_WIDTH = 127
SOL_FIELDS = [
    ("step", 1, 5), ("time", 5, 12), ("dt", 12, 19),
    ("cuts", 19, 25), ("outer", 25, 31), ("outer_total", 31, 37), ("inner", 37, 43),
    ("cpu", 43, 51), ("cpu_total", 51, 59),
    ("d_oil_sat", 59, 67), ("d_gas_sat", 67, 75), ("d_water_sat", 75, 83), ("d_pressure", 83, 91),
    ("mb_oil", 91, 100), ("mb_gas", 100, 109), ("mb_water", 109, 118), ("residual", 118, 127),
]
INTEGER_FIELDS = {"step", "cuts", "outer", "outer_total", "inner"}

# The dashes under the table heads.
SUM_RULE = " ---- ------ -------- "
SOL_RULE = " ---- ------ ------ ----- "

# The driver's nine result series, in the order it writes them.
SERIES = ["Inj_Pwf.out",
          "Prod1_WOPR.out", "Prod2_WOPR.out", "Prod3_WOPR.out", "Prod4_WOPR.out",
          "Prod1_WWPR.out", "Prod2_WWPR.out", "Prod3_WWPR.out", "Prod4_WWPR.out"]
# Their lines: (F9.4,300F10.3) for the pressure, (F9.4,300F11.5) for the rates.
SERIES_TIME_WIDTH = 9
SERIES_WIDTH = {"Pwf": 10, "WOPR": 11, "WWPR": 11}
# "Obsv_Data.dat": (100F13.5), one record per observation time.
OBSV_WIDTH = 13

# A field that is not a number of its file's layout (a value too wide for it is asterisks).
Fault = collections.namedtuple("Fault", "file row first last field text step")


def _number(text):
    """A fixed-width field; a field of asterisks (a value too wide for it) is NaN."""
    text = text.strip()
    if not text or "*" in text:
        return math.nan
    return float(text)


def _field_value(name, text):
    """The value of a field of a step line, NaN for asterisks, None when the text is no value
    of the field's kind (the line is then not a step line)."""
    if "*" in text:
        return math.nan if set(text.strip()) == {"*"} else None
    text = text.strip()
    if not text:
        return None
    try:
        return float(int(text)) if name in INTEGER_FIELDS else float(text)
    except ValueError:
        return None


def _lines(path):
    with open(path, "r", encoding="latin-1", newline="") as f:
        return [raw.rstrip("\r\n") for raw in f.read().split("\n")]


def read_table(path, fields, width, rule, faults=None):
    """The step lines of CASE.SUM or CASE.SOL, read by their fixed columns: a dict of lists, one
    per field, with "row" the line number of each step line. Lines after the table's dashes that
    are not step lines (boxes sent to CASE.SUM between steps, the end box) are passed over. A
    field of asterisks is NaN and goes to faults as a Fault."""
    data = {name: [] for name, _, _ in fields}
    data["row"] = []
    in_table = False
    for number, line in enumerate(_lines(path), start=1):
        if line.startswith(rule):
            in_table = True
            continue
        if not in_table or len(line) != width or line[0] != " ":
            continue
        values = [_field_value(name, line[a:b]) for name, a, b in fields]
        if any(v is None for v in values):
            continue
        for (name, a, b), v in zip(fields, values):
            data[name].append(v)
            if "*" in line[a:b] and faults is not None:
                faults.append(Fault(os.path.basename(path), number, a + 1, b, name,
                                    line[a:b], values[0]))
        data["row"].append(number)
    return data


def read_summary(path, faults=None):
    """The step lines of CASE.SUM as a dict of lists, one per field of SUM_FIELDS (and "row")."""
    return read_table(path, SUM_FIELDS, SUM_WIDTH, SUM_RULE, faults)


def read_solution(path, faults=None):
    """The step lines of CASE.SOL as a dict of lists, one per field of SOL_FIELDS (and "row")."""
    return read_table(path, SOL_FIELDS, SOL_WIDTH, SOL_RULE, faults)


def _ranges(numbers):
    """1, 2, 3, 5 -> "1-3, 5"."""
    out, first, last = [], None, None
    for n in numbers:
        if last is not None and n == last + 1:
            last = n
            continue
        if first is not None:
            out.append(str(first) if first == last else "%d-%d" % (first, last))
        first = last = n
    if first is not None:
        out.append(str(first) if first == last else "%d-%d" % (first, last))
    return ", ".join(out)


def fault_warnings(faults):
    """One warning line per file and field, naming the rows (line numbers) and columns of its
    fields of asterisks."""
    groups = collections.OrderedDict()
    for f in faults:
        groups.setdefault((f.file, f.first, f.last, f.field), []).append(f)
    lines = []
    for (file, first, last, field), found in groups.items():
        steps = [int(f.step) for f in found if not math.isnan(f.step)]
        lines.append("plot_run.py: warning: %s, columns %d-%d (%s): a field of asterisks (a value "
                     "too wide for its columns) in row%s %s%s; not drawn" %
                     (file, first, last, field, "s" if len(found) > 1 else "",
                      _ranges([f.row for f in found]),
                      " (step%s %s)" % ("s" if len(steps) > 1 else "", _ranges(steps))
                      if steps else ""))
    return lines


def read_fixed_values(line, first_width, width):
    """The values of a line of fixed fields: one of first_width columns, then fields of width
    columns; a field of asterisks is NaN."""
    values = [_number(line[:first_width])] if first_width else []
    for a in range(first_width, len(line.rstrip()), width):
        values.append(_number(line[a:a + width]))
    return values


def read_series_runs(path):
    """A result series of the driver, read by its fixed columns, as a list of runs (the driver
    appends a rerun's rows to the file): each run (times, members, observed), members[n] the
    n-th member's values over the times. A run ends where the next time does not follow it."""
    width = SERIES_WIDTH[os.path.basename(path)[:-4].split("_")[-1]]
    runs, rows = [], []
    with open(path, "r", encoding="latin-1") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if not line.strip():
                continue
            values = read_fixed_values(line, SERIES_TIME_WIDTH, width)
            if len(values) < 2:
                continue
            if rows and not values[0] > rows[-1][0]:
                runs.append(rows)
                rows = []
            rows.append(values)
    if rows:
        runs.append(rows)
    out = []
    for rows in runs:
        count = min(len(r) for r in rows) - 2
        members = [[r[1 + n] for r in rows] for n in range(count)]
        out.append(([r[0] for r in rows], members, [r[-1] for r in rows]))
    return out


def read_series(path):
    """The last run of a result series: (times, members, observed)."""
    runs = read_series_runs(path)
    return runs[-1] if runs else ([], [], [])


def read_units(path):
    """The units of the step-line fields from the header of CASE.SUM's table (the line of
    bracketed units right above its dashes), as a dict field -> unit text ("PSIA", "STB/D",
    "M**3/D" ...); a field without a unit is left out."""
    lines = _lines(path)
    rule = next((i for i, l in enumerate(lines) if l.startswith(SUM_RULE)), None)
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


def read_parameter_statements(folder):
    """The statements of the driver's Parameters.inc (its lines without "!" in column 1, each
    a list of words), or None when the file cannot be read."""
    try:
        with open(os.path.join(folder, "Parameters.inc"), encoding="latin-1") as f:
            return [l.split() for l in f if not l.startswith("!")]
    except OSError:
        return None


def read_observation_errors(folder):
    """The standard deviations of the observation errors from the driver's Parameters.inc, as
    (bottom-hole pressure, rate), or None when the file cannot be read. Its statements in order:
    the first gives nz, the 11th the layers' xfcsobs, then yfcsobs and wellfcs (nz lines each),
    then sigma_bhp and var_rate."""
    lines = read_parameter_statements(folder)
    try:
        nz = int(lines[0][2])
        words = lines[10 + 3 * nz]
        sigma_bhp, var_rate = float(words[0]), float(words[1])
    except (TypeError, IndexError, ValueError):
        return None
    if sigma_bhp < 0 or var_rate < 0:
        return None
    return sigma_bhp, math.sqrt(var_rate)


def read_observations(folder):
    """The observed data of "Obsv_Data.dat" by observation time, each a list of obsv_data_num
    values (Parameters.inc's 8th statement): the injector's pressure, then each producer's water
    and liquid rates, then the facies at the wells. None when either file cannot be read."""
    lines = read_parameter_statements(folder)
    try:
        count = int(lines[7][0])
        with open(os.path.join(folder, "Obsv_Data.dat"), encoding="latin-1") as f:
            values = [v for line in f if line.strip()
                      for v in read_fixed_values(line.rstrip("\r\n"), 0, OBSV_WIDTH)]
    except (TypeError, IndexError, ValueError, OSError):
        return None
    if count <= 0:
        return None
    return [values[k:k + count] for k in range(0, len(values) - count + 1, count)]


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


# How a series is drawn: a rate over each step, or a value at each step end.
STEPS, POINTS = "steps-pre", "default"


def summary_panels(folder, faults=None, notes=None):
    """What summary.png draws: (x-axis label, panels), each panel (title, unit, series) and each
    series (label, colour, line style, xs, ys, drawstyle). A series drawn as steps starts at
    the start of the first step: with drawstyle "steps-pre" the value ys[i] holds from xs[i-1]
    to xs[i]. Series without values and panels left without series are left out. Fields of
    asterisks go to faults, lines for the user (the axis of step numbers, rates printed as
    zeros while their cumulatives grow) to notes."""
    notes = notes if notes is not None else []
    path = os.path.join(folder, "CASE.SUM")
    d = read_summary(path, faults)
    if not d["step"]:
        raise SystemExit("plot_run.py: no step lines in CASE.SUM of " + folder)
    u = read_units(path)
    sol_path = os.path.join(folder, "CASE.SOL")
    s = read_solution(sol_path, faults) if os.path.exists(sol_path) else None
    if s and len(s["step"]) != len(d["step"]):
        s = None  # the two files do not describe the same steps

    if all(not math.isnan(t) for t in d["time"]):
        ends = list(d["time"])
        first_dt = s["dt"][0] if s else math.nan
        start = ends[0] - first_dt if not math.isnan(first_dt) else ends[0]
        x_label = "time (%s)" % unit_label(u["time"]) if u.get("time") else "time"
    else:
        # Times lost to asterisks: the time-step number (one more than the step before where
        # the number itself is lost).
        ends = []
        for n in d["step"]:
            ends.append(n if not math.isnan(n) else (ends[-1] + 1 if ends else 1.0))
        start = ends[0] - 1
        x_label = "time step (the times of CASE.SUM overflow their columns)"
        notes.append("some times of CASE.SUM are asterisks: summary.png is drawn against the "
                     "time-step number")
    for rate, cumulative in (("oil_rate", "cum_oil"), ("water_rate", "cum_water"),
                             ("gas_rate", "cum_gas"), ("water_inj_rate", "cum_water_inj"),
                             ("gas_inj_rate", "cum_gas_inj")):
        if not has_values(d[rate]) and has_values(d[cumulative]):
            notes.append("%s is printed as 0.0 throughout CASE.SUM while %s grows: the rates "
                         "are below the one decimal of its columns (%s) and are not drawn" %
                         (rate, cumulative, u.get(rate, "")))

    def steps(values):
        return [start] + ends, [values[0]] + list(values), STEPS

    def points(values):
        return list(ends), list(values), POINTS

    gor = ratio(d["gas_rate"], d["oil_rate"])
    liquid = [o + w for o, w in zip(d["oil_rate"], d["water_rate"])]
    cut = ratio(d["water_rate"], liquid)
    gas_unit, oil_unit = u.get("gas_rate", ""), u.get("oil_rate", "")
    gor_unit = ""
    if gas_unit.endswith("/D") and oil_unit.endswith("/D"):
        gor_unit = gas_unit[:-2] + "/" + oil_unit[:-2]
    elif gas_unit and oil_unit:
        gor_unit = "(" + gas_unit + ")/(" + oil_unit + ")"

    panels = [
        ("oil rate", u.get("oil_rate"), [("produced", "C0", "-") + steps(d["oil_rate"])]),
        ("water rate", u.get("water_rate"),
         [("produced", "C2", "-") + steps(d["water_rate"]),
          ("injected", "C2", "--") + steps(d["water_inj_rate"])]),
        ("gas rate", gas_unit,
         [("produced", "C3", "-") + steps(d["gas_rate"]),
          ("injected", "C3", "--") + steps(d["gas_inj_rate"])]),
        ("gas-oil ratio (gas rate / oil rate)", gor_unit, [(None, "C1", "-") + steps(gor)]),
        ("water cut (water / liquid)", "fraction", [(None, "C4", "-") + steps(cut)]),
        ("average pressure", u.get("pressure"), [(None, "C5", "-") + points(d["pressure"])]),
    ]
    if s:
        panels += [
            ("time-step size (CASE.SOL)", u.get("time"), [(None, "C7", "-") + steps(s["dt"])]),
            ("material-balance error (CASE.SOL)", "E-06",
             [("oil", "C0", "-") + points(s["mb_oil"]),
              ("gas", "C3", "-") + points(s["mb_gas"]),
              ("water", "C2", "-") + points(s["mb_water"])]),
        ]
    drawn = []
    for title, unit, series in panels:
        kept = [x for x in series if has_values(x[4])]
        if kept:
            drawn.append((title, unit, kept))
    return x_label, drawn


def plot_summary(folder):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    faults, notes = [], []
    x_label, drawn = summary_panels(folder, faults, notes)
    for line in fault_warnings(faults):
        print(line, file=sys.stderr)
    for line in notes:
        print("plot_run.py: " + line, file=sys.stderr)

    cols = 2
    rows = (len(drawn) + cols - 1) // cols
    fig, ax = plt.subplots(rows, cols, figsize=(11, 3.4 * rows), sharex=True, squeeze=False)
    for k, (title, unit, series) in enumerate(drawn):
        a = ax[k // cols][k % cols]
        for label, colour, style, xs, ys, drawstyle in series:
            a.plot(xs, ys, color=colour, linestyle=style, drawstyle=drawstyle, label=label)
        limits = steady_limits([v for x in series for v in x[4]])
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
            ax[k // cols][k % cols].set_xlabel(x_label)
            ax[k // cols][k % cols].xaxis.set_tick_params(labelbottom=True)
    fig.suptitle("Field production and injection, " + os.path.basename(os.path.abspath(folder)))
    fig.tight_layout()
    out = os.path.join(folder, "summary.png")
    fig.savefig(out, dpi=100)
    plt.close(fig)
    return out


# The driver's decks are in ENGLISH units.
DRIVER_UNITS = {"time": "DAYS", "pressure": "PSIA", "oil_rate": "STB/D", "water_rate": "BWPD"}


def _days(t):
    return ("%.4f" % t).rstrip("0").rstrip(".")


def ensemble_sources(times):
    """Which ensemble the values at each observation time come from: the starting ensemble at
    the first, the ensemble updated at the time before at each later one."""
    return ["starting ensemble" if k == 0 else "ensemble updated at %s days" % _days(times[k - 1])
            for k in range(len(times))]


def assimilation_panels(folder, notes=None):
    """What assimilation.png draws: (times, sources, panels). times are the observation times of
    the last run in the series, sources the ensemble each time's values come from; each panel a
    dict with "name", "title", "unit", "members" (each member's values over the times),
    "observed" and "sigma" (one observation error, None when Parameters.inc cannot be read).
    The panels: the injector's bottom-hole pressure, then each producer's liquid rate (its oil
    and water series added) and each producer's water rate. Lines for the user (a series that
    holds several runs, observations taken from the series) go to notes."""
    units = dict(DRIVER_UNITS)
    if os.path.exists(os.path.join(folder, "CASE.SUM")):
        units.update(read_units(os.path.join(folder, "CASE.SUM")))
    errors = read_observation_errors(folder)
    notes = notes if notes is not None else []

    several = []  # the series that hold more than one run

    def series(name):
        runs = read_series_runs(os.path.join(folder, name))
        if len(runs) > 1:
            several.append("%s holds %d runs" % (name, len(runs)))
        return runs[-1] if runs else ([], [], [])

    times, pressure, observed_pressure = series("Inj_Pwf.out")
    producers = 0
    while os.path.exists(os.path.join(folder, "Prod%d_WWPR.out" % (producers + 1))):
        producers += 1

    # The observations that the update matched, checked against the series' own copy of the
    # injector's pressure (Obsv_Data.dat is written anew by every run, a run that stopped early
    # included).
    observations = read_observations(folder)
    if observations is not None:
        rows = observations[:len(times)]
        if (len(rows) != len(times) or any(len(r) < 1 + 2 * producers for r in rows) or
                any(not abs(r[0] - o) <= 0.0015 for r, o in zip(rows, observed_pressure))):
            observations = None
        else:
            observations = rows
    if observations is None:
        notes.append("Obsv_Data.dat does not hold the observations of this run; the observed "
                     "values of the result series are drawn")

    panels = [{"name": "Inj_Pwf", "title": "injector: bottom-hole pressure",
               "unit": units["pressure"], "members": pressure, "observed": observed_pressure,
               "sigma": errors[0] if errors else None}]
    liquid_panels, water_panels = [], []
    for p in range(1, producers + 1):
        _, water, observed_water = series("Prod%d_WWPR.out" % p)
        _, oil, observed_oil = series("Prod%d_WOPR.out" % p)
        liquid = [[o + w for o, w in zip(mo, mw)] for mo, mw in zip(oil, water)]
        if observations is not None:
            observed_water = [r[2 * p - 1] for r in observations]
            observed_liquid = [r[2 * p] for r in observations]
        else:
            observed_liquid = [o + w for o, w in zip(observed_oil, observed_water)]
        sigma = errors[1] if errors else None
        liquid_panels.append({"name": "Prod%d_liquid" % p,
                              "title": "Prod%d: liquid rate (oil + water)" % p,
                              "unit": units["oil_rate"], "members": liquid,
                              "observed": observed_liquid, "sigma": sigma})
        water_panels.append({"name": "Prod%d_WWPR" % p, "title": "Prod%d: water rate" % p,
                             "unit": units["water_rate"], "members": water,
                             "observed": observed_water, "sigma": sigma})
    if several:
        several.sort(key=lambda note: SERIES.index(note.split()[0]))
        notes.append(", ".join(several) + " (a rerun in the same folder appends to the result "
                     "series); the last run is drawn")
    return times, ensemble_sources(times), panels + liquid_panels + water_panels


def plot_assimilation(folder):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    notes = []
    times, sources, panels = assimilation_panels(folder, notes)
    for line in notes:
        print("plot_run.py: " + line)
    ticks = ["%s %s\n%s" % (_days(t), DRIVER_UNITS["time"].lower(),
                            s.replace("ensemble updated at", "updated at"))
             for t, s in zip(times, sources)]
    cols = 3
    rows = (len(panels) + cols - 1) // cols
    fig, ax = plt.subplots(rows, cols, figsize=(13, 3.9 * rows + 0.6), squeeze=False)
    for k, panel in enumerate(panels):
        a = ax[k // cols][k % cols]
        for n, values in enumerate(panel["members"]):
            a.plot(times, values, "o-", color="0.6", linewidth=0.6, markersize=3,
                   label="kept members" if n == 0 else None)
        observed, sigma = panel["observed"], panel["sigma"]
        unit = unit_label(panel["unit"])
        # The axis spans the values; an error bar wider than that runs off the panel.
        limits = steady_limits([v for m in panel["members"] for v in m] + list(observed))
        if sigma is not None:
            beyond = limits is not None and 2 * sigma > limits[1] - limits[0]
            a.errorbar(times, observed, yerr=sigma, fmt="o", color="C3", capsize=3,
                       label="observed \u00b1 one error (%g %s%s)" %
                       (sigma, unit, ", beyond the panel" if beyond else ""))
        else:
            a.plot(times, observed, "o", color="C3", label="observed")
        if limits:
            a.set_ylim(*limits)
        a.set_xticks(times)
        a.set_xticklabels(ticks, fontsize=8)
        a.set_title(panel["title"])
        a.set_ylabel(unit)
        a.ticklabel_format(axis="y", useOffset=False)
        a.grid(True, alpha=0.3)
        a.legend(fontsize=7)
    for k in range(len(panels), rows * cols):
        ax[k // cols][k % cols].axis("off")
    name = os.path.basename(os.path.abspath(folder))
    fig.suptitle("What the update matches, %s: the kept members' forecasts at each observation "
                 "time, from the ensemble named under it" % name)
    fig.tight_layout(rect=(0, 0, 1, 0.98))
    out = os.path.join(folder, "assimilation.png")
    fig.savefig(out, dpi=100)
    plt.close(fig)
    return out


# The python3 of the system, which ./run.sh EXAMPLE --plot runs this tool with, and Debian's
# package of matplotlib for it (run.sh installs it through tools/install_missing.sh).
SYSTEM_PYTHON = "/usr/bin/python3"


def missing_matplotlib(python):
    """The message when `python`, the interpreter running this tool, has no matplotlib: it names
    the interpreter and the two ways out, run.sh's --plot or an install for this interpreter."""
    if os.path.realpath(python) == os.path.realpath(SYSTEM_PYTHON):
        install = "sudo apt-get install python3-matplotlib"
    else:
        install = (python + " -m pip install matplotlib (or run this tool with " + SYSTEM_PYTHON +
                   " after sudo apt-get install python3-matplotlib)")
    return ("plot_run.py: matplotlib is missing in " + python + ", the python3 running this tool.\n"
            "plot_run.py: ./run.sh EXAMPLE --plot runs the example and draws it with " + SYSTEM_PYTHON +
            ", installing python3-matplotlib when it is missing; or install it: " + install)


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
        print(missing_matplotlib(sys.executable), file=sys.stderr)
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
