"""compact()'s folding: the look-alikes python-stdnum folds, and the white
space Python's strip() removes, as the one list (bcxlib._fold) says."""
import sys

import pytest

from bcxlib import _fold, ean13, isbn

LAST = 0x20000  # beyond the mathematical digits nothing is folded


def test_spaces_are_what_str_isspace_says():
    assert sorted(_fold.SPACES) == [chr(c) for c in range(sys.maxunicode + 1) if chr(c).isspace()]


def test_folds_are_what_stdnum_folds():
    util = pytest.importorskip("stdnum.util")
    theirs = {c: util.clean(chr(c)) for c in range(0x80, LAST) if util.clean(chr(c)) != chr(c)}
    assert _fold.FOLD == theirs


def test_every_fold_reaches_compact():
    # each look-alike between two digits: kept as its ASCII character, or gone as a separator
    for c, ascii in _fold.FOLD.items():
        folded = "" if ascii in " -" else ascii
        assert ean13.compact(f"1{chr(c)}2") == f"1{folded}2", hex(c)
        assert isbn.compact(f"1{chr(c)}2") == f"1{folded}2".upper(), hex(c)
