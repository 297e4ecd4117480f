#!/usr/bin/env python3
"""Reader of the common binary summary files (CASE.SMSPEC and CASE.UNSMRY) that other black-oil
simulators write, for the benchmark's peer column.

Both files are sequences of big-endian unformatted records: a 4-byte length, the bytes, the same
length again. An array is a header record of 16 bytes (an 8-character name, a 4-byte element
count, a 4-character type: INTE, REAL, DOUB, LOGI, CHAR, MESS or C0nn for strings of nn
characters) followed by its elements in data records of at most 1000 numbers or 105 strings
each (none when the count is 0). The SMSPEC names the vectors: KEYWORDS (FOPR, TIME, ...),
WGNAMES or NAMES (the well or group, ":+:+:+:+" for none), NUMS (a cell or region number) and
UNITS, one entry per vector. The UNSMRY holds, for every report step, a SEQHDR and then per time
step a MINISTEP number and a PARAMS array with one value per vector, in the SMSPEC's order.

    summary_reader.py CASE.SMSPEC [KEYWORD[:NAME] ...]

prints the listed vectors (all when none are given) at every time step.

Standard library only. See bench/README.md.
"""

import os
import struct
import sys

# Bytes per element and elements per data record of each array type.
ELEMENT_SIZE = {"INTE": 4, "REAL": 4, "DOUB": 8, "LOGI": 4, "CHAR": 8, "MESS": 0}
NUMBERS_PER_RECORD = 1000
STRINGS_PER_RECORD = 105
NO_NAME = ":+:+:+:+"


class SummaryError(Exception):
    pass


def _records(data, path):
    """The payloads of the file's records, in order."""
    pos = 0
    while pos < len(data):
        if pos + 4 > len(data):
            raise SummaryError("%s: truncated record marker at byte %d" % (path, pos))
        (length,) = struct.unpack(">i", data[pos:pos + 4])
        end = pos + 4 + length
        if length < 0 or end + 4 > len(data):
            raise SummaryError("%s: bad record length %d at byte %d" % (path, length, pos))
        (tail,) = struct.unpack(">i", data[end:end + 4])
        if tail != length:
            raise SummaryError("%s: record at byte %d ends with length %d, not %d"
                               % (path, pos, tail, length))
        yield data[pos + 4:end]
        pos = end + 4


def _element(kind):
    """(bytes per element, elements per data record) of an array type."""
    if kind in ELEMENT_SIZE:
        size = ELEMENT_SIZE[kind]
    elif kind.startswith("C0") and kind[2:].isdigit():
        size = int(kind[2:])
    else:
        raise SummaryError("unknown array type %r" % kind)
    per_record = STRINGS_PER_RECORD if kind == "CHAR" or kind.startswith("C0") else \
        NUMBERS_PER_RECORD
    return size, per_record


def _decode(kind, raw, count):
    size, _ = _element(kind)
    if kind == "INTE":
        return list(struct.unpack(">%di" % count, raw))
    if kind == "REAL":
        return list(struct.unpack(">%df" % count, raw))
    if kind == "DOUB":
        return list(struct.unpack(">%dd" % count, raw))
    if kind == "LOGI":
        return [v != 0 for v in struct.unpack(">%di" % count, raw)]
    if kind == "MESS":
        return []
    return [raw[i * size:(i + 1) * size].decode("ascii", "replace").rstrip()
            for i in range(count)]


def read_arrays(path):
    """The arrays of one file as a list of (name, type, values)."""
    with open(path, "rb") as f:
        data = f.read()
    arrays = []
    records = _records(data, path)
    for head in records:
        if len(head) != 16:
            raise SummaryError("%s: expected an array header of 16 bytes, found %d"
                               % (path, len(head)))
        name = head[:8].decode("ascii", "replace").rstrip()
        (count,) = struct.unpack(">i", head[8:12])
        kind = head[12:16].decode("ascii", "replace")
        size, per_record = _element(kind)
        if count < 0:
            raise SummaryError("%s: array %s with %d elements" % (path, name, count))
        raw = b""
        left = count if size else 0
        while left > 0:
            block = next(records, None)
            if block is None:
                raise SummaryError("%s: array %s ends after %d of %d elements"
                                   % (path, name, count - left, count))
            n = min(left, per_record)
            if len(block) != n * size:
                raise SummaryError("%s: array %s has a data record of %d bytes, expected %d"
                                   % (path, name, len(block), n * size))
            raw += block
            left -= n
        arrays.append((name, kind, _decode(kind, raw, count if size else 0)))
    return arrays


