"""The library's functions, one to one, under their exported names.

Texts go in as ``bytes`` (``None`` is an absent text); a ``ctypes`` character
array made by :func:`buffer` may stand for a text too, which is how a text is
passed as its own output buffer. Results are the library's: integers and
doubles as they come, written texts as ``bytes`` read back from the address
the library returns, a null result as ``None``. A function that writes more
than one buffer gives the texts of all of them, the one its result points to
first (``None`` for a buffer passed as ``None``); a 32-bit unsigned argument
takes a negative ``int`` as its bit pattern.

An output buffer argument is :data:`ROOM` by default, a fresh buffer of the
room the function documents; ``None`` passes a null pointer; a ``ctypes``
character array is used as it is and must hold at least that room.

The functions are written by the build from the library's export table and
its header (whose comments are their docstrings).
"""
from bcxlib import _functions
from bcxlib._calls import ROOM, buffer, room
from bcxlib._exports import ROOMS
from bcxlib._functions import *  # noqa: F401,F403

__all__ = ["ROOM", "ROOMS", "buffer", "room"] + _functions.__all__
