"""Agreement with python-stdnum, the validators Python users already know:
random data and codes, noisy input, and codes printed on published goods."""
import os
import random

import pytest

stdnum_ean = pytest.importorskip("stdnum.ean")
stdnum_isbn = pytest.importorskip("stdnum.isbn")

from bcxlib import ean8, ean13, gtin14, isbn13, sscc, upca  # noqa: E402
from conftest import ROWS, needs_cases  # noqa: E402

GTINS = [(ean8, 8), (upca, 12), (ean13, 13), (gtin14, 14), (sscc, 18)]
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")


def fault(validate, code):
    """The name of the fault validate reports, or None for a valid code."""
    try:
        validate(code)
        return None
    except ValueError as e:  # ours
        return type(e).__name__
    except Exception as e:  # stdnum's ValidationError is no ValueError
        if type(e).__module__.startswith("stdnum"):
            return type(e).__name__
        raise


def theirs_gtin(code, length):
    """stdnum.ean takes any of 8, 12, 13 and 14 digits, where each of our
    formats takes one length; SSCC's 18 it checks by the same rule through
    calc_check_digit."""
    name = fault(stdnum_ean.validate, code)
    compact = stdnum_ean.compact(code)
    if length == 18 and name == "InvalidLength" and len(compact) == 18 and compact.isdigit():
        return None if stdnum_ean.calc_check_digit(compact[:-1]) == compact[-1] else "InvalidChecksum"
    if name in (None, "InvalidChecksum") and len(compact) != length:
        return "InvalidLength"  # the length is checked before the check digit
    return name


def random_digits(rng, n):
    return "".join(rng.choice("0123456789") for _ in range(n))


def test_check_digits_of_random_data():
    rng = random.Random(1)
    compared = 0
    for module, length in GTINS:
        for _ in range(1000):
            data = random_digits(rng, length - 1)
            assert module.calc_check_digit(data) == stdnum_ean.calc_check_digit(data), (module.__name__, data)
            compared += 1
    for _ in range(1000):
        data = rng.choice(["978", "979"]) + random_digits(rng, 9)
        assert isbn13.calc_check_digit(data) == stdnum_ean.calc_check_digit(data), data
        compared += 1
    assert compared == 6000


# stdnum also folds Unicode look-alikes (fullwidth digits, dashes, no-break
# spaces) into ASCII; bcxlib's compact removes only spaces and hyphens, so
# the noise holds none of those.
NOISE = "0123456789" * 6 + " -" * 3 + "xX+.\t\u00b2\u0663"


def noisy(rng, length):
    code = list(random_digits(rng, length))
    for _ in range(rng.choice([0, 0, 0, 1, 2])):
        code.insert(rng.randrange(len(code) + 1), rng.choice(NOISE))
    if rng.random() < 0.1:
        del code[rng.randrange(len(code))]
    return "".join(code)


def test_validation_of_random_codes():
    # Random digits give a right check digit about one time in ten; noise
    # adds separators, wrong characters and wrong lengths.
    rng = random.Random(2)
    outcomes = {}
    for module, length in GTINS:
        for _ in range(1000):
            code = noisy(rng, length)
            ours = fault(module.validate, code)
            assert ours == theirs_gtin(code, length), (module.__name__, code)
            assert module.is_valid(code) is (ours is None)
            outcomes[ours] = outcomes.get(ours, 0) + 1
    for _ in range(1000):
        code = rng.choice(["978", "979", "977"]) + noisy(rng, 10)
        theirs = fault(stdnum_isbn.validate, code)
        if len(stdnum_isbn.compact(code)) == 10 and theirs is None:
            theirs = "InvalidLength"  # stdnum takes ISBN-10 as well
        assert fault(isbn13.validate, code) == theirs, code
    assert all(outcomes.get(k, 0) > 100 for k in (None, "InvalidChecksum", "InvalidFormat", "InvalidLength"))


def published(name):
    with open(os.path.join(DATA, name), encoding="ascii") as f:
        return [line.strip() for line in f if line[:1].isdigit()]


def test_published_isbns():
    codes = published("published_isbn13.txt")
    assert len(codes) > 300
    for code in codes:
        assert stdnum_isbn.is_valid(code), code
        assert isbn13.validate(code) == code
        assert ean13.validate(code) == code
        assert isbn13.calc_check_digit(code[:-1]) == stdnum_ean.calc_check_digit(code[:-1]) == code[-1]
        # and every wrong check digit is caught by both
        for wrong in "0123456789".replace(code[-1], ""):
            assert fault(isbn13.validate, code[:-1] + wrong) == fault(stdnum_isbn.validate, code[:-1] + wrong) \
                == "InvalidChecksum"


def test_published_product_codes():
    # GTIN-13s of UPC-A codes: valid in both forms, and not ISBNs.
    for code in published("published_gtin13.txt"):
        assert ean13.validate(code) == code and upca.validate(code[1:]) == code[1:]
        assert fault(stdnum_ean.validate, code) is None and fault(stdnum_ean.validate, code[1:]) is None
        assert fault(isbn13.validate, code) == "InvalidComponent" == fault(stdnum_isbn.validate, code)


PUBLISHED_ROWS = {"bcxGetEan8CheckDigit": ean8, "bcxGetEan13CheckDigit": ean13, "bcxGetUpcACheckDigit": upca,
                  "bcxGetSSCCCheckChar": sscc}


@needs_cases
def test_published_rows_of_the_case_tables():
    # The tables' published codes (data and printed check digit) as whole codes.
    rows = [r for r in ROWS if r.where.startswith("published.inc") and r.fn in PUBLISHED_ROWS]
    assert len(rows) >= 15
    for row in rows:
        code = bytes.fromhex(row.args[0][2:]).decode() + bytes.fromhex(row.expect[2:]).decode()
        module = PUBLISHED_ROWS[row.fn]
        assert module.validate(code) == code
        assert theirs_gtin(code, len(code)) is None, code
