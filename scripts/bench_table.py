#!/usr/bin/env python3
"""The benchmark tables of docs/performance.md, from the JSON of one or more runs of
varx_bench (Google Benchmark's on Linux, the small harness's on Windows: the same
format), one column per platform.

Each figure is a median over the run's repetitions with its spread, the standard
deviation of the repetitions. A ratio of two medians carries the two relative
spreads added in quadrature; a ratio of a sum carries the spread of the sum.

TARGETS below is the one list of the limits: the tables and the verdicts come
from it, and `--check` fails when a limit is missed.

Usage: bench_table.py [--check] LABEL=FILE.json ...
"""

import argparse
import json
import math
import sys

sys.dont_write_bytecode = True

# The cases of the medians table, in its order.
CASES = [
    "BM_Put/100", "BM_Put/100000", "BM_Get/10000", "BM_MapBaseline/10000",
    "BM_FindAll/1000", "BM_FindAll/10000", "BM_FindAllDeparted/10000/1000",
    "BM_FindAllVessels/100", "BM_FindAllVessels/1000", "BM_Refresh/1000", "BM_Refresh/10000",
    "BM_GuardedFault",
]


# A figure and its spread, in one unit.
class Figure:
    def __init__(self, value, spread):
        self.value, self.spread = value, spread

    def relative(self):
        return self.spread / self.value if self.value else 0.0

    def __truediv__(self, other):
        value = self.value / other.value
        return Figure(value, value * math.hypot(self.relative(), other.relative()))

    def scaled(self, k):
        return Figure(self.value * k, self.spread * k)


def ratio(a, b):
    return lambda run: run[a] / run[b]


def per_lookup(rebuild, lookup, n):
    # a rebuild of n variables in plain map lookups a variable
    return lambda run: run[rebuild] / run[lookup].scaled(n)


# (what, limit by label or for all, figure): the one list of the targets.
TARGETS = [
    ("`BM_Put/100000` ÷ `BM_Put/100`", 2, ratio("BM_Put/100000", "BM_Put/100")),
    ("`BM_FindAll/10000` ÷ `BM_FindAll/1000`", 15, ratio("BM_FindAll/10000", "BM_FindAll/1000")),
    ("`BM_Refresh/10000` ÷ `BM_Refresh/1000`", 15, ratio("BM_Refresh/10000", "BM_Refresh/1000")),
    ("`BM_Get/10000` ÷ `BM_MapBaseline/10000`", 1.5, ratio("BM_Get/10000", "BM_MapBaseline/10000")),
    ("`BM_Refresh/10000` ÷ (10 000 × `BM_MapBaseline/10000`)", 2.5,
     per_lookup("BM_Refresh/10000", "BM_MapBaseline/10000", 10000)),
    ("`BM_FindAllDeparted/10000/1000` ÷ `BM_FindAll/10000`", 2,
     ratio("BM_FindAllDeparted/10000/1000", "BM_FindAll/10000")),
    ("`BM_FindAllVessels/1000` ÷ `BM_FindAllVessels/100`", 12,
     ratio("BM_FindAllVessels/1000", "BM_FindAllVessels/100")),
    ("`BM_GuardedFault` (µs)", {"x86": 15, "x64": 10}, lambda run: run["BM_GuardedFault"].scaled(1e-3)),
]

UNITS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def load(path):
    """The run's medians and spreads by case name, in nanoseconds."""
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    medians, spreads = {}, {}
    for b in data["benchmarks"]:
        if b.get("run_type") != "aggregate":
            continue
        ns = b["real_time"] * UNITS[b["time_unit"]]
        if b["aggregate_name"] == "median":
            medians[b["run_name"]] = ns
        elif b["aggregate_name"] == "stddev":
            spreads[b["run_name"]] = ns
    return {name: Figure(medians[name], spreads.get(name, 0.0)) for name in medians}


def plain(x, digits):
    """x to `digits` significant digits, written without an exponent."""
    if x == 0:
        return "0"
    rounded = float(f"{x:.{digits}g}")
    decimals = max(0, digits - 1 - math.floor(math.log10(abs(rounded))))
    return f"{rounded:.{decimals}f}"


def text(f, digits=3):
    return f"{plain(f.value, digits)} ± {plain(f.spread, 2)}"


def time_text(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("µs", 1e3)):
        if ns.value >= scale:
            return text(ns.scaled(1 / scale)) + " " + unit
    return text(ns) + " ns"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="fail when a limit is missed")
    parser.add_argument("runs", nargs="+", metavar="LABEL=FILE")
    args = parser.parse_args()
    runs = []
    for given in args.runs:
        label, _, path = given.partition("=")
        runs.append((label, load(path)))

    print("| Benchmark | " + " | ".join(label for label, _ in runs) + " |")
    print("|---|" + "---|" * len(runs))
    for case in CASES:
        cells = [time_text(run[case]) if case in run else "–" for _, run in runs]
        print(f"| `{case}` | " + " | ".join(cells) + " |")
    print()

    missed = []
    print("| Target | Limit | " + " | ".join(label for label, _ in runs) + " |")
    print("|---|---|" + "---|" * len(runs))
    for what, limit, figure in TARGETS:
        limits = limit if isinstance(limit, dict) else {label: limit for label, _ in runs}
        cells = []
        for label, run in runs:
            try:
                f = figure(run)
            except KeyError:
                cells.append("–")
                continue
            cell = text(f, 3)
            if label in limits:
                met = f.value <= limits[label]
                cell += "" if met else " (missed)"
                if not met:
                    missed.append(f"{label}: {what} = {f.value:.3g} > {limits[label]}")
            cells.append(cell)
        limit_text = ", ".join(f"≤ {v} ({k})" for k, v in limits.items()) if isinstance(limit, dict) else f"≤ {limit}"
        print(f"| {what} | {limit_text} | " + " | ".join(cells) + " |")
    for m in missed:
        print("missed: " + m, file=sys.stderr)
    return 1 if args.check and missed else 0


if __name__ == "__main__":
    sys.exit(main())
