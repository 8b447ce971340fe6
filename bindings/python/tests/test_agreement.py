"""Agreement with python-stdnum's modules of the same names on random and
noisy codes: the same fault (or none), the same compacted code, the same
conversions, wherever stdnum answers (it raises other errors for a few
inputs, which are not compared)."""
import pytest

import noise
from conftest import needs_extension
from test_stdnum import fault as stdnum_fault
from bcxlib import ean, isbn, ismn, issn

stdnum = {name: pytest.importorskip(f"stdnum.{name}") for name in ("ean", "isbn", "issn", "ismn")}
ours = {"ean": ean, "isbn": isbn, "issn": issn, "ismn": ismn}
COUNT = 20000


def right_check(rule, data):
    """The right check character, by stdnum's rules (the data are digits)."""
    if rule == "ean":
        return stdnum["ean"].calc_check_digit(data)
    if rule == "issn":
        return stdnum["issn"].calc_check_digit(data)
    return stdnum["isbn"]._calc_isbn10_check_digit(data)


def covered(theirs, code):
    """Whether stdnum's verdict is the one to agree with: a NUL is
    InvalidFormat here whatever stdnum names, and stdnum's digit test takes a
    digit string that ends in a line feed for digits."""
    compacted = theirs.compact(code)
    return "\x00" not in compacted and "\n" not in compacted


def fault(validate, code):
    """As test_stdnum's fault, with "stdnum-failed" for the other errors
    stdnum raises on a few inputs (int() of a line feed)."""
    try:
        return stdnum_fault(validate, code)
    except Exception:  # noqa: B902
        return "stdnum-failed"


@pytest.mark.parametrize("name", ["ean", "ismn"] + [pytest.param(n, marks=needs_extension) for n in ("isbn", "issn")])
def test_validation_agrees(name):
    theirs, mine = stdnum[name], ours[name]
    outcomes, compared = {}, 0
    codes = noise.codes(name, right_check, COUNT, seed=11 + sorted(ours).index(name))
    for code in codes:
        assert mine.compact(code) == theirs.compact(code), (name, code)
        expected = fault(theirs.validate, code)
        if expected == "stdnum-failed" or not covered(theirs, code):
            continue
        got = fault(mine.validate, code)
        assert got == expected, (name, code)
        assert mine.is_valid(code) is (expected is None)
        outcomes[got] = outcomes.get(got, 0) + 1
        compared += 1
    assert compared > 0.9 * COUNT
    assert mine.are_valid(codes) == [mine.is_valid(c) for c in codes]
    # the noise reaches every outcome
    least = 200 if name != "ean" else 50
    assert all(outcomes.get(k, 0) > least for k in (None, "InvalidChecksum", "InvalidFormat", "InvalidLength")), \
        outcomes


def valid_for_stdnum(name, code):
    try:
        return covered(stdnum[name], code) and stdnum[name].is_valid(code)
    except ValueError:  # stdnum's int() of a line feed
        return False


@needs_extension
def test_conversions_agree():
    for code in noise.codes("isbn", right_check, 4000, seed=5):
        if valid_for_stdnum("isbn", code):
            assert isbn.validate(code, convert=True) == stdnum["isbn"].validate(code, convert=True), code
            assert isbn.isbn_type(code) == stdnum["isbn"].isbn_type(code)
            if len(stdnum["isbn"].compact(code)) == 10:
                assert isbn.to_isbn13(code) == stdnum["isbn"].to_isbn13(code), code
            elif code.strip().startswith("978"):
                assert isbn.to_isbn10(code) == stdnum["isbn"].to_isbn10(code), code
    for code in noise.codes("ismn", right_check, 4000, seed=6):
        if valid_for_stdnum("ismn", code):
            assert ismn.to_ismn13(code) == stdnum["ismn"].to_ismn13(code), code
            assert ismn.ismn_type(code) == stdnum["ismn"].ismn_type(code)
    for code in noise.codes("issn", right_check, 4000, seed=7):
        if valid_for_stdnum("issn", code):
            assert issn.to_ean(code) == stdnum["issn"].to_ean(code) and issn.format(code) == stdnum["issn"].format(code)


def test_non_str_is_not_valid_for_either():
    for name in ours:
        for bad in (None, b"4006381333931", 4006381333931, 12.5):
            assert ours[name].is_valid(bad) is False and stdnum[name].is_valid(bad) is False
