#!/usr/bin/env python3
"""bcx's answers against python-stdnum's ean, isbn and issn modules: check
characters, verdicts and conversions, on published codes and on random ones
from a fixed seed, each batch through bcx's standard input at once.

usage: stdnum_test.py PATH_TO_BCX"""
import random
import subprocess
import sys

from stdnum import ean, isbn, issn

BCX = sys.argv[1]
rng = random.Random(26)

PUBLISHED_GTINS = ["96385074", "036000291452", "4006381333931", "09501101530003", "5901234123457",
                   "9780306406157", "9771050124008", "00012345600012"]
PUBLISHED_ISBN10 = ["0306406152", "080442957X", "043942089X", "0262033844", "0198526636"]
PUBLISHED_ISSN = ["03785955", "1050124X", "2434561X", "0002936X", "00280836"]
failures = []


def digits(n):
    return "".join(rng.choice("0123456789") for _ in range(n))


def bcx(*args, lines):
    p = subprocess.run([BCX, *args, "-s"], input="".join(x + "\n" for x in lines), capture_output=True, text=True)
    out = p.stdout.split("\n")[:-1]
    if len(out) != len(lines):
        failures.append(f"{args}: {len(out)} lines for {len(lines)}")
    return out


def agree(what, items, got, want):
    for item, g, w in zip(items, got, want):
        if g != w:
            failures.append(f"{what} {item!r}: bcx {g!r}, python-stdnum {w!r}")


def with_check(data, calc):
    return data + calc(data)


def damaged(code):
    """code with its check character changed, so that it is wrong."""
    others = [c for c in "0123456789X" if c != code[-1]]
    return code[:-1] + rng.choice(others)


# GTINs of every length, data and codes, a tenth of the codes damaged.
gtin_data = [digits(rng.choice((7, 11, 12, 13))) for _ in range(20000)]
agree("check gtin", gtin_data, bcx("check", "gtin", lines=gtin_data), [ean.calc_check_digit(d) for d in gtin_data])
gtin_codes = [with_check(d, ean.calc_check_digit) for d in gtin_data] + PUBLISHED_GTINS
gtin_codes = [damaged(c)[:-1] + str(rng.randrange(10)) if i % 10 == 0 else c for i, c in enumerate(gtin_codes)]
verdicts = ["ok" if ean.is_valid(c) else "bad" for c in gtin_codes]
agree("verify gtin", gtin_codes, [line.split(" ")[1] for line in bcx("verify", "gtin", lines=gtin_codes)], verdicts)
valid_gtins = [c for c in gtin_codes if ean.is_valid(c)]
agree("convert gtin14", valid_gtins, bcx("convert", "gtin14", lines=valid_gtins), [c.zfill(14) for c in valid_gtins])

# ISBN-10: check characters, verdicts (x taken for X), to ISBN-13 and back.
isbn_data = [digits(9) for _ in range(20000)]
agree("check isbn10", isbn_data, bcx("check", "isbn10", lines=isbn_data),
      [isbn._calc_isbn10_check_digit(d) for d in isbn_data])
isbn_codes = [with_check(d, isbn._calc_isbn10_check_digit) for d in isbn_data] + PUBLISHED_ISBN10
isbn_codes = [damaged(c) if i % 10 == 0 else c.lower() if i % 7 == 0 else c for i, c in enumerate(isbn_codes)]
agree("verify isbn10", isbn_codes, [line.split(" ")[1] for line in bcx("verify", "isbn10", lines=isbn_codes)],
      ["ok" if isbn.is_valid(c) else "bad" for c in isbn_codes])
valid_isbn = [c for c in isbn_codes if isbn.is_valid(c)]
isbn13s = bcx("convert", "isbn13", lines=valid_isbn)
agree("convert isbn13", valid_isbn, isbn13s, [isbn.to_isbn13(c) for c in valid_isbn])
agree("convert isbn10", isbn13s, bcx("convert", "isbn10", lines=isbn13s), [isbn.to_isbn10(c) for c in isbn13s])
# ISBN-13 (978 and 979) verdicts as EAN-13s.
isbn13_codes = [with_check(rng.choice(("978", "979")) + digits(9), ean.calc_check_digit) for _ in range(5000)]
isbn13_codes = [damaged(c)[:-1] + str(rng.randrange(10)) if i % 10 == 0 else c for i, c in enumerate(isbn13_codes)]
agree("verify isbn13", isbn13_codes, [line.split(" ")[1] for line in bcx("verify", "isbn13", lines=isbn13_codes)],
      ["ok" if isbn.is_valid(c) else "bad" for c in isbn13_codes])

# ISSN: check characters, verdicts, the EAN.
issn_data = [digits(7) for _ in range(20000)]
agree("check issn", issn_data, bcx("check", "issn", lines=issn_data), [issn.calc_check_digit(d) for d in issn_data])
issn_codes = [with_check(d, issn.calc_check_digit) for d in issn_data] + PUBLISHED_ISSN
issn_codes = [damaged(c) if i % 10 == 0 else c for i, c in enumerate(issn_codes)]
agree("verify issn", issn_codes, [line.split(" ")[1] for line in bcx("verify", "issn", lines=issn_codes)],
      ["ok" if issn.is_valid(c) else "bad" for c in issn_codes])
valid_issn = [c for c in issn_codes if issn.is_valid(c)]
agree("convert issn13", valid_issn, bcx("convert", "issn13", lines=valid_issn), [issn.to_ean(c) for c in valid_issn])

for f in failures[:20]:
    print(f)
print(f"{len(failures)} disagreements")
sys.exit(1 if failures else 0)