class Summary:
    """The vectors of a case: `keys` lists (keyword, name, num) per vector, `units` their units,
    `steps` one (ministep, values) per time step, the values in the order of `keys`."""

    def __init__(self, smspec_path, unsmry_path=None):
        if unsmry_path is None:
            unsmry_path = os.path.splitext(smspec_path)[0] + ".UNSMRY"
        spec = {}
        for name, _, values in read_arrays(smspec_path):
            spec.setdefault(name, values)
        if "KEYWORDS" not in spec:
            raise SummaryError("%s: no KEYWORDS array" % smspec_path)
        keywords = spec["KEYWORDS"]
        n = len(keywords)
        names = spec.get("NAMES", spec.get("WGNAMES", [""] * n))
        nums = spec.get("NUMS", [0] * n)
        units = spec.get("UNITS", [""] * n)
        if not len(names) == len(nums) == len(units) == n:
            raise SummaryError("%s: KEYWORDS, names, NUMS and UNITS differ in length"
                               % smspec_path)
        self.keys = [(k, "" if w == NO_NAME else w, num)
                     for k, w, num in zip(keywords, names, nums)]
        self.units = units
        self.steps = []
        ministep = None
        for name, _, values in read_arrays(unsmry_path):
            if name == "MINISTEP":
                ministep = values[0] if values else None
            elif name == "PARAMS":
                if len(values) != n:
                    raise SummaryError("%s: PARAMS of %d values for %d vectors"
                                       % (unsmry_path, len(values), n))
                self.steps.append((ministep, values))

    def index(self, keyword, name=None, num=None):
        """The position of a vector; name and num only where they are given."""
        for i, (k, w, m) in enumerate(self.keys):
            if k == keyword and (name is None or w == name) and (num is None or m == num):
                return i
        raise KeyError("no vector %s%s%s" % (keyword, ":" + name if name else "",
                                              ":%d" % num if num is not None else ""))

    def has(self, keyword, name=None, num=None):
        try:
            self.index(keyword, name, num)
            return True
        except KeyError:
            return False

    def series(self, keyword, name=None, num=None):
        i = self.index(keyword, name, num)
        return [values[i] for _, values in self.steps]

    def at_time(self, keyword, days, name=None, num=None, tolerance=1e-3):
        """The vector's value at the last time step ending at `days` (TIME), or None when no
        step ends there."""
        times = self.series("TIME")
        i = self.index(keyword, name, num)
        found = None
        for t, (_, values) in zip(times, self.steps):
            if abs(t - days) <= tolerance:
                found = values[i]
        return found


def main(argv):
    if len(argv) < 2 or argv[1] in ("-h", "--help"):
        print(__doc__)
        return 0 if len(argv) >= 2 else 1
    summary = Summary(argv[1])
    wanted = []
    for word in argv[2:]:
        keyword, _, name = word.partition(":")
        wanted.append(summary.index(keyword, name or None))
    if not wanted:
        wanted = list(range(len(summary.keys)))
    head = ["%-14s" % (":".join(w for w in summary.keys[i][:2] if w) or "-") for i in wanted]
    print(" ".join(head).rstrip())
    print(" ".join("%-14s" % summary.units[i] for i in wanted).rstrip())
    for _, values in summary.steps:
        print(" ".join("%-14.7g" % values[i] for i in wanted).rstrip())
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except (OSError, SummaryError, KeyError) as e:
        sys.exit("summary_reader: %s" % e)
