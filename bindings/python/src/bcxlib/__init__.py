"""bcxlib for Python: check characters, data screening and decimal-text
arithmetic for barcode encoders, through the bcxlib shared library.

- :mod:`bcxlib.raw`: the library's functions one to one (bytes in, the
  library's results out);
- :mod:`bcxlib.ean`, :mod:`~bcxlib.isbn`, :mod:`~bcxlib.issn`,
  :mod:`~bcxlib.ismn`, :mod:`~bcxlib.gs1_128`: python-stdnum's modules of
  those names, with its functions and exception classes;
- :mod:`bcxlib.ean8`, :mod:`~bcxlib.ean13`, :mod:`~bcxlib.upca`,
  :mod:`~bcxlib.gtin14`, :mod:`~bcxlib.sscc`, :mod:`~bcxlib.isbn13`,
  :mod:`~bcxlib.postnet`: ``compact``, ``calc_check_digit``, ``validate`` and
  ``is_valid`` in python-stdnum's manner, one format each;
- every format module's ``are_valid(codes)``: ``is_valid`` of many codes in
  one call;
- :func:`divstr`: long division of a decimal string.

Calls go to the compiled extension (bcxlib._native, the library built in)
or, without it or when :func:`load` or BCXLIB_PATH names a library, to that
library through ctypes; nothing is loaded until the first call needs it.
"""
from __future__ import annotations

from typing import Optional, Tuple, Union

from bcxlib import _codes, _table, raw
from bcxlib._library import ENV_VAR, LibraryNotFound, locate
from bcxlib.exceptions import (InvalidChecksum, InvalidComponent, InvalidFormat, InvalidLength,
                               ValidationError)

try:
    from bcxlib._version import __version__  # written by setup.py
except ImportError:  # run from a source tree
    __version__ = "0+unknown"

EXACT_DIVISORS = 429496729
"""The greatest divisor the library divides by exactly."""


def load(path: Optional[str] = None) -> str:
    """Loads the library and makes it the one all calls use, through ctypes;
    returns what was loaded.

    Looks, in order, at path, at the BCXLIB_PATH environment variable (a file
    or a directory), next to this package and lastly asks the system's loader
    for libbcxlib.so.1. The format modules' is_valid is bound anew; an
    is_valid taken from a module before keeps the calls it had."""
    table = _table.load(path)
    _codes.rebind()
    return table.path


def library_path() -> str:
    """The file of the library in use (the extension's, where it makes the
    calls), or its loader name; loads it if need be."""
    return _table.current().path


def divstr(dividend: str, divisor: Union[int, str]) -> Tuple[str, str]:
    """Quotient and remainder of a decimal string of any length divided by divisor.

    dividend holds only the digits 0-9; divisor is 1 to 429496729, the range
    the library divides exactly (as an int, or as a str of digits). Raises
    ZeroDivisionError for 0 and ValueError for anything else outside.

    >>> divstr("12345678901234567890", 429496729)
    ('28744523689', '146054609')
    >>> divstr("0007", "2")
    ('3', '1')
    """
    if not isinstance(dividend, str):
        raise TypeError(f"the dividend is a str, not {type(dividend).__name__}")
    # A NUL would end the text the library reads: refused like any non-digit.
    if not dividend or not dividend.isascii() or "\0" in dividend or \
            not raw.bcxAreAllCharacterDigits(dividend.encode("ascii")):
        raise ValueError(f"the dividend holds only the digits 0-9: {dividend!r}")
    if isinstance(divisor, str):
        if not divisor.isascii() or "\0" in divisor or not raw.bcxAreAllCharacterDigits(divisor.encode("ascii")):
            raise ValueError(f"the divisor holds only the digits 0-9: {divisor!r}")
        divisor = int(divisor)
    if isinstance(divisor, bool) or not isinstance(divisor, int):
        raise TypeError(f"the divisor is an int or a str, not {type(divisor).__name__}")
    if divisor == 0:
        raise ZeroDivisionError("divstr by 0")
    if not 0 < divisor <= EXACT_DIVISORS:
        raise ValueError(f"the divisor is 1 to {EXACT_DIVISORS}, not {divisor}")
    result = raw.bcxDivStr(dividend.encode("ascii"), str(divisor).encode("ascii"))
    if result is None or result[1] is None:
        raise RuntimeError(f"the library refused to divide {dividend!r} by {divisor}")
    return result[0].decode("ascii"), result[1].decode("ascii")


__all__ = [
    "raw", "load", "library_path", "locate", "divstr", "LibraryNotFound", "ENV_VAR", "EXACT_DIVISORS",
    "ValidationError", "InvalidFormat", "InvalidLength", "InvalidChecksum", "InvalidComponent",
]
