"""The extension's entries and the ctypes path's (the formats' rules in
Python over the library's calculators) answer alike, on every entry of the
table: they are the one Python layer's two ways to the library."""
import random

import pytest

import noise
from bcxlib import _formats, _plain, _table


@pytest.fixture(scope="module")
def tables(built_library):
    native = _table._extension()
    if native is None:
        pytest.skip("this installation has no extension")
    return native, _table._ctypes(built_library)


def inputs(seed):
    rng = random.Random(seed)
    for name in ("ean", "isbn", "issn", "ismn"):
        yield from noise.codes(name, lambda rule, data: rng.choice("0123456789X"), 1500, seed)
    for _ in range(3000):
        yield noise.noisy(rng, noise.digits(rng, rng.choice([0, 1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17, 18, 40])))


def answer(call, *args):
    try:
        return call(*args)
    except _plain.NeedsExtension:
        return "mod 11"
    except TypeError as e:
        return ("TypeError", str(e))


@pytest.mark.parametrize("kind,name", enumerate(rules.name for rules in _formats.FORMATS))
def test_both_tables_answer_alike(tables, kind, name):
    native, plain = tables
    codes = list(inputs(kind))
    compared = 0
    for code in codes:
        for entry in ("check", "compact", "check_character"):
            theirs = answer(getattr(plain, entry), kind, code)
            if theirs == "mod 11":
                continue  # the rule only the extension holds
            assert answer(getattr(native, entry), kind, code) == theirs, (name, entry, code)
            compared += 1
    assert compared > len(codes)
    checked = [c for c in codes if answer(plain.check, kind, c) != "mod 11"] + [None, b"1", 5]
    assert native.are_valid(kind, checked) == plain.are_valid(kind, checked) == \
        [plain.validator(kind)(c) for c in checked] == [native.validator(kind)(c) for c in checked]


def test_long_texts(tables):
    # far longer than any code: the extension reads them beyond its stack room
    native, plain = tables
    for kind, _ in enumerate(_formats.FORMATS):
        for code in ("1" * 70, "-" * 200 + "4006381333931", " " * 100, "9" * 31, "9" * 32, "X" * 64 + "\u00df"):
            assert native.check(kind, code) == answer(plain.check, kind, code) or \
                answer(plain.check, kind, code) == "mod 11"
            assert native.compact(kind, code) == plain.compact(kind, code)
