#!/usr/bin/env python3
"""The mod-11 rule against python-stdnum's isbn and issn modules, on
published codes and on random data and codes from a fixed seed.

usage: stdnum_test.py PROBE
"""
import random
import subprocess
import sys

from stdnum import isbn, issn

PUBLISHED = ["0306406152", "080442957X", "043942089X", "0262033844", "3161484100",
             "03785955", "1050124X", "2434561X", "0002936X", "20493630", "03785956"]


def main():
    probe = sys.argv[1]
    rng = random.Random(26)
    checks = []  # (data, stdnum's check character)
    codes = []   # (code, stdnum's verdict)
    for _ in range(20000):
        data = "".join(rng.choice("0123456789") for _ in range(9))
        checks.append((data, isbn._calc_isbn10_check_digit(data)))
        data = data[:7]
        checks.append((data, issn.calc_check_digit(data)))
    for _ in range(20000):
        length = rng.choice((8, 10))
        code = "".join(rng.choice("0123456789") for _ in range(length - 1)) + rng.choice("0123456789Xx")
        codes.append(code)
    codes += PUBLISHED + [c[:-1] + c[-1].lower() for c in PUBLISHED]

    def stdnum_valid(code):
        return (isbn if len(code) == 10 else issn).is_valid(code)

    request = "".join(f"c {d}\n" for d, _ in checks) + "".join(f"v {c}\n" for c in codes)
    out = subprocess.run([probe], input=request, capture_output=True, text=True, check=True).stdout.split("\n")
    failures = []
    for (data, want), got in zip(checks, out):
        if got != want:
            failures.append(f"check of {data}: {got}, python-stdnum {want}")
    for code, got in zip(codes, out[len(checks):]):
        want = "1" if stdnum_valid(code) else "0"
        if got != want:
            failures.append(f"validity of {code}: {got}, python-stdnum {want}")
    if len(out) != len(checks) + len(codes) + 1:
        failures.append(f"{len(out) - 1} answers to {len(checks) + len(codes)} questions")
    valid = sum(stdnum_valid(c) for c in codes)
    if not 1000 < valid < len(codes) - 1000:
        failures.append(f"only {valid} of {len(codes)} codes are valid: the sample tests one side")
    for f in failures[:20]:
        print(f)
    print(f"{len(checks)} check characters and {len(codes)} codes, {len(failures)} disagreements")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
