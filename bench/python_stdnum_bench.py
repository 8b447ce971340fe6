#!/usr/bin/env python3
"""bcxlib's Python package side by side with python-stdnum, in one run:

  is_valid   bcxlib.ean13.is_valid against stdnum.ean.is_valid, one call a
             code, on 100,000 random EAN-13s (half valid, a fifth written
             with spaces or hyphens)
  bulk       bcxlib.ean13.are_valid(list) against stdnum.ean.is_valid in a
             loop, on a million such codes

Each round shuffles the codes anew (no branch predictor learns the order)
and makes them fresh str objects in that order, laid out in memory one
after another as codes read from a file are; both sides are timed on that
list, the side that goes first alternating. The figures are per code, the
medians of the rounds. Run it with the Python
the package is installed in, pinned to your cores:

  taskset -c 12-13 python3 bench/python_stdnum_bench.py [--rounds N]
"""
import argparse
import random
import statistics
import time

from stdnum import ean as stdnum_ean

import bcxlib
from bcxlib import ean13


def codes(count, rng):
    out = []
    for _ in range(count):
        data = "".join(rng.choice("0123456789") for _ in range(12))
        check = stdnum_ean.calc_check_digit(data)
        if rng.random() < 0.5:
            check = rng.choice("0123456789".replace(check, ""))
        code = data + check
        if rng.random() < 0.2:
            sep = rng.choice(" -")
            code = f"{code[0]}{sep}{code[1:7]}{sep}{code[7:]}"
        out.append(code)
    return out


def per_code(run, items):
    start = time.perf_counter()
    run(items)
    return (time.perf_counter() - start) / len(items)


def ours_one(items):
    valid = ean13.is_valid
    for c in items:
        valid(c)


def theirs_one(items):
    valid = stdnum_ean.is_valid
    for c in items:
        valid(c)


def compare(name, ours, theirs, items, rounds, rng):
    times = {"bcxlib": [], "stdnum": []}
    for r in range(rounds):
        rng.shuffle(items)
        items[:] = [(c + ".")[:-1] for c in items]  # fresh objects, allocated in this order
        sides = [("bcxlib", ours), ("stdnum", theirs)]
        for side, run in sides if r % 2 == 0 else sides[::-1]:
            times[side].append(per_code(run, items))
    a, b = statistics.median(times["bcxlib"]), statistics.median(times["stdnum"])
    print(f"{name:9} {len(items):>9,} codes  bcxlib {a * 1e9:8.1f} ns  stdnum {b * 1e9:8.1f} ns  "
          f"ratio {b / a:6.1f}x  (rounds {rounds}; bcxlib per round {[round(t * 1e9, 1) for t in times['bcxlib']]})")


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--rounds", type=int, default=5)
    args = p.parse_args()
    rng = random.Random(2027)
    print(f"bcxlib {bcxlib.__version__} calls through {bcxlib.library_path()}")
    single = codes(100_000, rng)
    assert [ean13.is_valid(c) for c in single] == [stdnum_ean.is_valid(c) for c in single]
    compare("is_valid", ours_one, theirs_one, single, args.rounds, rng)
    bulk = codes(1_000_000, rng)
    assert ean13.are_valid(bulk) == [stdnum_ean.is_valid(c) for c in bulk]
    compare("are_valid", ean13.are_valid, theirs_one, bulk, max(3, args.rounds // 2), rng)


if __name__ == "__main__":
    main()
