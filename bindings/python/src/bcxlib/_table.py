"""The table the package's Python layer calls through: the compiled
extension's entries (bcxlib._native, the library built in), or the ctypes
path's over a loaded libbcxlib (bcxlib._library, bcxlib._plain). The layer
above is written once for both.

Which one: a library named by load() or by BCXLIB_PATH is called through
ctypes; otherwise the extension, where it was built; otherwise the library
the system's loader finds, through ctypes.
"""
from __future__ import annotations

import os
import threading
from typing import Any, Callable, Dict, Iterable, List, Optional, Tuple

from bcxlib import _fold
from bcxlib._formats import FORMATS


class Table:
    """The entries: the exports by name (calls; texts and buffers passed as
    addresses when addresses is set, else as ctypes objects) and the
    formats' entries by kind."""

    how: str
    path: str
    calls: Dict[str, Callable[..., Any]]
    addresses: bool
    check: Callable[[int, str], Tuple[int, str, str]]
    compact: Callable[[int, str], str]
    check_character: Callable[[int, str], Tuple[int, str, str]]
    validator: Callable[[int], Callable[[object], bool]]
    are_valid: Callable[[int, Iterable[object]], List[bool]]
    # The GS1 component's dictionary and value checks (bcxlib.gs1_128).
    gs1_ai: Callable[[bytes], Optional[Tuple[bytes, bool, bool, Tuple[Tuple[str, int, int, bool, str], ...]]]]
    gs1_check_value: Callable[[bytes, bytes], str]


def _extension() -> Optional[Table]:
    try:
        from bcxlib import _native as native
    except ImportError:
        return None
    native.set_folds(_fold.FOLD, _fold.SPACES)
    native.set_formats(tuple(rules.native() for rules in FORMATS))
    table = Table()
    table.how, table.path = "extension", native.__file__
    table.calls, table.addresses = native.CALLS, True
    table.check, table.compact, table.check_character = native.check, native.compact, native.check_character
    table.validator, table.are_valid = native.validator, native.are_valid
    table.gs1_ai, table.gs1_check_value = native.gs1_ai, native.gs1_check_value
    return table


def _ctypes(path: Optional[str]) -> Table:
    from bcxlib import _library, _plain

    library = _library.Library(*_library.locate(path))
    f = library.functions
    plain = _plain.Plain({"ean8": f["bcxGetEan8CheckDigit"], "ean13": f["bcxGetEan13CheckDigit"],
                          "upca": f["bcxGetUpcACheckDigit"], "std2of5": f["bcxGetStd2Of5CheckDigit"],
                          "sscc": f["bcxGetSSCCCheckChar"], "postnet": f["bcxGetPostnetCheckDigit"]})
    table = Table()
    table.how, table.path = library.how, library.path
    table.calls, table.addresses = library.functions, False
    table.check, table.compact, table.check_character = plain.check, plain.compact, plain.check_character
    table.validator, table.are_valid = plain.validator, plain.are_valid
    table.gs1_ai, table.gs1_check_value = _plain.no_gs1_ai, _plain.no_gs1_check_value
    return table


_lock = threading.Lock()
_current: Optional[Table] = None


def load(path: Optional[str] = None) -> Table:
    """Makes the library at path (see bcxlib._library.locate) the one every call uses, through ctypes."""
    global _current
    table = _ctypes(path)
    with _lock:
        _current = table
    return table


def ready() -> Optional[Table]:
    """The table in use if it is chosen or can be without loading a library
    (the extension's); else None."""
    global _current
    if _current is None and not os.environ.get("BCXLIB_PATH"):
        native = _extension()
        with _lock:
            if _current is None and native is not None:
                _current = native
    return _current


def current() -> Table:
    """The table in use, chosen on first need."""
    global _current
    table = _current
    if table is None:
        with _lock:
            if _current is None:
                native = None if os.environ.get("BCXLIB_PATH") else _extension()
                _current = native if native is not None else _ctypes(None)
            table = _current
    return table
