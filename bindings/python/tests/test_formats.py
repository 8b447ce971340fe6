"""The python-stdnum-style layer and divstr: results, and the fault each
kind of bad input is reported as."""
import ctypes
import doctest
import pickle
import random

import pytest

import bcxlib
from bcxlib import ean, ean8, ean13, gtin14, isbn, isbn13, ismn, issn, postnet, raw, sscc, upca
from conftest import needs_extension
from bcxlib.exceptions import (InvalidChecksum, InvalidComponent, InvalidFormat, InvalidLength,
                               ValidationError)

FORMATS = [ean8, ean13, upca, gtin14, sscc, isbn13, postnet]

VALID = [
    (ean8, "9638 5074", "96385074"),
    (ean13, "4 006381 333931", "4006381333931"),
    (ean13, " 5901234123457\n", "5901234123457"),
    (upca, "0 36000 29145 2", "036000291452"),
    (gtin14, "1 0614141 00041 5", "10614141000415"),
    (sscc, "1 0614141 123456789 7", "106141411234567897"),
    (sscc, "0 0614141 123456789 0", "006141411234567890"),
    (isbn13, "978-0-306-40615-7", "9780306406157"),
    (isbn13, "979-10-90636-07-1", "9791090636071"),
    (postnet, "55555-1237 2", "5555512372"),
    (postnet, "12345 5", "123455"),
]


@pytest.mark.parametrize("module,code,compacted", VALID)
def test_valid_codes(module, code, compacted):
    assert module.compact(code) == compacted
    assert module.validate(code) == compacted
    assert module.is_valid(code) is True
    assert module.calc_check_digit(compacted[:-1]) == compacted[-1]


FAULTS = [
    (ean13, "4006381333932", InvalidChecksum, "check digit 1, not 2"),
    (ean13, "400638133393", InvalidLength, "not 12"),
    (ean13, "40063813339311", InvalidLength, "not 14"),
    (ean13, "", InvalidLength, "not 0"),
    (ean13, "400638133393x", InvalidFormat, "'x'"),
    (ean13, "4006381333 93\t1", InvalidFormat, "'\\t'"),       # only spaces and hyphens are separators
    (ean13, "40063813339\u00b31", InvalidFormat, "'³'"),        # a superscript is no digit
    (ean13, "40063813339\u0663" "1", InvalidFormat, "'٣'"),     # nor is an Arabic-Indic three
    (ean13, "+4006381333931", InvalidFormat, "'+'"),
    (ean8, "96385075", InvalidChecksum, "check digit 4, not 5"),
    (ean8, "963850744", InvalidLength, "has 8 digits, not 9"),
    (upca, "036000291453", InvalidChecksum, "check digit 2, not 3"),
    (upca, "36000291452", InvalidLength, "not 11"),
    (gtin14, "10614141000416", InvalidChecksum, "check digit 5, not 6"),
    (sscc, "106141411234567890", InvalidChecksum, "check digit 7, not 0"),
    (sscc, "10614141123456789", InvalidLength, "has 18 digits, not 17"),
    (isbn13, "9771234567003", InvalidComponent, "978 or 979, not 977"),  # an ISSN's EAN
    (isbn13, "9780306406158", InvalidChecksum, "check digit 7, not 8"),
    (isbn13, "0-306-40615-2", InvalidLength, "not 10"),               # ISBN-10s are not taken
    (postnet, "5555512373", InvalidChecksum, "check digit 2, not 3"),
    (postnet, "55555123", InvalidLength, "has 6, 10 or 12 digits, not 8"),
]


@pytest.mark.parametrize("module,code,fault,detail", FAULTS)
def test_faults_are_named(module, code, fault, detail):
    with pytest.raises(fault) as e:
        module.validate(code)
    assert isinstance(e.value, ValueError) and isinstance(e.value, ValidationError)
    assert detail in str(e.value)
    assert module.is_valid(code) is False


CHECK_DIGIT_FAULTS = [
    (ean13, "40063813339", InvalidLength),  # the library would pad with '0'; the layer does not
    (ean13, "4006381333931", InvalidLength),  # nor cut
    (ean8, "963850", InvalidLength),
    (upca, "0360002914", InvalidLength),
    (sscc, "1061414112345678", InvalidLength),
    (ean13, "40063813339A", InvalidFormat),
    (ean13, "", InvalidLength),
    (postnet, "1234", InvalidLength),
]


@pytest.mark.parametrize("module,data,fault", CHECK_DIGIT_FAULTS)
def test_check_digit_of_bad_data(module, data, fault):
    with pytest.raises(fault):
        module.calc_check_digit(data)


