"""Finding and loading the shared library, and declaring its exports
(bcxlib._exports: the kinds of each one's result and arguments)."""
from __future__ import annotations

import ctypes
import os
import struct
import sys
from typing import Any, Callable, Dict, Optional, Tuple

from bcxlib._exports import EXPORTS

_CTYPES = {
    "text": ctypes.c_char_p,
    "buffer": ctypes.c_void_p,  # a result is read back from the address, bounded by the buffer
    "int32": ctypes.c_int32,
    "uint32": ctypes.c_uint32,
    "double": ctypes.c_double,
}

# The library is stdcall with decorated names only in a 32-bit Windows process.
_WIN32_STDCALL = sys.platform == "win32" and struct.calcsize("P") == 4

if sys.platform == "win32":
    FILE_NAME = "bcxlib.dll"
elif sys.platform == "darwin":
    FILE_NAME = "libbcxlib.1.dylib"
else:
    FILE_NAME = "libbcxlib.so.1"  # the SONAME: what a runtime package installs

ENV_VAR = "BCXLIB_PATH"


class LibraryNotFound(OSError):
    """No bcxlib shared library could be loaded."""


def _bundled() -> Optional[str]:
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), FILE_NAME)
    return path if os.path.isfile(path) else None


def _from_env() -> Optional[str]:
    value = os.environ.get(ENV_VAR)
    if not value:
        return None
    return os.path.join(value, FILE_NAME) if os.path.isdir(value) else value


def locate(path: Optional[str] = None) -> Tuple[str, str]:
    """Which library to load, and why: (file or loader name, how it was chosen).

    In order: an explicit path; the BCXLIB_PATH environment variable (a file,
    or a directory holding the library); the library bundled next to this
    package; the name for the system's loader. An explicit path or
    BCXLIB_PATH that fails to load is an error, not a reason to look further.
    """
    if path is not None:
        return os.fspath(path), "explicit"
    env = _from_env()
    if env is not None:
        return env, ENV_VAR
    bundled = _bundled()
    if bundled is not None:
        return bundled, "bundled"
    return FILE_NAME, "system"


class Library:
    """The loaded library with every export declared by its signature."""

    def __init__(self, path: str, how: str) -> None:
        self.path = path
        self.how = how
        loader = ctypes.WinDLL if _WIN32_STDCALL else ctypes.CDLL  # type: ignore[attr-defined]
        try:
            self._dll = loader(path)
        except OSError as e:
            raise LibraryNotFound(f"cannot load bcxlib from {path!r} ({how}): {e}") from e
        self.functions: Dict[str, Callable[..., Any]] = {}
        for name, size, result, params in EXPORTS:
            symbol = f"_{name}@{size}" if _WIN32_STDCALL else name
            try:
                fn = getattr(self._dll, symbol)
            except AttributeError:
                raise LibraryNotFound(f"{path!r} ({how}) is not bcxlib: it has no {symbol}") from None
            fn.argtypes = [_CTYPES[p] for p in params]
            fn.restype = _CTYPES[result]
            self.functions[name] = fn
