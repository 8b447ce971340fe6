"""How bcxlib.raw calls an export, by the kinds of its arguments and result
(bcxlib._exports): texts checked, output buffers sized by their rooms,
numbers range-checked, a written text read back from the address returned."""
from __future__ import annotations

import ctypes
from typing import Any, Dict, List, Optional, Tuple, Union

from bcxlib import _table
from bcxlib._exports import EXPORTS, ROOMS


class _Room:
    def __repr__(self) -> str:
        return "ROOM"


ROOM = _Room()
"""Stands for a fresh output buffer of the function's documented room."""

Text = Union[bytes, "ctypes.Array[ctypes.c_char]", None]
Buffer = Union["ctypes.Array[ctypes.c_char]", None, _Room]

_KINDS: Dict[str, Tuple[str, Tuple[str, ...]]] = {name: (result, params) for name, _, result, params in EXPORTS}


def room(fn: str, arg: int, text: Text = None) -> int:
    """The room output buffer arg of fn needs when its first text is text."""
    fixed, least = ROOMS.get((fn, arg), (0, 1))
    return fixed or max(_length(text) + 1, least)


def buffer(init: bytes = b"", room: int = 0) -> "ctypes.Array[ctypes.c_char]":
    """A writable NUL-terminated buffer holding init, of at least room bytes."""
    return ctypes.create_string_buffer(init, max(len(init) + 1, room))


def _length(text: Text) -> int:
    if text is None:
        return 0
    if isinstance(text, bytes):
        return len(text.split(b"\0", 1)[0])
    if isinstance(text, ctypes.Array) and text._type_ is ctypes.c_char:
        if b"\0" not in text.raw:  # the library would read on past its end
            raise ValueError("a text buffer must hold a NUL")
        return len(text.value)
    raise TypeError(f"a text is bytes, a ctypes character array or None, not {type(text).__name__}")


def _buffer(arg: Any, room: int, name: str) -> Optional["ctypes.Array[ctypes.c_char]"]:
    if isinstance(arg, _Room):
        return ctypes.create_string_buffer(room)
    if arg is None:
        return None
    if not isinstance(arg, ctypes.Array) or arg._type_ is not ctypes.c_char:
        raise TypeError(f"{name}: an output buffer is a ctypes character array, ROOM or None")
    if len(arg) < room:
        raise ValueError(f"{name}: the buffer holds {len(arg)} bytes, the result needs room for {room}")
    return arg


def _number(kind: str, value: Any, name: str) -> Any:
    if kind == "double":
        return float(value)
    if kind == "uint32":  # a negative int passes its bit pattern
        if not -(2**31) <= value < 2**32:
            raise OverflowError(f"{name}: {value} is not a 32-bit number")
        return value & 0xFFFFFFFF
    if not -(2**31) <= value < 2**31:
        raise OverflowError(f"{name}: {value} is not a 32-bit signed number")
    return value


def _read(result: Optional[int], buf: Optional["ctypes.Array[ctypes.c_char]"], name: str) -> Optional[bytes]:
    """The text at the returned address, which must lie in the buffer given."""
    if result is None:
        return None
    if buf is None or not ctypes.addressof(buf) <= result < ctypes.addressof(buf) + len(buf):
        raise RuntimeError(f"{name} returned an address outside the buffer it was given")
    base = ctypes.addressof(buf)
    data = buf.raw[result - base:]
    end = data.find(b"\0")
    if end < 0:
        raise RuntimeError(f"{name} left its buffer without a terminating NUL")
    return data[:end]


def _call(name: str, args: Tuple[Any, ...]) -> Tuple[Any, List[Optional["ctypes.Array[ctypes.c_char]"]]]:
    """The export's result and the buffers it was given, in order. A buffer's
    room is reckoned from the function's first text."""
    _, params = _KINDS[name]
    first = next((a for a, kind in zip(args, params) if kind == "text"), None)
    values: List[Any] = []
    buffers: List[Optional["ctypes.Array[ctypes.c_char]"]] = []
    for index, (arg, kind) in enumerate(zip(args, params)):
        if kind == "text":
            _length(arg)  # type check
            values.append(arg)
        elif kind == "buffer":
            buffers.append(_buffer(arg, room(name, index, first), name))
            values.append(buffers[-1])
        else:
            values.append(_number(kind, arg, name))
    table = _table.current()
    if table.addresses:  # the extension takes ctypes objects by their address
        values = [ctypes.addressof(v) if isinstance(v, ctypes.Array) else v for v in values]
    return table.calls[name](*values), buffers


def call_int(name: str, *args: Any) -> int:
    return int(_call(name, args)[0])


def call_double(name: str, *args: Any) -> float:
    return float(_call(name, args)[0])


def call_text(name: str, *args: Any) -> Optional[bytes]:
    """The text the result points to, in the first buffer; None for null."""
    result, buffers = _call(name, args)
    return _read(result, buffers[0], name)


def call_texts(name: str, *args: Any) -> Optional[Tuple[Optional[bytes], ...]]:
    """As call_text, then the text of each further buffer (None for an absent one)."""
    result, buffers = _call(name, args)
    text = _read(result, buffers[0], name)
    if text is None:
        return None
    return (text,) + tuple(None if b is None else b.value for b in buffers[1:])