NOT_STR = [None, b"4006381333931", bytearray(b"4006381333931"), 4006381333931, 4006381333931.0,
           ["4", "0", "0", "6"], object()]


@pytest.mark.parametrize("module", FORMATS + [ean, isbn, issn, ismn])
def test_codes_are_str(module):
    # validate and compact refuse anything else; is_valid says False, alone or in bulk
    for bad in NOT_STR:
        with pytest.raises(TypeError):
            module.validate(bad)
        with pytest.raises(TypeError):
            module.compact(bad)
        assert module.is_valid(bad) is False
    assert module.are_valid(NOT_STR) == [False] * len(NOT_STR)
    assert module.are_valid(iter(NOT_STR)) == [False] * len(NOT_STR)


class Str(str):
    pass


# A NUL is a character like any other non-digit: never the end of the code.
NUL_CODES = [
    (ean13, "400638\x00333931"),
    (ean13, "4006381333931\x00"),
    (ean13, "\x004006381333931"),
    (isbn13, "978\x00ABCDEFGH2"),
    (isbn13, "978030640615\x007"),
    (ean, "96385074\x00"),
    (isbn, "0-19-963209-X\x00"),
    (isbn, "019963209\x00X"),
    (issn, "0024-931\x009"),
    (ismn, "M-3217-6546\x00-7"),
    (upca, "\x00036000291452"),
]


@pytest.mark.parametrize("module,code", NUL_CODES)
def test_a_nul_is_an_invalid_format(module, code):
    with pytest.raises(InvalidFormat):
        module.validate(code)
    assert module.is_valid(code) is False
    assert module.are_valid([code, code]) == [False, False]


def test_a_nul_is_no_digit_for_the_check_digit():
    with pytest.raises(InvalidFormat):
        ean13.calc_check_digit("40063813339\x00")
    with pytest.raises(ValueError):
        bcxlib.divstr("12\x0034", 5)
    with pytest.raises(ValueError):
        bcxlib.divstr("1234", "5\x007")


# What compact folds: look-alike spaces, dashes and digits, as python-stdnum does.
FOLDED = [
    (ean13, "\uff14\uff10\uff10\uff16\uff13\uff18\uff11\uff13\uff13\uff13\uff19\uff13\uff11", "4006381333931"),
    (ean13, "4\u00a0006381\u2009333931", "4006381333931"),  # no-break and thin spaces
    (ean13, "4\u2013006381\u2014333931\u2212", "4006381333931"),  # en and em dashes, a minus sign
    (ean13, "\u3000\U0001d7d2006381333931\u2028", "4006381333931"),  # ideographic space, a bold 4, a line break
    (isbn, "0\u201019\u2011963209\u2012x", "019963209X"),  # hyphens, a figure dash; x upper-cased
    (isbn, "19963209x", "019963209X"),  # nine digits: the leading 0 is left out
    (issn, "0024\uff0d931x", "0024931X"),
    (ismn, "m\u00b73217.6546-7", "M321765467"),  # ISMN also drops dots (the middle dot folds to one)
]


@pytest.mark.parametrize("module,code,compacted", FOLDED)
def test_compact_folds_look_alikes(module, code, compacted):
    assert module.compact(code) == compacted
    assert module.compact(Str(code)) == compacted


def test_folded_codes_validate():
    assert ean13.is_valid(FOLDED[0][1]) and ean13.validate(FOLDED[2][1]) == "4006381333931"
    assert ean13.is_valid(Str("4006381333931")) is True
    assert ismn.validate(FOLDED[7][1]) == "M321765467"


@needs_extension
def test_folded_isbn_validates():
    assert isbn.validate(FOLDED[4][1]) == "019963209X"


@pytest.mark.parametrize("error", [InvalidFormat("x 1"), InvalidLength(""), InvalidChecksum("a, b"),
                                   InvalidComponent("977"), ValidationError("!")])
def test_errors_survive_pickling(error):
    again = pickle.loads(pickle.dumps(error))
    assert type(again) is type(error)
    assert str(again) == str(error) and again.detail == error.detail
    assert str(error).count(error.message) == 1


def test_raised_errors_survive_pickling():
    with pytest.raises(InvalidChecksum) as e:
        ean13.validate("4006381333932")
    again = pickle.loads(pickle.dumps(e.value))
    assert str(again) == str(e.value) == "The code's check digit does not match. EAN-13 400638133393 has check digit 1, not 2."


@pytest.mark.parametrize("module", FORMATS + [bcxlib, ean, ismn] + [pytest.param(m, marks=needs_extension)
                                                                      for m in (isbn, issn)])
def test_docstring_examples(module):
    failed, tried = doctest.testmod(module, verbose=False, report=True)
    assert failed == 0


def test_divstr_agrees_with_python_integers():
    rng = random.Random(17)
    divisors = [1, 2, 7, 9, 10, 99991, bcxlib.EXACT_DIVISORS, bcxlib.EXACT_DIVISORS - 1]
    for _ in range(2000):
        dividend = "".join(rng.choice("0123456789") for _ in range(rng.randint(1, 60)))
        divisor = rng.choice(divisors + [rng.randint(1, bcxlib.EXACT_DIVISORS)])
        q, r = divmod(int(dividend), divisor)
        assert bcxlib.divstr(dividend, divisor) == (str(q), str(r)), (dividend, divisor)
        assert bcxlib.divstr(dividend, str(divisor)) == (str(q), str(r))


DIVSTR_FAULTS = [
    ("1005", 0, ZeroDivisionError),
    ("1005", "0", ZeroDivisionError),
    ("1005", "000", ZeroDivisionError),
    ("1005", -5, ValueError),  # the library would read it as 4294967291 and give wrong answers
    ("1005", bcxlib.EXACT_DIVISORS + 1, ValueError),
    ("1005", "7.9", ValueError),  # the library would read 7
    ("1005", " 4", ValueError),
    ("1005", "", ValueError),
    ("9Z", 2, ValueError),  # the library would answer "4J"
    ("", 5, ValueError),
    ("12\u00b3", 5, ValueError),
    ("1005", 5.0, TypeError),
    ("1005", True, TypeError),
    (1005, 5, TypeError),
]


@pytest.mark.parametrize("dividend,divisor,fault", DIVSTR_FAULTS)
def test_divstr_refuses_what_the_library_would_not_divide_exactly(dividend, divisor, fault):
    with pytest.raises(fault):
        bcxlib.divstr(dividend, divisor)


BUFFER_FAULTS = [
    (lambda: raw.bcxFilterNumbers(b"12345", raw.buffer(room=5)), ValueError),   # room is 6
    (lambda: raw.bcxDivStr(b"7", b"2", raw.buffer(room=1)), ValueError),         # room is at least 2
    (lambda: raw.bcxDivStr(b"7", b"2", raw.ROOM, raw.buffer(room=10)), ValueError),
    (lambda: raw.bcxConvertNumberToString(7, raw.buffer(room=10)), ValueError),
    (lambda: raw.bcxCodewordToBinary(b"65", raw.buffer(room=8)), ValueError),
    (lambda: raw.bcxFilterNumbers(b"12", bytearray(3)), TypeError),
    (lambda: raw.bcxFilterNumbers(b"12", (ctypes.c_int * 4)()), TypeError),
    (lambda: raw.bcxGetEvenSum((ctypes.c_int * 4)()), TypeError),
    (lambda: raw.bcxGetEvenSum("12"), TypeError),
    (lambda: raw.bcxGetEvenSum((ctypes.c_char * 2)(b"1", b"2")), ValueError),  # no NUL to end the text
    (lambda: raw.bcxFilterNumbers(b"12", (ctypes.c_char * 2)(b"1", b"2")), ValueError),
    (lambda: raw.bcxConvertNumberToString(2**32), OverflowError),
    (lambda: raw.bcxConvertNumberToString(-(2**31) - 1), OverflowError),
]


@pytest.mark.parametrize("call,fault", BUFFER_FAULTS)
def test_raw_refuses_bad_buffers_and_texts(call, fault):
    with pytest.raises(fault):
        call()


def test_raw_in_place_and_absent_buffers():
    buf = raw.buffer(b"0007")
    assert raw.bcxDivStr(buf, b"2", buf) == (b"3", b"1")
    assert buf.value == b"3"
    assert raw.bcxDivStr(b"1005", b"5", remainder=None) == (b"201", None)
    assert raw.bcxDivStr(b"1005", b"5", None) is None
    assert raw.bcxConvertNumberToString(-1) == b"4294967295"
    assert raw.bcxConvertNumberToString(7, None) is None
    exact = raw.buffer(room=8)  # the room of "(1) 2-3" exactly
    assert raw.bcxFilterNumbers(b"(1) 2-3", exact) == b"123"
    assert exact.raw == b"123\0" + b"\0" * 4
